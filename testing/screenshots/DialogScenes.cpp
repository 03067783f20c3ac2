// The message boxes the shell shows on its own: the update check's answers and a folder no file
// manager could open. Only the box's inside is drawn; the desktop draws its title bar.
#include "app/shell/FolderNotOpenedNotice.h"
#include "app/shell/UpdateNotice.h"
#include "testing/screenshots/ScreenshotScene.h"

#include <QMessageBox>

namespace {

QWidget* updateBox(zv::UpdateCheckResult::Outcome outcome, const QString& error = {}) {
    zv::UpdateCheckResult result;
    result.outcome = outcome;
    result.error = error;
    result.newest.version = QVersionNumber(1, 2, 0);
    result.newest.download = QUrl(QStringLiteral("https://example.org/get"));
    return zv::makeUpdateNoticeBox(zv::updateNoticeContent(result, QVersionNumber(1, 0, 0)))
        .release();
}

const bool registered = registerScreenshotScenes({
    {QStringLiteral("dialog-update-up-to-date"),
     [](ScreenshotContext&) {
         return updateBox(zv::UpdateCheckResult::Outcome::upToDate);
     }},
    {QStringLiteral("dialog-update-failed"),
     [](ScreenshotContext&) {
         return updateBox(zv::UpdateCheckResult::Outcome::failed,
                          QStringLiteral("the server did not answer"));
     }},
    {QStringLiteral("dialog-update-available"),
     [](ScreenshotContext&) {
         return updateBox(zv::UpdateCheckResult::Outcome::updateAvailable);
     }},
    {QStringLiteral("dialog-folder-not-opened"),
     [](ScreenshotContext&) -> QWidget* {
         return zv::makeFolderNotOpenedBox(QStringLiteral("/home/ana/LUTs/Feature")).release();
     }},
});

} // namespace
