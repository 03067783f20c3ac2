#pragma once

#include <QString>
#include <memory>

class QMessageBox;

// What the user is told when no file manager could show a folder ("Show in Files" on a desktop
// without one): which folder could not be opened. The folder's name is shown as plain text.
namespace zv {

std::unique_ptr<QMessageBox> makeFolderNotOpenedBox(const QString& folder);

// Shows the box and returns: it asks nothing, so nothing waits for it. The failure comes seconds
// after "Show in Files" was clicked (once the file manager gave up), when the user may be about
// to click the tray panel again: the box is modal to nothing, and while a window of ours has the
// focus it comes without taking it, below the panel, which keeps to the top. A box still open
// from an earlier failure makes way for the new one.
void showFolderNotOpened(const QString& folder);

} // namespace zv
