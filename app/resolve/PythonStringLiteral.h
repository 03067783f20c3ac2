#pragma once

#include <QString>

namespace zv {

// The text as a double-quoted Python string literal that no value can end early: backslashes
// doubled, both quote characters preceded by a backslash, line feed and carriage return written
// as \n and \r, NUL as \x00. Every other character stays as it is.
QString pythonStringLiteral(const QString& text);

} // namespace zv
