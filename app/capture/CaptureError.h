#pragma once

#include <QString>

// The capture service's own failures, each with one fixed text for the user.
namespace zv {

enum class CaptureError {
    noOutputDirectory,
    invalidFilename,
    // The naming fields and preset leave no file name.
    emptyFilename,
    // The file name the template and naming fields give would leave the LUT folder (or the DRX
    // folder): it holds a path separator or is "." or "..". One case for each source, so that the
    // user is told what to edit.
    unsafeFilenameFromTemplate,
    unsafeFilenameFromShow,
    unsafeFilenameFromIdt,
    unsafeFilenameFromOdt,
    unsafeFilenameFromNote,
    noDrxOutputDirectory,
    // The folder's path holds a line break or another control character, which the request (one
    // value per line) cannot carry whole: the LUT would go to another folder than the one chosen.
    outputDirectoryHoldsControlCharacter,
    drxDirectoryHoldsControlCharacter,
    timeout,
    // The plug-in took the request but published no LUT and gave no reason.
    noLutWritten,
};

QString errorDescription(CaptureError error);

} // namespace zv
