#pragma once

#include <QPointer>
#include <QString>

class QMessageBox;

// The message box of a launch that ends unheard: a running copy holds the lock but does not
// answer (see decideLaunch()).
namespace zv {

// Shows the box, the launch's only window, in front of whatever the user was looking at, and
// waits until it is closed. While it is open, *open (when given) points at it, so that a signal
// can close it.
void showSecondLaunchNotice(const QString& reason, QPointer<QMessageBox>* open = nullptr);

} // namespace zv
