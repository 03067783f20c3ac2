#pragma once

#include <QByteArray>
#include <QHashFunctions>
#include <QList>
#include <QString>
#include <QUuid>
#include <optional>

// A named file-name template with default values for the four naming fields. Lists of presets
// are kept as a JSON array, in the settings and in the presets file that the user exports.
namespace zv {

struct NamingPreset {
    QUuid id;
    QString name;
    // The file-name template ("template" in JSON; the word is reserved in C++).
    QString templateText;
    QString show;
    QString idt;
    QString odt;
    QString note;

    bool operator==(const NamingPreset&) const = default;

    // The built-in preset, made once per process with a fresh random id.
    static const NamingPreset& defaultPreset();
};

size_t qHash(const NamingPreset& preset, size_t seed = 0) noexcept;

// The 36-character form of a UUID, hexadecimal digits in upper case.
QString canonicalUuidText(const QUuid& id);

// A UUID in its 36-character hyphenated form, digits in either case; none for any other text.
std::optional<QUuid> parseUuid(QStringView text);

// How a list is laid out: compact in the settings, indented in the presets file. Members of each
// object come out in sorted key order either way.
enum class PresetJsonLayout { compact, indented };

QByteArray encodePresets(const QList<NamingPreset>& presets, PresetJsonLayout layout);

struct PresetsDecodeResult {
    QList<NamingPreset> presets;
    QString error; // set when the bytes are not a valid list; presets is then empty

    bool ok() const { return error.isEmpty(); }
};

// Reads a JSON array of presets. Every element must hold all seven members as strings, "id" a
// UUID; other members are ignored. One bad element fails the whole list.
PresetsDecodeResult decodePresets(const QByteArray& json);

} // namespace zv
