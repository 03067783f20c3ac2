#include "app/shell/SecondLaunchNotice.h"

#include "app/platform/MessageBoxContent.h"

#include <cstdio>

namespace zv {

namespace {

MessageBoxContent secondLaunchContent(const QString& reason) {
    return {QMessageBox::Warning,
            QStringLiteral("Zelo Vantis"),
            QStringLiteral("Zelo Vantis did not start."),
            reason + QLatin1Char('.'),
            {QStringLiteral("OK")},
            std::nullopt};
}

} // namespace

std::unique_ptr<QMessageBox> makeSecondLaunchBox(const QString& reason) {
    return makeMessageBox(secondLaunchContent(reason));
}

void showSecondLaunchNotice(const QString& reason) {
    // The launch's only window, in front of whatever the user was looking at.
    runMessageBox(secondLaunchContent(reason));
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
