#include "app/capture/MessageBoxCaptureAlerts.h"

#include "app/platform/PlainText.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QList>
#include <QMessageBox>
#include <QPushButton>

namespace zv {

MessageBoxCaptureAlerts::Answer MessageBoxCaptureAlerts::run(const AlertContent& content) {
    QMessageBox box;
    box.setWindowTitle(QStringLiteral("Zelo Vantis"));
    box.setIcon(QMessageBox::Warning);
    box.setText(content.messageText);
    box.setInformativeText(content.informativeText);
    // File names and the colour application's labels are shown as they stand.
    showPlainText(box);
    box.setWindowModality(Qt::ApplicationModal);
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    // One role for all, so the box keeps the buttons in the order given, whatever the desktop's
    // usual order of roles.
    QList<QPushButton*> buttons;
    for (const QString& text : content.buttons)
        buttons.append(box.addButton(withoutAccelerators(text), QMessageBox::ActionRole));
    if (!buttons.isEmpty()) {
        box.setDefaultButton(buttons.first());
        // Escape and the close button give the last, "Cancel".
        box.setEscapeButton(buttons.last());
    }
    if (content.checkboxTitle)
        box.setCheckBox(new QCheckBox(withoutAccelerators(*content.checkboxTitle), &box));

    m_openBox = &box;
    box.show();
    box.raise();
    box.activateWindow();
    box.exec();

    Answer answer;
    answer.buttonIndex =
        static_cast<int>(buttons.indexOf(qobject_cast<QPushButton*>(box.clickedButton())));
    answer.checked = box.checkBox() && box.checkBox()->isChecked();
    return answer;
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

} // namespace zv
