#pragma once

#include <QString>

// The capture service's own failures, each with one fixed text for the user.
namespace zv {

enum class CaptureError {
    noOutputDirectory,
    invalidFilename,
    // The naming fields and preset leave no file name.
    emptyFilename,
    noDrxOutputDirectory,
    timeout,
    // The plug-in took the request but published no LUT and gave no reason.
    noLutWritten,
};

QString errorDescription(CaptureError error);

} // namespace zv
