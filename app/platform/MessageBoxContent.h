#pragma once

#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

// Every message box of the application is made and shown here, so each one shows outside text
// (file names, folders, the colour application's labels, a server's words) as plain text, is
// sized to its text and stays on the screen. Needs a QApplication.
namespace zv {

struct MessageBoxContent {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString windowTitle;
    QString text;
    QString informativeText;
    // Left to right as read, each drawn as written (an "&" included). The first is the default;
    // the last answers Escape and the close button.
    QStringList buttons;
    // The title of a checkbox below the texts; none: no checkbox.
    std::optional<QString> checkboxTitle;
};

// How a box was closed: the index of its button in MessageBoxContent::buttons (-1 for none) and
// whether its checkbox was ticked.
struct MessageBoxAnswer {
    int buttonIndex = -1;
    bool checked = false;
};

// The box for content, not shown: runMessageBox shows one. It is wide enough for its window title
// and, up to a limit, for each line of its texts; a word (a file name, an address) is never broken
// while it fits the widest box, and one wider than that wraps wherever its line ends. Each line
// longer than a box can show is cut in the middle with "…", so no text is ever laid out whole when
// it runs to megabytes. A text taller than the screen scrolls inside the box, so the box, its
// buttons and its checkbox stay on the screen.
std::unique_ptr<QMessageBox> makeMessageBox(const MessageBoxContent& content,
                                            QWidget* parent = nullptr);

// Shows the box for content and waits until it is closed. With a parent, the box is modal to the
// parent's window and stays with it. Without one, the answer may come while another program is in
// front: the box is modal to the whole application and comes above every other window with the
// focus. While it is open, *open (when given) points at it, so that the caller can close it with
// no answer.
MessageBoxAnswer runMessageBox(const MessageBoxContent& content, QWidget* parent = nullptr,
                               QPointer<QMessageBox>* open = nullptr);

} // namespace zv
