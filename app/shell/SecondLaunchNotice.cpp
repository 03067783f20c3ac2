#include "app/shell/SecondLaunchNotice.h"

#include "app/platform/PlainText.h"
#include "app/shell/MessageBoxWidth.h"

#include <QMessageBox>
#include <cstdio>

namespace zv {

std::unique_ptr<QMessageBox> makeSecondLaunchBox(const QString& reason) {
    auto box = std::make_unique<QMessageBox>(QMessageBox::Warning, QStringLiteral("Zelo Vantis"),
                                             QStringLiteral("Zelo Vantis did not start."),
                                             QMessageBox::Ok);
    box->setInformativeText(reason + QLatin1Char('.'));
    showPlainText(*box);
    fitMessageBoxToText(*box, box->windowTitle(), box->informativeText());
    // The launch's only window, in front of whatever the user was looking at.
    box->setWindowFlag(Qt::WindowStaysOnTopHint);
    return box;
}

void showSecondLaunchNotice(const QString& reason) {
    makeSecondLaunchBox(reason)->exec();
}

bool launchGoesOn(SingleInstance::Claim claim, const QString& reason,
                  const std::function<void(const QString&)>& tellUser) {
    if (!reason.isEmpty())
        std::fprintf(stderr, "ZeloVantis: %s\n", qPrintable(reason));
    switch (claim) {
    case SingleInstance::Claim::first:
    case SingleInstance::Claim::unguarded:
        return true;
    case SingleInstance::Claim::handedOver:
        // The running copy shows its panel: the user sees the answer there.
        return false;
    case SingleInstance::Claim::unanswered:
        tellUser(reason);
        return false;
    }
    return false;
}

} // namespace zv
