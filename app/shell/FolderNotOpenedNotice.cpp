#include "app/shell/FolderNotOpenedNotice.h"

#include "app/platform/MessageBoxContent.h"

#include <QApplication>
#include <QPointer>

namespace zv {

namespace {

MessageBoxContent folderNotOpenedContent(const QString& folder) {
    return {QMessageBox::Warning,
            QStringLiteral("Zelo Vantis"),
            QStringLiteral("The folder could not be opened."),
            QStringLiteral("No file manager could show \u201c%1\u201d.").arg(folder),
            {QStringLiteral("OK")},
            std::nullopt};
}

} // namespace

std::unique_ptr<QMessageBox> makeFolderNotOpenedBox(const QString& folder) {
    return makeMessageBox(folderNotOpenedContent(folder));
}

void showFolderNotOpened(const QString& folder) {
    static QPointer<QMessageBox> shown;
    if (shown)
        shown->close();
    QMessageBox* box = makeFolderNotOpenedBox(folder).release();
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    shown = box;
    if (QApplication::activeWindow()) {
        // The user is at work in a window of ours, the tray panel above all: the box comes in
        // front of the others but leaves the focus, and the panel, which keeps to the top,
        // stays above it.
        box->setAttribute(Qt::WA_ShowWithoutActivating);
        box->show();
        box->raise();
    } else {
        // Another program is in front: the box comes above it.
        box->setWindowFlag(Qt::WindowStaysOnTopHint);
        box->show();
        box->raise();
        box->activateWindow();
    }
}

} // namespace zv
