#pragma once

#include "app/capture/AlertContent.h"
#include "app/capture/CaptureAlerts.h"
#include "app/platform/MessageBoxContent.h"

#include <QMessageBox>
#include <QPointer>

// The capture's alerts as modal warning message boxes, brought to the front over every other
// window. Needs a QApplication.
namespace zv {

class MessageBoxCaptureAlerts : public CaptureAlerts {
public:
    bool showOverwriteConfirmation(const QString& filename) override;
    PreflightAnswer showPreflightWarning(const QList<PreflightWarning>& warnings) override;
    void showCleanupFailure(const QString& description) override;
    void cancelOpenAlert() override;

    // How one alert was closed: the button's index in content.buttons (-1 for none) and whether
    // its checkbox was ticked.
    using Answer = MessageBoxAnswer;
    Answer run(const AlertContent& content);

private:
    // The box run() shows, while it is open.
    QPointer<QMessageBox> m_openBox;
};

} // namespace zv
