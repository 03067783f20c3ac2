/*
 * Turns each capture failure into the one fixed sentence the user is shown. The unsafe-name and
 * too-long-name cases share two helpers, which put the source of the name (the template or one
 * naming field) in front of a common remedy, so each text tells the user which field to edit.
 */
#include "app/capture/CaptureError.h"

namespace zv {
namespace {

// The source leads the sentence; for example, the Show case reads "The Show field gives a file
// name that leaves the LUT folder - …".
QString unsafeFilename(const QString& source) {
    return source + QStringLiteral(" gives a file name that leaves the LUT folder - a file name "
                                   "cannot hold \"/\" or be \".\" or \"..\"");
}

// The text gives a remedy but no number of characters, since the limit belongs to the folder's
// file system.
QString longFilename(const QString& source) {
    return source + QStringLiteral(" makes the file name longer than the folder's file system "
                                   "takes - shorten it");
}

} // namespace

// The switch has a case for every enumerator, so each error returns here; the empty string after
// it is reached only by a value outside the enum.
QString errorDescription(CaptureError error) {
    switch (error) {
    case CaptureError::noOutputDirectory:
        return QStringLiteral("No output directory configured");
    case CaptureError::invalidFilename:
        return QStringLiteral("Enter a valid filename");
    case CaptureError::emptyFilename:
        return QStringLiteral(
            "The LUT file name is empty - fill in the naming fields or choose another preset");
    case CaptureError::unsafeFilenameFromTemplate:
        return unsafeFilename(QStringLiteral("The naming template"));
    case CaptureError::unsafeFilenameFromShow:
        return unsafeFilename(QStringLiteral("The Show field"));
    case CaptureError::unsafeFilenameFromIdt:
        return unsafeFilename(QStringLiteral("The IDT field"));
    case CaptureError::unsafeFilenameFromOdt:
        return unsafeFilename(QStringLiteral("The ODT field"));
    case CaptureError::unsafeFilenameFromNote:
        return unsafeFilename(QStringLiteral("The Note field"));
    case CaptureError::filenameTooLongFromTemplate:
        return longFilename(QStringLiteral("The naming template"));
    case CaptureError::filenameTooLongFromShow:
        return longFilename(QStringLiteral("The Show field"));
    case CaptureError::filenameTooLongFromIdt:
        return longFilename(QStringLiteral("The IDT field"));
    case CaptureError::filenameTooLongFromOdt:
        return longFilename(QStringLiteral("The ODT field"));
    case CaptureError::filenameTooLongFromNote:
        return longFilename(QStringLiteral("The Note field"));
    // A custom export's name comes from one field, so no source is named.
    case CaptureError::customFilenameTooLong:
        return QStringLiteral(
            "The file name is longer than the folder's file system takes - shorten it");
    case CaptureError::noDrxOutputDirectory:
        return QStringLiteral("No DRX output directory configured");
    case CaptureError::outputDirectoryCannotBeSent:
        return QStringLiteral("The LUT folder's path holds a line break or a NUL character, which "
                              "a capture request cannot carry - choose another folder");
    case CaptureError::drxDirectoryCannotBeUsed:
        return QStringLiteral(
            "The DRX folder's path holds a NUL character - choose another folder");
    case CaptureError::timeout:
        return QStringLiteral("Capture timed out - ensure LUT Generator node is in the chain");
    case CaptureError::noLutWritten:
        return QStringLiteral("No LUT was written - check the LUT Generator node's status");
    }
    return {};
}

} // namespace zv
