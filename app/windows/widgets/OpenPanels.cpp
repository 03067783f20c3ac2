#include "app/windows/widgets/OpenPanels.h"

#include <QApplication>
#include <QFileDialog>

namespace zv {

std::optional<QString> FileDialogOpenPanels::run(const OpenPanelRequest& request,
                                                 QWidget* parent) {
    QFileDialog dialog(parent);
    // The colour application on Linux is a folder, so both kinds choose a directory; only a
    // folder panel offers to make a new one.
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    dialog.setOption(QFileDialog::ReadOnly,
                     request.kind == OpenPanelRequest::Kind::application);
    dialog.setWindowTitle(request.message);
    dialog.setLabelText(QFileDialog::Accept, request.prompt);
    dialog.setWindowModality(Qt::ApplicationModal);
    if (!request.startDirectory.isEmpty()) {
        dialog.setDirectory(request.startDirectory);
    }
    QApplication::setActiveWindow(&dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return dialog.selectedFiles().constFirst();
}

} // namespace zv
