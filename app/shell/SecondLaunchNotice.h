#pragma once

#include <QString>
#include <memory>

class QMessageBox;

// The message box of a launch that ends unheard: a running copy holds the lock but does not
// answer (see decideLaunch()).
namespace zv {

// The box that says why; runMessageBox brings it to the front.
std::unique_ptr<QMessageBox> makeSecondLaunchBox(const QString& reason);

} // namespace zv
