#pragma once

#include "app/shell/SingleInstance.h"

#include <QString>
#include <functional>
#include <memory>

class QMessageBox;

// What a launch does once it has claimed the one running copy (or could not): whether it goes on
// to start the application, having said why not. Every reason goes to standard error; a launch
// that ends without handing over also says it in a message box, since a user who started it from
// the desktop's menu sees no terminal.
namespace zv {

// The box that says why, as showSecondLaunchNotice shows it.
std::unique_ptr<QMessageBox> makeSecondLaunchBox(const QString& reason);

// Shows the box and waits until it is closed.
void showSecondLaunchNotice(const QString& reason);

// reason: the claim's error(). tellUser shows the message box (the real one in the application,
// a recorder in tests).
bool launchGoesOn(SingleInstance::Claim claim, const QString& reason,
                  const std::function<void(const QString&)>& tellUser = showSecondLaunchNotice);

} // namespace zv
