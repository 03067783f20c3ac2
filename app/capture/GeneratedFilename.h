#pragma once

#include "app/capture/CaptureError.h"

#include <QString>
#include <functional>
#include <variant>

// The file name of a normal capture, checked before anything is written: the panel previews it
// and the capture uses it, so both tell the user the same problem.
namespace zv {

class CaptureSettings;

// The selected template filled from the naming fields, as the plug-in writes it into the path
// (line breaks as blanks); or why it cannot name a file inside the LUT folder: nothing is left
// of it, or it holds a path separator or is "." or "..", in which case the error names the
// naming field or the template that brought that in, as the fill that made the name records it.
// Where fits is given (the capture asks the folders' file systems whether the files named after
// it fit; the preview does not), the name must also pass it, else the error names the naming
// field or the template that brings most of its bytes.
std::variant<QString, CaptureError>
checkedGeneratedFilename(const CaptureSettings& settings,
                         const std::function<bool(const QString&)>& fits = {});

} // namespace zv
