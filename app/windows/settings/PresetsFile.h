#pragma once

#include "app/capture/NamingPreset.h"
#include "app/capture/PresetLimits.h"

#include <QList>
#include <QString>
#include <variant>

// The presets file the user exports and imports: a JSON array of naming presets, indented, each
// object's members in sorted key order.
namespace zv {

inline constexpr QStringView kPresetsFileName = u"ZeloVantis_Presets.json";

// Writes the presets to path through a temporary file and a rename, so a failed export never
// leaves a half-written file. Empty on success, else the message for the user. A list beyond the
// limits of PresetLimits.h (kept from an older version) is not written: the import would refuse
// the file.
QString exportPresetsFile(const QList<NamingPreset>& presets, const QString& path);

// The presets of the file at path in file order, ids as written; or the message for the user.
// A file the user picked is outside input: anything but a regular file (a pipe, a device) is
// refused at once, and so is a file larger, a list longer or a member longer than the limits.
std::variant<QList<NamingPreset>, QString> importPresetsFile(const QString& path);

// The message for importing count presets into a list with room for room more (kMaxPresets in
// all); empty when they fit.
QString importRoomProblem(qsizetype count, qsizetype room);

} // namespace zv
