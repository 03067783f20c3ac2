#include "app/shell/FolderNotOpenedNotice.h"

#include "app/platform/MessageBoxContent.h"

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
    runMessageBox(folderNotOpenedContent(folder));
}

} // namespace zv
