#include "app/shell/FolderNotOpenedNotice.h"

#include "app/platform/MessageBoxContent.h"

namespace zv {

std::unique_ptr<QMessageBox> makeFolderNotOpenedBox(const QString& folder) {
    return makeMessageBox({QMessageBox::Warning,
                           QStringLiteral("Zelo Vantis"),
                           QStringLiteral("The folder could not be opened."),
                           QStringLiteral("No file manager could show \u201c%1\u201d.").arg(folder),
                           {QStringLiteral("OK")},
                           std::nullopt});
}

void showFolderNotOpened(const QString& folder) {
    runMessageBox(*makeFolderNotOpenedBox(folder));
}

} // namespace zv
