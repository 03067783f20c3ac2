#pragma once

#include <QString>

class QMessageBox;

// A message box is only as wide as its longest word unless told otherwise: the title bar cuts
// its title and its message wraps into a narrow column. This makes the box wide enough for its
// window title and, up to a limit, for its message on one line. Call once its texts and buttons
// are set.
namespace zv {

void fitMessageBoxToText(QMessageBox& box, const QString& windowTitle, const QString& message);

} // namespace zv
