// The message boxes: the capture's two alerts, the update check's answers and a folder no file
// manager could open. Only the box's inside is drawn; the desktop draws its title bar.
#include "app/capture/AlertContent.h"
#include "app/platform/MessageBoxContent.h"
#include "app/shell/FolderNotOpenedNotice.h"
#include "app/shell/UpdateNotice.h"
#include "testing/screenshots/ScreenshotScene.h"

#include <QMessageBox>

namespace {

// Builds a result whose newest version is 1.2.0, checked against 1.0.0, so only the outcome and
// error change the notice. release hands ownership of the box to the caller.
QWidget* updateBox(zv::UpdateCheckResult::Outcome outcome, const QString& error = {}) {
    zv::UpdateCheckResult result;
    result.outcome = outcome;
    result.error = error;
    // The newest version and download are filled in for every outcome; the notice content decides
    // whether to show them.
    result.newest.version = QVersionNumber(1, 2, 0);
    result.newest.download = QUrl(QStringLiteral("https://example.org/get"));
    return zv::makeUpdateNoticeBox(zv::updateNoticeContent(result, QVersionNumber(1, 0, 0)))
        .release();
}

// A capture alert as MessageBoxCaptureAlerts shows it.
QWidget* alertBox(const zv::AlertContent& content) {
    // The fields go in order: icon, title, main text, informative text, buttons, checkbox title.
    return zv::makeMessageBox({QMessageBox::Warning, QStringLiteral("Zelo Vantis"),
                               content.messageText, content.informativeText, content.buttons,
                               content.checkboxTitle})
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
    {QStringLiteral("dialog-update-failed-address"),
     [](ScreenshotContext&) {
         // A long error that quotes an address, to show how the box wraps text with few break
         // points.
         return updateBox(zv::UpdateCheckResult::Outcome::failed,
                          QStringLiteral("Error transferring "
                                         "http://updates.zelovantis.example/appcast.xml - server "
                                         "replied: Not Found"));
     }},
    {QStringLiteral("dialog-update-available"),
     [](ScreenshotContext&) {
         return updateBox(zv::UpdateCheckResult::Outcome::updateAvailable);
     }},
    {QStringLiteral("dialog-folder-not-opened"),
     [](ScreenshotContext&) -> QWidget* {
         return zv::makeFolderNotOpenedBox(QStringLiteral("/home/ana/LUTs/Feature")).release();
     }},
    {QStringLiteral("dialog-file-already-exists"),
     [](ScreenshotContext&) {
         return alertBox(
             zv::overwriteAlertContent(QStringLiteral("Demo_Log-Rec709_Warm_V017.cube")));
     }},
    {QStringLiteral("dialog-file-already-exists-long-name"),
     [](ScreenshotContext&) {
         // A file name of well over a hundred characters with no spaces, to test how the box wraps
         // a single unbroken word.
         return alertBox(zv::overwriteAlertContent(
             QStringLiteral("Feature_Reel07_Scene042_Take03_FinalGrade_Rec709_Warm_Approved_"
                            "ForOnline_Review_Version017_Client_V3.cube")));
     }},
    {QStringLiteral("dialog-spatial-effects-150-findings"),
     [](ScreenshotContext&) {
         QList<zv::PreflightWarning> warnings;
         // One hundred fifty findings of the same effect, numbered 1 to 150 by node, to see how
         // the box copes with a long list.
         for (int i = 1; i <= 150; ++i)
             warnings.append({QStringLiteral("blocklist"),
                              QStringLiteral("Gaussian Blur"),
                              QStringLiteral("Timeline 1, clip 3, node %1").arg(i),
                              {}});
         return alertBox(zv::preflightAlertContent(warnings));
     }},
    {QStringLiteral("dialog-settings-alert-one-text"),
     [](ScreenshotContext&) -> QWidget* {
         // Has no informative text, a single OK button and no checkbox, so the box shows one text
         // only.
         return zv::makeMessageBox({QMessageBox::Warning,
                                    QStringLiteral("Cannot Add Preset"),
                                    QStringLiteral("The list already holds 100 presets, the most "
                                                   "it keeps. Remove a preset to add another."),
                                    {},
                                    {QStringLiteral("OK")},
                                    std::nullopt})
             .release();
     }},
    {QStringLiteral("dialog-spatial-effects-detected"),
     [](ScreenshotContext&) {
         // Two warnings of different kinds: the first has an empty fourth field, the second names
         // "Soft Glow" there.
         return alertBox(
             zv::preflightAlertContent({{QStringLiteral("blocklist"),
                                         QStringLiteral("Blur"),
                                         QStringLiteral("Clip 1, node 3"),
                                         {}},
                                        {QStringLiteral("legacy"), QStringLiteral("Soft"),
                                         QStringLiteral("node 4"), QStringLiteral("Soft Glow")}}));
     }},
});

} // namespace
