#pragma once

#include <QString>

namespace zv {

// A Python traceback is told by its last line, the exception and its message ("RuntimeError:
// Failed to load temporary version"); its frames name our program's lines, which say nothing to
// the user. Other text stays as it is.
QString withoutTraceback(const QString& errorOutput);

} // namespace zv
