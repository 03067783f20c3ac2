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
    // The file name, with its ending, is longer than the file system of the LUT folder (or of
    // the DRX folder) takes. One case for each source, the one that brings most of the name.
    filenameTooLongFromTemplate,
    filenameTooLongFromShow,
    filenameTooLongFromIdt,
    filenameTooLongFromOdt,
    filenameTooLongFromNote,
    // A custom export's file name, the same.
    customFilenameTooLong,
    noDrxOutputDirectory,
    // The LUT folder's path holds a line feed, a carriage return or a NUL, which the request (one
    // value per line) cannot carry: the LUT would go to another folder than the one chosen.
    outputDirectoryCannotBeSent,
    // The DRX folder's path holds a NUL, so no file can be made there. Never fails a capture: the
    // still is skipped and the LUT stands.
    drxDirectoryCannotBeUsed,
    timeout,
    // The plug-in took the request but published no LUT and gave no reason.
    noLutWritten,
};

QString errorDescription(CaptureError error);

} // namespace zv
