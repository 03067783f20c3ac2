/*
 * Tests the persisted capture settings through a SettingsStore helper that opens CaptureSettings
 * instances over one raw store, reopens it as a later run would, and exposes the raw keys for
 * direct reads and writes. A table of SettingCase entries drives a round trip over every stored
 * setting: write a non-default value, count change signals on the writer, on a peer over the same
 * store and on a stranger over another store, then read it back after a reopen. Other tests seed
 * raw values directly to check defaults, how mistyped or out-of-range values read, the legacy
 * lutSize migration, version formatting and saturation, detection of the Resolve application, and
 * custom-export defaults that follow the main settings until a custom export is remembered.
 */
#include "SettingsStore.h"

#include <QDir>
#include <QSignalSpy>
#include <functional>
#include <limits>

using zv::CaptureSettings;
using zv::LutQualityOption;
using zv::NodeGraphType;

namespace {

// 2^53 + 1 is 9007199254740993; passed through a double it would come back as 9007199254740992, so
// using it as lastCustomExportLutQuality makes the round trip catch any loss of integer precision
// in the store.
constexpr qint64 kBig = (qint64(1) << 53) + 1; // no double holds it exactly

// One stored setting: its key, a value other than its default, how to write and read it, and
// the signal that reports it.
struct SettingCase {
    // The raw store key, which need not match the accessor name: autoIncrementIndex, for example,
    // backs autoIncrementVersion.
    const char* key;
    // Compared by type id as well as by value after a reopen, so its C++ type must be exactly the
    // getter's return type (qint64, bool, QString or QByteArray), and it must differ from the
    // default so that the first write counts as a change.
    QVariant value;
    // Type-erased writer and reader, so settings of different types can sit in one table.
    std::function<void(CaptureSettings&, const QVariant&)> set;
    std::function<QVariant(const CaptureSettings&)> get;
    // The notify signal as a pointer to member, the form QSignalSpy takes.
    void (CaptureSettings::*changed)();
};

// Builds a case from a setter that takes T by value and a getter that returns it. Callers must
// give T explicitly, as in setting<qint64>: otherwise T would be deduced as int from a literal
// such as 65 and as qint64 from the member pointers, and deduction would fail. The value is
// wrapped with QVariant::fromValue, so its type id is T's.
template <typename T>
SettingCase setting(const char* key, T value, void (CaptureSettings::*setter)(T),
                    T (CaptureSettings::*getter)() const, void (CaptureSettings::*changed)()) {
    return {key, QVariant::fromValue(value),
            [setter](CaptureSettings& s, const QVariant& v) { (s.*setter)(v.value<T>()); },
            [getter](const CaptureSettings& s) { return QVariant::fromValue((s.*getter)()); },
            changed};
}

// For setters that take const QString&, which setting<T> cannot match because its setter parameter
// is T by value; the value is held as a QString QVariant.
SettingCase text(const char* key, const QString& value,
                 void (CaptureSettings::*setter)(const QString&),
                 QString (CaptureSettings::*getter)() const, void (CaptureSettings::*changed)()) {
    return {key, value,
            [setter](CaptureSettings& s, const QVariant& v) { (s.*setter)(v.toString()); },
            [getter](const CaptureSettings& s) { return QVariant((s.*getter)()); }, changed};
}

// One case per stored key; each value differs from the default that EmptyStoreReadsDefaults
// expects, e.g. an empty hald label against "HALD" and qint64 min against version 1.
std::vector<SettingCase> allSettings() {
    using S = CaptureSettings;
    // Texts that a store without types could mistake for something else.
    const QString tricky = QStringLiteral(" two\nlines, \"quoted\" ; = é ");
    // Several texts look like other types or like a store's own syntax ("true", "@ByteArray(x)",
    // "{idt}", two spaces, an empty string); each must come back as the same QString, untrimmed.
    // savedPresets has a hand-written entry because its accessors use QByteArray rather than
    // QString or a by-value T.
    return {
        text("haldNodeLabel", QString(""), &S::setHaldNodeLabel, &S::haldNodeLabel,
             &S::haldNodeLabelChanged),
        text("resolveAppPath", QStringLiteral("/opt/other resolve"), &S::setResolveAppPath,
             &S::resolveAppPath, &S::resolveAppPathChanged),
        text("outputDirectory", tricky, &S::setOutputDirectory, &S::outputDirectory,
             &S::outputDirectoryChanged),
        setting<bool>("autoIncrementIndex", false, &S::setAutoIncrementVersion,
                      &S::autoIncrementVersion, &S::autoIncrementVersionChanged),
        setting<qint64>("lutQuality", 65, &S::setLutQualityRaw, &S::lutQualityRaw,
                        &S::lutQualityChanged),
        setting<qint64>("decimalPrecision", 16, &S::setDecimalPrecision, &S::decimalPrecision,
                        &S::decimalPrecisionChanged),
        setting<bool>("useCustomPrecision", true, &S::setUseCustomPrecision, &S::useCustomPrecision,
                      &S::useCustomPrecisionChanged),
        setting<bool>("clampOutput01", false, &S::setClampOutput01, &S::clampOutput01,
                      &S::clampOutput01Changed),
        text("lutTitle", QStringLiteral("true"), &S::setLutTitle, &S::lutTitle,
             &S::lutTitleChanged),
        text("lutDescription", QStringLiteral("@ByteArray(x)"), &S::setLutDescription,
             &S::lutDescription, &S::lutDescriptionChanged),
        setting<qint64>("nodeGraphType", 1, &S::setNodeGraphTypeRaw, &S::nodeGraphTypeRaw,
                        &S::nodeGraphTypeChanged),
        setting<bool>("exportDrx", true, &S::setExportDrx, &S::exportDrx, &S::exportDrxChanged),
        text("drxOutputDirectory", QStringLiteral("/d"), &S::setDrxOutputDirectory,
             &S::drxOutputDirectory, &S::drxOutputDirectoryChanged),
        text("lastCustomExportDirectory", QStringLiteral("/c"), &S::setLastCustomExportDirectory,
             &S::lastCustomExportDirectory, &S::lastCustomExportDirectoryChanged),
        setting<qint64>("lastCustomExportLutQuality", kBig, &S::setLastCustomExportLutQualityRaw,
                        &S::lastCustomExportLutQualityRaw, &S::lastCustomExportLutQualityChanged),
        setting<qint64>(
            "lastCustomExportDecimalPrecision", 1, &S::setLastCustomExportDecimalPrecision,
            &S::lastCustomExportDecimalPrecision, &S::lastCustomExportDecimalPrecisionChanged),
        setting<bool>("lastCustomExportClampOutput01", false, &S::setLastCustomExportClampOutput01,
                      &S::lastCustomExportClampOutput01, &S::lastCustomExportClampOutput01Changed),
        setting<bool>("hasLastCustomExportLutControls", true, &S::setHasLastCustomExportLutControls,
                      &S::hasLastCustomExportLutControls,
                      &S::hasLastCustomExportLutControlsChanged),
        setting<bool>("lastCustomExportDrx", true, &S::setLastCustomExportDrx,
                      &S::lastCustomExportDrx, &S::lastCustomExportDrxChanged),
        setting<bool>("hasLastCustomExportDrx", true, &S::setHasLastCustomExportDrx,
                      &S::hasLastCustomExportDrx, &S::hasLastCustomExportDrxChanged),
        text("showName", QStringLiteral("{idt}"), &S::setShowName, &S::showName,
             &S::showNameChanged),
        text("idtName", QStringLiteral("ACES"), &S::setIdtName, &S::idtName, &S::idtNameChanged),
        text("odtName", QStringLiteral("Rec709"), &S::setOdtName, &S::odtName, &S::odtNameChanged),
        text("noteName", QStringLiteral("  "), &S::setNoteName, &S::noteName, &S::noteNameChanged),
        setting<qint64>("versionNumber", std::numeric_limits<qint64>::min(), &S::setVersionNumber,
                        &S::versionNumber, &S::versionNumberChanged),
        text("selectedPresetId", QStringLiteral("not a uuid"), &S::setSelectedPresetIdString,
             &S::selectedPresetIdString, &S::selectedPresetIdChanged),
        {"savedPresets", QByteArray("[]"),
         [](S& s, const QVariant& v) { s.setSavedPresetsData(v.toByteArray()); },
         [](const S& s) { return QVariant(s.savedPresetsData()); }, &S::savedPresetsChanged},
        setting<bool>("warnBeforeOverwrite", false, &S::setWarnBeforeOverwrite,
                      &S::warnBeforeOverwrite, &S::warnBeforeOverwriteChanged),
        setting<bool>("warnOnSpatialCorruption", false, &S::setWarnOnSpatialCorruption,
                      &S::warnOnSpatialCorruption, &S::warnOnSpatialCorruptionChanged),
        setting<bool>("preflightScanEnabled", false, &S::setPreflightScanEnabled,
                      &S::preflightScanEnabled, &S::preflightScanEnabledChanged),
        setting<bool>("hasCompletedSetup", true, &S::setHasCompletedSetup, &S::hasCompletedSetup,
                      &S::hasCompletedSetupChanged),
        setting<bool>("refreshLutListAfterCapture", true, &S::setRefreshLutListAfterCapture,
                      &S::refreshLutListAfterCapture, &S::refreshLutListAfterCaptureChanged),
    };
}

} // namespace

// Each getter over a store with no keys must return its default, including derived values: a 5000
// ms consumption timeout, "V001" from version 1, and the script library path built from the
// default application path /opt/resolve.
TEST(CaptureSettings, EmptyStoreReadsDefaults) {
    SettingsStore store;
    const auto s = store.open();
    // Name, value read, default.
    const std::vector<std::tuple<const char*, QVariant, QVariant>> cases = {
        {"haldNodeLabel", s->haldNodeLabel(), QString("HALD")},
        {"resolveAppPath", s->resolveAppPath(), QString("/opt/resolve")},
        {"outputDirectory", s->outputDirectory(), QString()},
        {"autoIncrementVersion", s->autoIncrementVersion(), true},
        {"lutQualityRaw", s->lutQualityRaw(), qint64(0)},
        {"decimalPrecision", s->decimalPrecision(), qint64(10)},
        {"useCustomPrecision", s->useCustomPrecision(), false},
        {"clampOutput01", s->clampOutput01(), true},
        {"lutTitle", s->lutTitle(), QString()},
        {"lutDescription", s->lutDescription(), QString()},
        {"nodeGraphTypeRaw", s->nodeGraphTypeRaw(), qint64(4)},
        {"exportDrx", s->exportDrx(), false},
        {"drxOutputDirectory", s->drxOutputDirectory(), QString()},
        {"lastCustomExportDirectory", s->lastCustomExportDirectory(), QString()},
        {"lastCustomExportLutQualityRaw", s->lastCustomExportLutQualityRaw(), qint64(0)},
        {"lastCustomExportDecimalPrecision", s->lastCustomExportDecimalPrecision(), qint64(10)},
        {"lastCustomExportClampOutput01", s->lastCustomExportClampOutput01(), true},
        {"hasLastCustomExportLutControls", s->hasLastCustomExportLutControls(), false},
        {"lastCustomExportDrx", s->lastCustomExportDrx(), false},
        {"hasLastCustomExportDrx", s->hasLastCustomExportDrx(), false},
        {"showName", s->showName(), QString()},
        {"idtName", s->idtName(), QString()},
        {"odtName", s->odtName(), QString()},
        {"noteName", s->noteName(), QString()},
        {"versionNumber", s->versionNumber(), qint64(1)},
        {"selectedPresetIdString", s->selectedPresetIdString(), QString()},
        {"savedPresetsData", s->savedPresetsData(), QByteArray()},
        {"warnBeforeOverwrite", s->warnBeforeOverwrite(), true},
        {"warnOnSpatialCorruption", s->warnOnSpatialCorruption(), true},
        {"preflightScanEnabled", s->preflightScanEnabled(), true},
        {"hasCompletedSetup", s->hasCompletedSetup(), false},
        {"refreshLutListAfterCapture", s->refreshLutListAfterCapture(), false},
        {"consumptionTimeout", qint64(s->consumptionTimeout().count()), qint64(5000)},
        {"formattedVersion", s->formattedVersion(), QString("V001")},
        {"resolveScriptLibPath", s->resolveScriptLibPath(),
         QString("/opt/resolve/libs/Fusion/fusionscript.so")},
    };
    // SCOPED_TRACE is not used here, so the name streamed into each failure says which getter
    // differed.
    for (const auto& [name, actual, expected] : cases)
        EXPECT_EQ(actual, expected) << name;

    // The typed views over those defaults: raw quality 0 is useResolve, raw graph type 4 is
    // timeline, an empty id string gives no preset, an empty directory gives no URL, and no stored
    // presets give the one default preset.
    EXPECT_EQ(s->lutQuality(), LutQualityOption::useResolve);
    EXPECT_EQ(s->nodeGraphType(), NodeGraphType::timeline);
    EXPECT_FALSE(s->selectedPresetId());
    EXPECT_FALSE(s->outputDirectoryURL());
    EXPECT_EQ(s->savedPresets(), QList{zv::NamingPreset::defaultPreset()});
    // Reading writes nothing.
    EXPECT_TRUE(store.raw()->allKeys().isEmpty());
}

// Each setting lands under its key, tells its views once (also the views of another instance
// over the same store, never those of another store), and reads back with its exact type and
// value in the next run, where the store holds text only.
TEST(CaptureSettings, EverySettingKeepsKeyTypeAndValueAcrossARestart) {
    // Opened over a separate store and kept for the whole loop, so its spy must stay at zero for
    // every key.
    SettingsStore elsewhere;
    const auto stranger = elsewhere.open();
    for (const SettingCase& c : allSettings()) {
        SCOPED_TRACE(c.key);
        // A fresh store for each case, so allKeys can be checked to hold this case's key alone.
        SettingsStore store;
        {
            const auto s = store.open();
            // A second instance over the same store, so the test can show a write reaches another
            // instance's views and value.
            const auto peer = store.open();
            QSignalSpy spy(s.get(), c.changed);
            QSignalSpy peerSpy(peer.get(), c.changed);
            QSignalSpy strangerSpy(stranger.get(), c.changed);
            c.set(*s, c.value);
            EXPECT_EQ(spy.count(), 1);
            EXPECT_EQ(peerSpy.count(), 1);
            EXPECT_EQ(c.get(*peer), c.value);
            // The same value written again must emit nothing on the writer or the peer.
            c.set(*s, c.value);
            EXPECT_EQ(spy.count(), 1) << "a write of the same value is no change";
            EXPECT_EQ(peerSpy.count(), 1);
            EXPECT_EQ(strangerSpy.count(), 0);
            // Exactly one key after the writes: a setter writes only its own key, with no
            // companions or migrated keys.
            EXPECT_EQ(store.raw()->allKeys(), QStringList{c.key});
        }
        // Both instances went out of scope with the block above, so the value read here can only
        // come from what was persisted; the type id check catches, for example, a bool that comes
        // back as the text "false".
        const auto next = store.reopen();
        const QVariant read = c.get(*next);
        EXPECT_EQ(read.typeId(), c.value.typeId());
        EXPECT_EQ(read, c.value);
    }
}

// Values are written raw before any CaptureSettings opens the store, so the read path must cope
// with types and ranges no setter would produce; each wrong value falls back to the default or,
// for an id, to none.
TEST(CaptureSettings, StoredValuesOutsideTheirTypeOrTable) {
    struct Case {
        const char* key;
        QVariant stored;
        std::function<QVariant(const CaptureSettings&)> read;
        QVariant expected;
    };
    // The enum getters are cast to int so the expected values can be written as plain int
    // QVariants.
    const auto graph = [](const CaptureSettings& s) {
        return int(s.nodeGraphType());
    };
    const auto quality = [](const CaptureSettings& s) {
        return int(s.lutQuality());
    };
    const auto selected = [](const CaptureSettings& s) {
        return s.selectedPresetId() ? s.selectedPresetId()->toString() : QString("none");
    };
    const auto precision = [](const CaptureSettings& s) {
        return s.decimalPrecision();
    };
    const auto exportPrecision = [](const CaptureSettings& s) {
        return s.lastCustomExportDecimalPrecision();
    };
    const auto wait = [](const CaptureSettings& s) {
        return qint64(s.consumptionTimeout().count());
    };
    // Only raw graph types 1 to 3 map to their own entries here; 0, 5, -1 and "two" all read as
    // timeline. Quality 48 and -17 are sizes outside the table and read as useResolve while 64
    // maps to high64. An id is accepted only without braces, in either case, and reads back
    // lowercase and braced; the braced form reads as none. " 12 " reads as version 12 but "12abc"
    // as the default 1. Valid precisions run 1 to 16, so 17 and 0 fall back to 10, and timeouts
    // run 5000 to 600000 ms, so 600001, 4999 and 60000.5 read as 5000.
    const std::vector<Case> cases = {
        {"nodeGraphType", 0, graph, int(NodeGraphType::timeline)},
        {"nodeGraphType", 5, graph, int(NodeGraphType::timeline)},
        {"nodeGraphType", -1, graph, int(NodeGraphType::timeline)},
        {"nodeGraphType", "two", graph, int(NodeGraphType::timeline)},
        {"nodeGraphType", 2, graph, int(NodeGraphType::groupPreClip)},
        {"nodeGraphType", 3, graph, int(NodeGraphType::groupPostClip)},
        {"nodeGraphType", 1, graph, int(NodeGraphType::clip)},
        {"lutQuality", 48, quality, int(LutQualityOption::useResolve)},
        {"lutQuality", -17, quality, int(LutQualityOption::useResolve)},
        {"lutQuality", 64, quality, int(LutQualityOption::high64)},
        {"selectedPresetId", "not a uuid", selected, "none"},
        {"selectedPresetId", "{6f1c2f1e-55a3-4d0b-9c39-2b8f0c7d8e9a}", selected, "none"},
        {"selectedPresetId", "6f1c2f1e-55a3-4d0b-9c39-2b8f0c7d8e9a", selected,
         "{6f1c2f1e-55a3-4d0b-9c39-2b8f0c7d8e9a}"},
        {"selectedPresetId", "6F1C2F1E-55A3-4D0B-9C39-2B8F0C7D8E9A", selected,
         "{6f1c2f1e-55a3-4d0b-9c39-2b8f0c7d8e9a}"},
        // A value of the wrong type reads as the setting's default.
        {"autoIncrementIndex", "maybe", [](auto& s) { return s.autoIncrementVersion(); }, true},
        {"clampOutput01", "FALSE", [](auto& s) { return s.clampOutput01(); }, false},
        {"versionNumber", "12abc", [](auto& s) { return s.versionNumber(); }, qint64(1)},
        {"versionNumber", " 12 ", [](auto& s) { return s.versionNumber(); }, qint64(12)},
        {"haldNodeLabel", 7, [](auto& s) { return s.haldNodeLabel(); }, "HALD"},
        // A precision a .cube file cannot be written with reads as the default, so no capture
        // asks the plug-in for it.
        {"decimalPrecision", "99999999999", precision, qint64(10)},
        {"decimalPrecision", 99, precision, qint64(10)},
        {"decimalPrecision", 17, precision, qint64(10)},
        {"decimalPrecision", 0, precision, qint64(10)},
        {"decimalPrecision", -4, precision, qint64(10)},
        {"decimalPrecision", 1, precision, qint64(1)},
        {"decimalPrecision", "16", precision, qint64(16)},
        {"lastCustomExportDecimalPrecision", 40, exportPrecision, qint64(10)},
        {"lastCustomExportDecimalPrecision", 6, exportPrecision, qint64(6)},
        // The wait for the plug-in: never shorter than the application's own 5 s, at most 10
        // minutes, in whole milliseconds.
        {"consumptionTimeoutMilliseconds", 60000, wait, qint64(60000)},
        {"consumptionTimeoutMilliseconds", "60000", wait, qint64(60000)},
        {"consumptionTimeoutMilliseconds", 600000, wait, qint64(600000)},
        {"consumptionTimeoutMilliseconds", 600001, wait, qint64(5000)},
        {"consumptionTimeoutMilliseconds", 4999, wait, qint64(5000)},
        {"consumptionTimeoutMilliseconds", 0, wait, qint64(5000)},
        {"consumptionTimeoutMilliseconds", -60000, wait, qint64(5000)},
        {"consumptionTimeoutMilliseconds", "60 s", wait, qint64(5000)},
        {"consumptionTimeoutMilliseconds", 60000.5, wait, qint64(5000)},
    };
    for (const Case& c : cases) {
        // The trace names the key and the stored value, since several cases share one key.
        SCOPED_TRACE(std::string(c.key) + " = " + c.stored.toString().toStdString());
        SettingsStore store;
        store.raw()->setValue(c.key, c.stored);
        EXPECT_EQ(c.read(*store.open()), c.expected);
    }
}

// The typed setters store raw forms: groupPreClip as 2, high100 as 100, and a preset id as
// uppercase text without braces, the form the previous test accepts on reading.
TEST(CaptureSettings, TypedViewsStoreRawValues) {
    SettingsStore store;
    const auto s = store.open();
    QSignalSpy graphSpy(s.get(), &CaptureSettings::nodeGraphTypeChanged);
    s->setNodeGraphType(NodeGraphType::groupPreClip);
    EXPECT_EQ(s->nodeGraphTypeRaw(), 2);
    EXPECT_EQ(graphSpy.count(), 1);

    s->setLutQuality(LutQualityOption::high100);
    EXPECT_EQ(s->lutQualityRaw(), 100);

    const QUuid id = QUuid::fromString(QStringLiteral("6f1c2f1e-55a3-4d0b-9c39-2b8f0c7d8e9a"));
    s->setSelectedPresetId(id);
    EXPECT_EQ(s->selectedPresetIdString(), "6F1C2F1E-55A3-4D0B-9C39-2B8F0C7D8E9A");
    EXPECT_EQ(s->selectedPresetId(), id);
    s->setSelectedPresetId(std::nullopt);
    // Clearing the id writes an empty string; the key stays in the store rather than being
    // removed.
    EXPECT_EQ(store.raw()->value("selectedPresetId"), QString(""));
}

// open() moves a positive legacy lutSize into lutQuality when lutQuality is absent or stored as 0
// (useResolve), and removes lutSize; a nonzero lutQuality wins and lutSize stays. A zero, negative
// or non-numeric lutSize is left in place and quality reads 0. A size outside the table, such as
// 48, is moved as it stands.
TEST(CaptureSettings, LegacyLutSizeMigration) {
    struct Case {
        const char* name;
        QVariant lutSize;    // invalid: not stored
        QVariant lutQuality; // invalid: not stored
        qint64 expectedQuality;
        bool lutSizeRemains;
    };
    const std::vector<Case> cases = {
        {"moved", 33, {}, 33, false},
        {"moved from its text form", "33", {}, 33, false},
        {"a size already chosen wins", 33, 17, 17, true},
        {"a size outside the table moves too", 48, {}, 48, false},
        {"zero", 0, {}, 0, true},
        {"negative", -5, {}, 0, true},
        {"not a number", "big", {}, 0, true},
        {"useResolve stored explicitly", 33, 0, 33, false},
        {"nothing stored", {}, {}, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SettingsStore store;
        {
            // Seeds the raw store before open(), since the migration is observed after the open.
            const auto raw = store.raw();
            if (c.lutSize.isValid())
                raw->setValue("lutSize", c.lutSize);
            if (c.lutQuality.isValid())
                raw->setValue("lutQuality", c.lutQuality);
        }
        const auto s = store.open();
        EXPECT_EQ(s->lutQualityRaw(), c.expectedQuality);
        // Whether lutSize survives shows whether the migration ran; with nothing stored there is
        // no key either way.
        EXPECT_EQ(store.raw()->contains("lutSize"), c.lutSizeRemains);
    }
}

// Trace: lutSize 33 beside lutQuality 17 means the first open keeps 17 and leaves lutSize;
// choosing useResolve writes 0; the next open sees 0, moves 33 in as standard33 and removes
// lutSize.
TEST(CaptureSettings, ChoosingUseResolveLetsALeftOverLegacySizeMoveAtTheNextStart) {
    SettingsStore store;
    {
        const auto raw = store.raw();
        raw->setValue("lutSize", 33);
        raw->setValue("lutQuality", 17);
    }
    store.open()->setLutQuality(LutQualityOption::useResolve);
    EXPECT_EQ(store.open()->lutQuality(), LutQualityOption::standard33);
    EXPECT_FALSE(store.raw()->contains("lutSize"));
}

// formattedVersion is "V" followed by the number padded with zeros to at least three characters,
// the minus sign counting among them: -5 gives "V-05", 1000 and qint64 max are shown in full.
TEST(CaptureSettings, VersionNumber) {
    const std::vector<std::pair<qint64, QString>> formats = {
        {0, "V000"},  {1, "V001"},
        {42, "V042"}, {1000, "V1000"},
        {-5, "V-05"}, {std::numeric_limits<qint64>::max(), "V9223372036854775807"}};
    SettingsStore store;
    const auto s = store.open();
    for (const auto& [version, text] : formats) {
        s->setVersionNumber(version);
        EXPECT_EQ(s->formattedVersion(), text) << version;
    }

    // The loop left the version at qint64 max, so this increment checks that it saturates instead
    // of wrapping to min.
    s->incrementVersion();
    EXPECT_EQ(s->versionNumber(), std::numeric_limits<qint64>::max()) << "no overflow";
    s->setVersionNumber(41);
    s->incrementVersion();
    EXPECT_EQ(s->versionNumber(), 42);
    s->resetVersion();
    EXPECT_EQ(s->versionNumber(), 1);
}

// Four candidates, "app 0" to "app 3", under the store's folder; a folder or a symbolic link to
// one counts as existing, a link to nothing does not, and the earliest existing candidate is
// stored.
TEST(CaptureSettings, DetectResolveAppTakesTheFirstCandidateThatExists) {
    struct Case {
        const char* name;
        std::vector<int> folders; // candidates made as folders
        int link;                 // candidate made a symbolic link to an existing folder, or -1
        int dangling;             // candidate made a link to nothing, or -1
        int expected;             // candidate stored, or -1 for the earlier value kept
    };
    const std::vector<Case> cases = {
        {"only the last", {3}, -1, -1, 3},        {"first two", {0, 1}, -1, -1, 0},
        {"second and fourth", {1, 3}, -1, -1, 1}, {"a link to an application", {}, 2, -1, 2},
        {"a link to nothing", {3}, -1, 0, 3},     {"none", {}, -1, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SettingsStore store;
        const QDir root(store.dir().path());
        zv::PlatformPaths paths = zv::linuxPlatformPaths();
        paths.resolveAppCandidates.clear();
        for (int i = 0; i < 4; ++i)
            paths.resolveAppCandidates << root.filePath(QStringLiteral("app %1").arg(i));
        for (int i : c.folders) {
            ASSERT_TRUE(root.mkpath(paths.resolveAppCandidates[i]));
        }
        if (c.link >= 0) {
            ASSERT_TRUE(root.mkpath("elsewhere"));
            ASSERT_TRUE(
                QFile::link(root.filePath("elsewhere"), paths.resolveAppCandidates[c.link]));
        }
        if (c.dangling >= 0) {
            // A dangling link at candidate 0 beside a real folder at 3: the expected result is 3,
            // so a link whose target is missing is skipped.
            ASSERT_TRUE(QFile::link(root.filePath("gone"), paths.resolveAppCandidates[c.dangling]));
        }

        const auto s = store.open(paths);
        // A path set before detection, so the "none" case shows detection keeps the earlier value
        // instead of clearing it.
        s->setResolveAppPath("/stale");
        s->detectResolveApp();
        EXPECT_EQ(s->resolveAppPath(),
                  c.expected < 0 ? QString("/stale") : paths.resolveAppCandidates[c.expected]);
    }
}

// Until a custom export is remembered, its defaults read the main settings live, as the clamp
// change shows at once; afterwards they come from the remembered values, and later changes to the
// main settings, such as fast17 and precision 12, no longer reach them.
TEST(CaptureSettings, CustomExportDefaultsFollowTheMainSettingsUntilTheFirstCustomExport) {
    SettingsStore store;
    const auto s = store.open();
    s->setLutQuality(LutQualityOption::standard33);
    s->setDecimalPrecision(8);
    s->setExportDrx(true);
    EXPECT_EQ(s->customExportLutQualityDefault(), LutQualityOption::standard33);
    EXPECT_EQ(s->customExportDecimalPrecisionDefault(), 8);
    EXPECT_TRUE(s->customExportClampOutput01Default());
    EXPECT_TRUE(s->customExportDrxDefault());
    EXPECT_EQ(s->customExportOutputDirectoryDefault(), "");
    s->setClampOutput01(false);
    EXPECT_FALSE(s->customExportClampOutput01Default());

    s->rememberCustomExportOutputDirectory("/exports");
    // Quality, precision and clamp are remembered together, and the defaults then follow these
    // three values instead of the main ones.
    s->rememberCustomExportLutControls(LutQualityOption::high65, 6, true);
    s->rememberCustomExportDrxChoice(false);
    s->setLutQuality(LutQualityOption::fast17);
    s->setDecimalPrecision(12);

    EXPECT_EQ(s->customExportOutputDirectoryDefault(), "/exports");
    EXPECT_EQ(s->customExportLutQualityDefault(), LutQualityOption::high65);
    EXPECT_EQ(s->customExportDecimalPrecisionDefault(), 6);
    EXPECT_TRUE(s->customExportClampOutput01Default());
    EXPECT_FALSE(s->customExportDrxDefault());
    // The main settings stay what they were.
    EXPECT_EQ(s->outputDirectory(), "");
    EXPECT_FALSE(s->clampOutput01());
    EXPECT_TRUE(s->exportDrx());

    // A remembered size that is none of the options reads as useResolve.
    s->setLastCustomExportLutQualityRaw(48);
    EXPECT_EQ(s->customExportLutQualityDefault(), LutQualityOption::useResolve);
}

// Any non-empty path gives a file URL, even a single space, which is kept as it stands; only the
// empty string gives none.
TEST(CaptureSettings, OutputDirectoryURL) {
    SettingsStore store;
    const auto s = store.open();
    s->setOutputDirectory("/Volumes/Work/LUTs");
    EXPECT_EQ(s->outputDirectoryURL(), QUrl("file:///Volumes/Work/LUTs"));
    s->setOutputDirectory(" ");
    ASSERT_TRUE(s->outputDirectoryURL());
    EXPECT_EQ(s->outputDirectoryURL()->toLocalFile(), " ");
    s->setOutputDirectory("");
    EXPECT_FALSE(s->outputDirectoryURL());
}
