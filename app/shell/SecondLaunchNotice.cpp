/*
 * Builds a warning box saying the launch did not start, with the given reason and a full stop as
 * its detail and a single OK button, and runs it with no parent.
 */
#include "app/shell/SecondLaunchNotice.h"

#include "app/platform/MessageBoxContent.h"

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

void showSecondLaunchNotice(const QString& reason, QPointer<QMessageBox>* open) {
    runMessageBox(secondLaunchContent(reason), nullptr, open);
}

} // namespace zv
