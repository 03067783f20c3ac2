/*
 * Wraps pythonLiteralText's escaping in double quotes, making a complete Python string literal.
 */
#include "app/resolve/PythonStringLiteral.h"

#include "app/resolve/ProgramTemplate.h"

namespace zv {

QString pythonStringLiteral(const QString& text) {
    return QLatin1Char('"') + pythonLiteralText(text) + QLatin1Char('"');
}

} // namespace zv
