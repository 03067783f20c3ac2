#pragma once

#include "app/capture/CaptureError.h"

#include <QString>
#include <optional>

class QWidget;

// The folder panel of a settings row whose folder the captures write into.
namespace zv {

struct WindowServices;

// Runs the folder panel with this message, starting in startDirectory (empty: the panel's own
// place). The chosen folder, or none when the panel was cancelled or the folder is one the
// capture would refuse (its path holds a line break or another control character): the window's
// alert then says so in the capture's words (refusal), so that another is chosen now.
std::optional<QString> chooseCaptureFolder(const WindowServices& services, const QString& message,
                                           const QString& startDirectory, CaptureError refusal,
                                           QWidget* parent);

} // namespace zv
