/*
 * Converts lists of naming presets to and from a JSON array of objects, each holding seven string
 * members under the keys defined below, and gives presets a hash and a fixed id text.
 * encodePresets writes each id through canonicalUuidText. decodePresets reads every member through
 * readString, then checks the id with parseUuid, whose strict 36-character form accepts what the
 * encoder writes. Decoding stops at the first bad element and returns an empty list with a message
 * that counts elements from 1.
 */
#include "app/capture/NamingPreset.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

namespace zv {
namespace {

// Both encodePresets and decodePresets use these keys, so what is written is what is read.
const QString kId = QStringLiteral("id");
const QString kName = QStringLiteral("name");
const QString kTemplate = QStringLiteral("template");
const QString kShow = QStringLiteral("show");
const QString kIdt = QStringLiteral("idt");
const QString kOdt = QStringLiteral("odt");
const QString kNote = QStringLiteral("note");

bool isHexDigit(QChar c) {
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// Reads one member that must be a string; names the member and the element when it is not.
bool readString(const QJsonObject& object, const QString& key, qsizetype index, QString& out,
                QString& error) {
    const QJsonValue value = object.value(key);
    // An absent member and a member of another type get different messages, so the user can tell a
    // missing key from a wrong value.
    if (value.isUndefined()) {
        error = QStringLiteral("preset %1 has no \"%2\"").arg(index + 1).arg(key);
        return false;
    }
    if (!value.isString()) {
        // arg fills the lowest-numbered marker first, so index + 1 goes to %1 and key to %2; for
        // index 2 and key "note" this reads "\"note\" of preset 3 is not a string".
        error = QStringLiteral("\"%2\" of preset %1 is not a string").arg(index + 1).arg(key);
        return false;
    }
    out = value.toString();
    return true;
}

} // namespace

const NamingPreset& NamingPreset::defaultPreset() {
    // A function-local static, built on the first call; later calls return the same object and so
    // the same id. The four field defaults are empty.
    static const NamingPreset preset{QUuid::createUuid(),
                                     QStringLiteral("Default"),
                                     QStringLiteral("{show}_{idt}-{odt}_{note}_{version}"),
                                     {},
                                     {},
                                     {},
                                     {}};
    return preset;
}

// Hashes every member that operator== compares, so equal presets always hash alike.
size_t qHash(const NamingPreset& preset, size_t seed) noexcept {
    return qHashMulti(seed, preset.id, preset.name, preset.templateText, preset.show, preset.idt,
                      preset.odt, preset.note);
}

QString canonicalUuidText(const QUuid& id) {
    return id.toString(QUuid::WithoutBraces).toUpper();
}

std::optional<QUuid> parseUuid(QStringView text) {
    // QUuid alone would also take braces and turn every bad text into the nil UUID, which is
    // itself a valid id; so the form is checked here first.
    if (text.size() != 36)
        return std::nullopt;
    // Positions 8, 13, 18 and 23 are the hyphens between the 8-4-4-4-12 groups; every other
    // position must be a hex digit.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? text[i] != u'-' : !isHexDigit(text[i]))
            return std::nullopt;
    }
    return QUuid::fromString(text);
}

QByteArray encodePresets(const QList<NamingPreset>& presets, PresetJsonLayout layout) {
    QJsonArray array;
    for (const NamingPreset& p : presets) {
        array.append(QJsonObject{{kId, canonicalUuidText(p.id)},
                                 {kName, p.name},
                                 {kTemplate, p.templateText},
                                 {kShow, p.show},
                                 {kIdt, p.idt},
                                 {kOdt, p.odt},
                                 {kNote, p.note}});
    }
    return QJsonDocument(array).toJson(
        layout == PresetJsonLayout::compact ? QJsonDocument::Compact : QJsonDocument::Indented);
}

PresetsDecodeResult decodePresets(const QByteArray& json) {
    QJsonParseError parseError{};
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        return {{},
                QStringLiteral("not valid JSON (%1 at offset %2)")
                    .arg(parseError.errorString())
                    .arg(parseError.offset)};
    }
    if (!document.isArray())
        return {{}, QStringLiteral("the JSON is not a list of presets")};

    const QJsonArray array = document.array();
    QList<NamingPreset> presets;
    presets.reserve(array.size());
    for (qsizetype i = 0; i < array.size(); ++i) {
        if (!array[i].isObject())
            return {{}, QStringLiteral("preset %1 is not an object").arg(i + 1)};
        const QJsonObject object = array[i].toObject();
        NamingPreset p;
        QString idText;
        QString error;
        // The || chain stops at the first failing member, so error holds only that member's
        // message.
        if (!readString(object, kId, i, idText, error) ||
            !readString(object, kName, i, p.name, error) ||
            !readString(object, kTemplate, i, p.templateText, error) ||
            !readString(object, kShow, i, p.show, error) ||
            !readString(object, kIdt, i, p.idt, error) ||
            !readString(object, kOdt, i, p.odt, error) ||
            !readString(object, kNote, i, p.note, error)) {
            return {{}, error};
        }
        // The id is checked only after all seven members have been read, so an element with a bad
        // id and a missing member reports the missing member.
        const std::optional<QUuid> id = parseUuid(idText);
        if (!id)
            return {{}, QStringLiteral("\"id\" of preset %1 is not a UUID").arg(i + 1)};
        p.id = *id;
        presets.append(p);
    }
    // An empty error means success, and ok() tests exactly that.
    return {presets, {}};
}

} // namespace zv
