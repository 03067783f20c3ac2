/*
 * Turns an update-check result into a dialog's title, text and buttons, and shows them in a
 * message box whose chosen button decides which page opens. updateNoticeContent depends only on
 * the result and the current version, so the box factory and MessageBoxUpdateNotice::show build
 * from the same content; show recognises the chosen button by comparing its text with the shared
 * label constants.
 */
#include "app/shell/UpdateNotice.h"

#include "app/platform/MessageBoxContent.h"

#include <QDesktopServices>

namespace zv {

namespace {

// Compared by text with the chosen button in show(), so the labels offered and the labels matched
// are the same strings.
const QString kDownload = QStringLiteral("Download");
const QString kReleaseNotes = QStringLiteral("Release Notes");

MessageBoxContent boxContent(const UpdateNoticeContent& content) {
    // The title is passed twice and the last field is left empty.
    return {QMessageBox::NoIcon, content.title, content.title, content.text, content.buttons, {}};
}

} // namespace

UpdateNoticeContent updateNoticeContent(const UpdateCheckResult& result,
                                        const QVersionNumber& current) {
    using Outcome = UpdateCheckResult::Outcome;
    switch (result.outcome) {
    case Outcome::updateAvailable: {
        // Each link button appears only when its address is known, and "Later" always comes last;
        // with only a download address the buttons are Download, Later.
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
    // Breaks out to the message after the switch, which says no feed is configured.
    case Outcome::noFeed:
        break;
    }
    return {QStringLiteral("Update check failed"),
            QStringLiteral("No update feed is configured, so Zelo Vantis cannot check for "
                           "updates."),
            {QStringLiteral("OK")}};
}

std::unique_ptr<QMessageBox> makeUpdateNoticeBox(const UpdateNoticeContent& content) {
    return makeMessageBox(boxContent(content));
}

void MessageBoxUpdateNotice::show(const UpdateCheckResult& result, const QVersionNumber& current) {
    const UpdateNoticeContent content = updateNoticeContent(result, current);
    // The answer comes a while after the panel closed, when another program may be in front.
    const MessageBoxAnswer answer = runMessageBox(boxContent(content));
    // QStringList::value gives an empty string for an index outside the list, such as a box closed
    // without a button, and an empty string matches neither link, so nothing opens.
    const QString chosen = content.buttons.value(answer.buttonIndex);
    if (chosen == kDownload) {
        QDesktopServices::openUrl(result.newest.download);
    } else if (chosen == kReleaseNotes) {
        QDesktopServices::openUrl(result.newest.releaseNotes);
    }
}

} // namespace zv
