#pragma once

#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

// Every message box of the application is made and shown here, so each one shows outside text
// (file names, folders, the colour application's labels, a server's words) as plain text, is
// sized to its text and comes to the front, whatever its caller sets. Needs a QApplication.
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

// The box for content. It is wide enough for its window title and, up to a limit, for each
// line of its texts; a word (a file name, an address) is never broken while it fits the widest
// box, and one wider than that is cut in the middle with "…". A text longer than a box can show
// is cut too, so no text is ever laid out whole when it runs to megabytes.
std::unique_ptr<QMessageBox> makeMessageBox(const MessageBoxContent& content,
                                            QWidget* parent = nullptr);

// Shows the box made by makeMessageBox modally, above every other window and with the focus
// (an answer may come while another program is in front), and waits until it is closed.
MessageBoxAnswer runMessageBox(QMessageBox& box);

} // namespace zv
