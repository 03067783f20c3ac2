#include "app/shell/FolderNotOpenedNotice.h"

#include "app/platform/PlainText.h"
#include "app/shell/MessageBoxWidth.h"

#include <QMessageBox>

namespace zv {

std::unique_ptr<QMessageBox> makeFolderNotOpenedBox(const QString& folder) {
    auto box = std::make_unique<QMessageBox>();
    box->setIcon(QMessageBox::Warning);
    box->setWindowTitle(QStringLiteral("Zelo Vantis"));
    box->setText(QStringLiteral("The folder could not be opened."));
    box->setInformativeText(
        QStringLiteral("No file manager could show \u201c%1\u201d.").arg(folder));
    showPlainText(*box);
    box->addButton(QMessageBox::Ok);
    fitMessageBoxToText(*box, box->windowTitle(), box->informativeText());
    return box;
}

void showFolderNotOpened(const QString& folder) {
    const std::unique_ptr<QMessageBox> box = makeFolderNotOpenedBox(folder);
    box->setWindowFlag(Qt::WindowStaysOnTopHint);
    box->show();
    box->raise();
    box->activateWindow();
    box->exec();
}

} // namespace zv
