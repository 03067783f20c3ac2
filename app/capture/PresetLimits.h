#pragma once

#include <QtGlobal>

// One table of limits for the naming presets. The editor, the stored list, the export and the
// import all hold to it, so the application never writes a presets file that its own import
// refuses, and a list stays small enough to draw, store and search at every keystroke.
namespace zv {

// Presets the stored list keeps; adding or importing beyond it is refused with a message.
inline constexpr qsizetype kMaxPresets = 100;
// Characters (UTF-16 units, as the editor counts them) in each text member of a preset.
inline constexpr qsizetype kPresetMemberMaxLength = 1000;
// The largest presets file that is read. A file the user picks is outside input.
inline constexpr qint64 kPresetsFileMaxBytes = 4 * 1024 * 1024;

// The most bytes one preset can take in the exported file: six text members of the longest
// length, each character written as at most six bytes (a control character as \u0001), plus
// the id, the member names and the indentation.
inline constexpr qint64 kPresetMaxFileBytes = 6 * kPresetMemberMaxLength * 6 + 512;
// So a full list of the longest presets exports to a file that the import takes.
static_assert(kMaxPresets * kPresetMaxFileBytes + 64 <= kPresetsFileMaxBytes);

} // namespace zv
