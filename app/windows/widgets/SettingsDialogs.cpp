#include "app/windows/widgets/SettingsDialogs.h"

#include "app/platform/MessageBoxContent.h"

#include <QApplication>
#include <QFileDialog>

namespace zv {

namespace {

const QString kJsonFilter = QStringLiteral("JSON (*.json)");

std::optional<QString> runFileDialog(QFileDialog& dialog, const QString& message,
                                     const QString& prompt) {
    dialog.setNameFilter(kJsonFilter);
    dialog.setDefaultSuffix(QStringLiteral("json"));
    dialog.setWindowTitle(message);
    dialog.setLabelText(QFileDialog::Accept, prompt);
    dialog.setWindowModality(Qt::ApplicationModal);
    QApplication::setActiveWindow(&dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return dialog.selectedFiles().constFirst();
}

} // namespace

std::optional<QString> MessageBoxSettingsDialogs::chooseSaveFile(const QString& message,
                                                                 const QString& prompt,
                                                                 const QString& proposedName,
                                                                 QWidget* parent) {
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.selectFile(proposedName);
    // The panel asks before it replaces a file, so the caller may write over the choice.
    return runFileDialog(dialog, message, prompt);
}

std::optional<QString> MessageBoxSettingsDialogs::chooseOpenFile(const QString& message,
                                                                 const QString& prompt,
                                                                 QWidget* parent) {
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    return runFileDialog(dialog, message, prompt);
}

void MessageBoxSettingsDialogs::showAlert(const QString& title, const QString& message,
                                          QWidget* parent) {
    // The message is shown as it stands: it may quote a file's text. The alert belongs to the
    // settings window: modal to it, never above other programs.
    runMessageBox({QMessageBox::Warning, title, message, {}, {QStringLiteral("OK")}, {}}, parent);
}

SettingsDialogs& messageBoxSettingsDialogs() {
    static MessageBoxSettingsDialogs dialogs;
    return dialogs;
}

} // namespace zv
