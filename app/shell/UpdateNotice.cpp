#include "app/shell/UpdateNotice.h"

#include <QDesktopServices>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>
#include <algorithm>

namespace zv {

namespace {

const QString kDownload = QStringLiteral("Download");
const QString kReleaseNotes = QStringLiteral("Release Notes");

// Room the desktop's title bar takes beside the title: the window's buttons and its margins.
constexpr int kTitleBarAllowance = 140;
// Room around the message: the box's margins.
constexpr int kMessageAllowance = 60;
constexpr int kNarrowest = 360;
constexpr int kWidest = 480;

// A message box is only as wide as its longest word unless told otherwise: the title bar would
// cut the title and the message would wrap into a narrow column. The box is made wide enough for
// its title and, up to a limit, for its message on one line.
void fitToText(QMessageBox& box, const UpdateNoticeContent& content) {
    QFont titleFont = box.font();
    titleFont.setBold(true);
    const int title = QFontMetrics(titleFont).horizontalAdvance(content.title) + kTitleBarAllowance;
    const int message = box.fontMetrics().horizontalAdvance(content.text) + kMessageAllowance;
    const int width = std::clamp(std::max(title, message), kNarrowest, kWidest);
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
}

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
    box->setTextFormat(Qt::PlainText);
    box->setWindowTitle(content.title);
    box->setText(content.title);
    box->setInformativeText(content.text);
    // The informative text has a label of its own, which the box's format does not reach.
    for (QLabel* label : box->findChildren<QLabel*>()) {
        label->setTextFormat(Qt::PlainText);
        label->setOpenExternalLinks(false);
    }
    for (qsizetype i = 0; i < content.buttons.size(); ++i) {
        const bool last = i + 1 == content.buttons.size();
        box->addButton(content.buttons[i],
                       last ? QMessageBox::RejectRole : QMessageBox::AcceptRole);
    }
    fitToText(*box, content);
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
