#include "app/shell/UpdateNotice.h"

#include "app/platform/PlainText.h"
#include "app/shell/MessageBoxWidth.h"

#include <QDesktopServices>
#include <QMessageBox>
#include <QPushButton>

namespace zv {

namespace {

const QString kDownload = QStringLiteral("Download");
const QString kReleaseNotes = QStringLiteral("Release Notes");

} // namespace

UpdateNoticeContent updateNoticeContent(const UpdateCheckResult& result,
                                        const QVersionNumber& current) {
    using Outcome = UpdateCheckResult::Outcome;
    switch (result.outcome) {
    case Outcome::updateAvailable: {
        QStringList buttons;
        if (!result.newest.download.isEmpty()) {
            buttons << kDownload;
        }
        if (!result.newest.releaseNotes.isEmpty()) {
            buttons << kReleaseNotes;
        }
        buttons << QStringLiteral("Later");
        return {QStringLiteral("A new version of Zelo Vantis is available"),
                QStringLiteral("Zelo Vantis %1 is available \u2014 you have %2.")
                    .arg(result.newest.version.toString(), current.toString()),
                buttons};
    }
    case Outcome::upToDate:
        return {QStringLiteral("You\u2019re up to date"),
                QStringLiteral("Zelo Vantis %1 is the newest version.").arg(current.toString()),
                {QStringLiteral("OK")}};
    case Outcome::failed:
        return {QStringLiteral("Update check failed"),
                QStringLiteral("Zelo Vantis could not check for updates: %1.").arg(result.error),
                {QStringLiteral("OK")}};
    case Outcome::noFeed:
        break;
    }
    return {QStringLiteral("Update check failed"),
            QStringLiteral("No update feed is configured, so Zelo Vantis cannot check for "
                           "updates."),
            {QStringLiteral("OK")}};
}

std::unique_ptr<QMessageBox> makeUpdateNoticeBox(const UpdateNoticeContent& content) {
    auto box = std::make_unique<QMessageBox>();
    box->setWindowTitle(content.title);
    box->setText(content.title);
    box->setInformativeText(content.text);
    showPlainText(*box);
    for (qsizetype i = 0; i < content.buttons.size(); ++i) {
        const bool last = i + 1 == content.buttons.size();
        box->addButton(content.buttons[i],
                       last ? QMessageBox::RejectRole : QMessageBox::AcceptRole);
    }
    fitMessageBoxToText(*box, content.title, content.text);
    return box;
}

void MessageBoxUpdateNotice::show(const UpdateCheckResult& result, const QVersionNumber& current) {
    const std::unique_ptr<QMessageBox> box =
        makeUpdateNoticeBox(updateNoticeContent(result, current));
    // The answer comes a while after the panel closed, when another program may be in front: the
    // box comes to the front and takes the focus.
    box->setWindowFlag(Qt::WindowStaysOnTopHint);
    box->show();
    box->raise();
    box->activateWindow();
    box->exec();
    const QString chosen = box->clickedButton() ? box->clickedButton()->text() : QString();
    if (chosen == kDownload) {
        QDesktopServices::openUrl(result.newest.download);
    } else if (chosen == kReleaseNotes) {
        QDesktopServices::openUrl(result.newest.releaseNotes);
    }
}

} // namespace zv
