#pragma once

#include "app/capture/NamingPreset.h"

#include <QList>
#include <QString>
#include <variant>

// The presets file the user exports and imports: a JSON array of naming presets, indented, each
// object's members in sorted key order.
namespace zv {

inline constexpr QStringView kPresetsFileName = u"ZeloVantis_Presets.json";

// A file the user picked is outside input: anything larger, or any member longer, is refused
// before a preset is taken from it.
inline constexpr qint64 kPresetsFileMaxBytes = 1024 * 1024;
inline constexpr qsizetype kPresetMemberMaxLength = 1000;

// Writes the presets to path through a temporary file and a rename, so a failed export never
// leaves a half-written file. Empty on success, else the message for the user.
QString exportPresetsFile(const QList<NamingPreset>& presets, const QString& path);

// The presets of the file at path in file order, ids as written; or the message for the user.
std::variant<QList<NamingPreset>, QString> importPresetsFile(const QString& path);

} // namespace zv
