#pragma once

#include <QString>
#include <memory>

class QMessageBox;

// What the user is told when no file manager could show a folder ("Show in Files" on a desktop
// without one): which folder could not be opened. The folder's name is shown as plain text.
namespace zv {

std::unique_ptr<QMessageBox> makeFolderNotOpenedBox(const QString& folder);

// Shows the box in front and waits until it is closed.
void showFolderNotOpened(const QString& folder);

} // namespace zv
