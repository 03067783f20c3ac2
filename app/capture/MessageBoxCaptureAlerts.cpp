#include "app/capture/MessageBoxCaptureAlerts.h"

namespace zv {

MessageBoxCaptureAlerts::Answer MessageBoxCaptureAlerts::run(const AlertContent& content) {
    // File names and the colour application's labels are shown as they stand; Escape and the
    // close button give the last button, "Cancel".
    return runMessageBox({QMessageBox::Warning, QStringLiteral("Zelo Vantis"), content.messageText,
                          content.informativeText, content.buttons, content.checkboxTitle},
                         nullptr, &m_openBox);
}

void MessageBoxCaptureAlerts::cancelOpenAlert() {
    // Closed with no button: every alert counts that as "Cancel".
    if (m_openBox)
        m_openBox->reject();
}

bool MessageBoxCaptureAlerts::showOverwriteConfirmation(const QString& filename) {
    return overwriteChosen(run(overwriteAlertContent(filename)).buttonIndex);
}

PreflightAnswer
MessageBoxCaptureAlerts::showPreflightWarning(const QList<PreflightWarning>& warnings) {
    const Answer answer = run(preflightAlertContent(warnings));
    return {preflightChoiceForButton(warnings, answer.buttonIndex), answer.checked};
}

void MessageBoxCaptureAlerts::showCleanupFailure(const QString& description) {
    run(cleanupFailureAlertContent(description));
}

} // namespace zv
