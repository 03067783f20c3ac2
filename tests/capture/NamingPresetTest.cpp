/*
 * Tests NamingPreset values, their JSON encoding and decoding, and how CaptureSettings keeps the
 * preset list in a SettingsStore backed by a temporary INI file. The JSON tests call encodePresets
 * and decodePresets directly. The store tests plant raw bytes under the savedPresets key, open
 * CaptureSettings over them, and check what it reads, writes and copies under the
 * savedPresetsBackup keys. reopen is used where a value must be read back from the file's text, as
 * a later run would read it.
 */
#include "app/capture/NamingPreset.h"

#include "SettingsStore.h"

#include <QSignalSpy>

using zv::decodePresets;
using zv::encodePresets;
using zv::NamingPreset;
using zv::PresetJsonLayout;

namespace {

// Template, show, idt and odt hold quotes, a backslash, a slash and a non-ASCII character, so a
// JSON round trip must escape and restore each of them; only id, name and note vary.
NamingPreset preset(const char* id, const QString& name, const QString& note = {}) {
    return {QUuid::fromString(QLatin1StringView(id)),
            name,
            QStringLiteral("{show}_{note}"),
            QStringLiteral("Show \"A\""),
            QStringLiteral("AC\\ES"),
            QStringLiteral("Rec.709 / ☀"),
            note};
}

// The fixed ids let encoded text be matched against a known id; kSecond keeps the empty default
// note.
const NamingPreset kFirst = preset("0b9a3f3e-1111-4a4a-8b8b-000000000001", "First", "n1");
const NamingPreset kSecond = preset("0b9a3f3e-2222-4a4a-8b8b-000000000002", "Second");

} // namespace

// Checking the id twice shows that defaultPreset does not draw a fresh UUID on each call.
TEST(NamingPreset, DefaultPresetIsMadeOncePerProcess) {
    const NamingPreset& preset = NamingPreset::defaultPreset();
    EXPECT_FALSE(preset.id.isNull());
    EXPECT_EQ(preset.name, "Default");
    EXPECT_EQ(preset.templateText, "{show}_{idt}-{odt}_{note}_{version}");
    EXPECT_TRUE(preset.show.isEmpty() && preset.idt.isEmpty() && preset.odt.isEmpty() &&
                preset.note.isEmpty());
    EXPECT_EQ(NamingPreset::defaultPreset().id, preset.id);
}

TEST(NamingPreset, JsonRoundTripsInBothLayouts) {
    // kFirst appears twice, so encoding and decoding must keep both duplicates and their order.
    const QList<NamingPreset> list = {kFirst, kSecond, kFirst};
    for (PresetJsonLayout layout : {PresetJsonLayout::compact, PresetJsonLayout::indented}) {
        const QByteArray json = encodePresets(list, layout);
        const auto decoded = decodePresets(json);
        ASSERT_TRUE(decoded.ok()) << decoded.error.toStdString();
        EXPECT_EQ(decoded.presets, list);
        // The helper gives the id in lower case, but encoding writes it in upper case.
        EXPECT_TRUE(json.contains("\"0B9A3F3E-1111-4A4A-8B8B-000000000001\"")) << "upper case";
        // Only the indented layout may hold a line feed; compact output is one line.
        EXPECT_EQ(json.contains('\n'), layout == PresetJsonLayout::indented);
    }
    EXPECT_EQ(encodePresets({}, PresetJsonLayout::compact), "[]");

    // The presets file lists the members of each record in key order.
    const QByteArray file = encodePresets({kFirst}, PresetJsonLayout::indented);
    // Starting at -1 lets the first key sit at offset 0. A quoted key with its closing quote
    // cannot match inside another key ("id" is not found in "idt"), so indexOf lands on each key
    // itself.
    qsizetype at = -1;
    for (const char* member :
         {"\"id\"", "\"idt\"", "\"name\"", "\"note\"", "\"odt\"", "\"show\"", "\"template\""}) {
        const qsizetype next = file.indexOf(member);
        EXPECT_GT(next, at) << member;
        at = next;
    }
}

TEST(NamingPreset, DecodeRules) {
    // The text ends without its closing brace, so each case can add members before it closes the
    // object.
    const QByteArray valid = R"({"id":"0b9a3f3e-1111-4a4a-8b8b-000000000001","name":"N",)"
                             R"("template":"T","show":"S","idt":"I","odt":"O","note":"")";
    struct Case {
        QByteArray json;
        const char* error; // nullptr: decodes
    };
    // An unknown member and blanks around an empty list still decode. Errors count presets from 1:
    // the 3 in second place is "preset 2". An id in braces is refused, so only the bare hyphenated
    // form is accepted.
    const std::vector<Case> cases = {
        {"[" + valid + "}]", nullptr},
        {"[" + valid + R"(,"extra":1})" + "]", nullptr},
        {" [ ] ", nullptr},
        {"", "not valid JSON"},
        {"[" + valid + "}", "not valid JSON"},
        {valid + "}", "not a list of presets"},
        {"[" + valid + "}, 3]", "preset 2 is not an object"},
        {"[" + valid + "}," + QByteArray(valid).replace(R"(,"note":"")", "") + "}]",
         "preset 2 has no \"note\""},
        {"[" + QByteArray(valid).replace(R"("name":"N")", R"("name":null)") + "}]",
         "\"name\" of preset 1 is not a string"},
        {"[" + QByteArray(valid).replace(R"("template":"T")", R"("template":5)") + "}]",
         "\"template\" of preset 1 is not a string"},
        {"[" + QByteArray(valid).replace("0b9a3f3e-1111", "0b9a3f3e_1111") + "}]",
         "\"id\" of preset 1 is not a UUID"},
        {"[" +
             QByteArray(valid).replace("\"0b9a3f3e-1111-4a4a-8b8b-000000000001\"",
                                       "\"{0b9a3f3e-1111-4a4a-8b8b-000000000001}\"") +
             "}]",
         "\"id\" of preset 1 is not a UUID"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json.toStdString());
        const auto decoded = decodePresets(c.json);
        if (!c.error) {
            EXPECT_TRUE(decoded.ok()) << decoded.error.toStdString();
            continue;
        }
        EXPECT_FALSE(decoded.ok());
        // A failed decode returns no presets, not even those before the faulty entry.
        EXPECT_TRUE(decoded.presets.isEmpty());
        EXPECT_TRUE(decoded.error.contains(QLatin1StringView(c.error)))
            << decoded.error.toStdString();
    }
}

TEST(NamingPreset, StoredListReadsAsDecodedOrAsTheDefaultPresetAlone) {
    const QList<NamingPreset> defaultOnly = {NamingPreset::defaultPreset()};
    const QByteArray two = encodePresets({kFirst, kSecond}, PresetJsonLayout::compact);
    // A stored "[]" stays an empty list, but an empty value, text that is not JSON, or a list with
    // one preset missing "note" reads as the default preset alone.
    const std::vector<std::pair<QByteArray, QList<NamingPreset>>> cases = {
        {"", defaultOnly},         {"[]", {}},
        {two, {kFirst, kSecond}},  {QByteArray(two).replace(R"(,"note":"")", ""), defaultOnly},
        {"not json", defaultOnly},
    };
    for (const auto& [stored, expected] : cases) {
        SCOPED_TRACE(stored.toStdString());
        SettingsStore store;
        store.raw()->setValue("savedPresets", stored);
        const auto s = store.open();
        EXPECT_EQ(s->savedPresets(), expected);
        EXPECT_EQ(s->savedPresetsData(), stored) << "reading leaves the bytes alone";
    }
}

// One set emits savedPresetsChanged once and stores the compact encoding; reopen shows that the
// list survives a reread from the file's text.
TEST(NamingPreset, WritingTheListStoresCompactJson) {
    SettingsStore store;
    const auto s = store.open();
    QSignalSpy spy(s.get(), &zv::CaptureSettings::savedPresetsChanged);
    s->setSavedPresets({kSecond});
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(s->savedPresetsData(), encodePresets({kSecond}, PresetJsonLayout::compact));
    EXPECT_EQ(store.reopen()->savedPresets(), QList{kSecond});
}

// Presets the user kept must survive a store that this version cannot read (a newer format, a
// hand edit): the next write keeps them under a backup key instead of dropping them.
TEST(NamingPreset, UndecodableStoredPresetsAreKeptBeforeTheyAreReplaced) {
    SettingsStore store;
    const QByteArray unreadable = "[{\"id\":\"x\",\"name\":\"Mine\"}]";
    store.raw()->setValue("savedPresets", unreadable);
    const auto s = store.open();

    s->setSavedPresets(s->savedPresets()); // what adding to the list as read would do
    // The unreadable bytes sit under savedPresetsBackup once a write replaces them, and the list
    // now reads as the default.
    EXPECT_EQ(store.raw()->value("savedPresetsBackup").toByteArray(), unreadable);
    EXPECT_EQ(s->savedPresets(), QList{NamingPreset::defaultPreset()});

    s->setSavedPresets({kFirst}); // a readable list is replaced without a backup
    EXPECT_FALSE(store.raw()->contains("savedPresetsBackup2"));

    // A second unreadable value gets a key of its own; the same one again is not copied twice.
    store.raw()->setValue("savedPresets", 42);
    // The plain first backup key is taken, so 42 goes to savedPresetsBackup2. The next write meets
    // bytes equal to savedPresetsBackup and adds no third key.
    s->setSavedPresetsData("[]");
    store.raw()->setValue("savedPresets", unreadable);
    s->setSavedPresetsData("[]");
    const auto raw = store.raw();
    EXPECT_EQ(raw->value("savedPresetsBackup").toByteArray(), unreadable);
    EXPECT_EQ(raw->value("savedPresetsBackup2").toInt(), 42);
    EXPECT_FALSE(raw->contains("savedPresetsBackup3"));
}

// A hand edit cut short is kept from the start: the first write of a run (any setting) rewrites
// the whole store, and the text must already stand under the backup key by then.
TEST(NamingPreset, UndecodableStoredPresetsAreKeptFromTheStart) {
    SettingsStore store;
    const QString file = store.raw()->fileName();
    {
        QFile ini(file);
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        // The INI line stops in the middle of a string, so savedPresets holds cut-off JSON that
        // cannot be decoded.
        ini.write("[General]\nsavedPresets=[{\"id\": \"6F9619FF-8B86-D011-B42D-00C04FC964FF\", "
                  "\"name\": \"Mine\", \"templ\n");
    }
    const QVariant handEdited = store.raw()->value("savedPresets");
    ASSERT_TRUE(handEdited.isValid());

    const auto s = store.open();
    // Opening alone has copied the value before any setting is written.
    EXPECT_EQ(store.raw()->value("savedPresetsBackup"), handEdited);
    s->setShowName(QStringLiteral("Show")); // what a start may write
    const auto raw = store.raw();
    EXPECT_EQ(raw->value("savedPresetsBackup"), handEdited);
    EXPECT_FALSE(raw->contains("savedPresetsBackup2"));
    // Read again by the next run, nothing is copied twice.
    store.reopen();
    EXPECT_FALSE(store.raw()->contains("savedPresetsBackup2"));
}

TEST(NamingPreset, ApplyPresetCopiesOnlyNonEmptyValuesAndSelectsIt) {
    SettingsStore store;
    const auto s = store.open();
    s->setShowName("old show");
    s->setIdtName("ACES");
    s->setNoteName("old note");
    // kFirst's odt is not empty, so it is copied. Empty idt and note leave the current values in
    // place.
    NamingPreset p = kFirst;
    p.show = "X";
    p.idt = "";
    p.note = "";

    s->applyPreset(p);
    EXPECT_EQ(s->showName(), "X");
    EXPECT_EQ(s->idtName(), "ACES");
    EXPECT_EQ(s->odtName(), p.odt);
    EXPECT_EQ(s->noteName(), "old note");
    // The selected id is stored as the preset's id in upper case.
    EXPECT_EQ(s->selectedPresetIdString(), "0B9A3F3E-1111-4A4A-8B8B-000000000001");
}
