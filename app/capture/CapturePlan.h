#pragma once

#include "app/capture/CaptureError.h"
#include "app/capture/CaptureExportOverride.h"
#include "app/capture/TriggerContent.h"

#include <QString>
#include <optional>
#include <variant>

// The first steps of a capture, before anything is touched: where the LUT goes and what the
// request asks for, from the settings or from a custom export's choices.
namespace zv {

class CaptureSettings;

struct CapturePlan {
    QString filename; // without extension, as in outputPath: line breaks as blanks
    // folder/filename.cube as the plug-in writes it: line breaks as blanks, trimmed, absolute.
    QString outputPath;
    // Ask before replacing a file at outputPath: always for a custom export, else as set.
    bool askBeforeOverwrite = false;
    TriggerContent content;
    // A custom export's DRX choice; none for a normal capture, which reads the setting when the
    // LUT is written.
    std::optional<bool> exportDrx;
    // Normal captures bump the version; custom exports never do.
    bool incrementIndex = true;

    bool operator==(const CapturePlan&) const = default;
};

std::variant<CapturePlan, CaptureError>
planCapture(const CaptureSettings& settings,
            const std::optional<CaptureExportOverride>& exportOverride);

// The folders a capture writes into.
enum class CaptureFolder { lut, drx };

// Why a capture cannot use this folder, in the one rule every place that chooses, shows or uses a
// folder asks; none when it can. The LUT folder goes into the request, one value per line, so a
// line feed, a carriage return or a NUL refuses it (common/LutOutputPath.h). The DRX folder
// reaches the still's program whole, so only a NUL, which no path holds, refuses it. Everything
// else passes, a tab or an escape included; blanks and tabs at the ends of the LUT's path go by
// the output-path rule, as they always have.
std::optional<CaptureError> folderRefusal(CaptureFolder folder, const QString& path);

// A custom export's name: white space trimmed at both ends, then one ".cube" ending (in any
// case) dropped, then trimmed again.
QString normalizedCustomFilename(const QString& name);
// A plain file name (common/LutOutputPath.h: not empty, not "." or "..", no "/" or NUL)
// holding no ":".
bool isValidCustomFilename(const QString& name);

} // namespace zv
