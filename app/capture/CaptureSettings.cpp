/*
 * Keeps every capture setting in one QSettings store. Each getter reads its key through a
 * converter that accepts a typed value or its text form, and returns a fallback otherwise. Each
 * setter goes through write(), which stores the value only when the key is absent or the value
 * differs, syncs to the file at once, and has StorePeers emit the property's change signal on this
 * instance and on every other live instance over the same file. The constructor first backs up
 * stored presets that no longer decode, then moves the legacy LUT size into lutQuality. Typed
 * views, custom-export defaults and the filename and description builders all sit on top of the
 * raw getters.
 */
#include "app/capture/CaptureSettings.h"

#include "app/capture/CaptureService.h"
#include "common/CubePrecision.h"

#include <QFileInfo>
#include <QLatin1StringView>
#include <QLocale>
#include <QSettings>
#include <QVariant>
#include <limits>
#include <map>
#include <mutex>
#include <vector>

namespace zv {
namespace {

// One stored setting: its key and the value read while the key holds none.
template <typename T> struct Setting {
    // The key under which the value is stored; the fallback is returned both when the key is
    // absent and when its value cannot be converted to T.
    QLatin1StringView key;
    T fallback;
};

// Every key of the store, in one place. Keys equal the property names, except that raw values
// behind typed views drop their suffix and autoIncrementVersion keeps its historical key.
namespace key {
constexpr Setting<QStringView> haldNodeLabel{QLatin1StringView("haldNodeLabel"), u"HALD"};
// Has no Setting of its own because its default is not a constant: resolveAppPath() takes it from
// m_paths.defaultResolveAppPath at run time.
constexpr QLatin1StringView resolveAppPath("resolveAppPath"); // default: the platform table's
constexpr Setting<QStringView> outputDirectory{QLatin1StringView("outputDirectory"), u""};
// The key name differs from the property name, so renaming the key would make every existing store
// read as the fallback.
constexpr Setting<bool> autoIncrementVersion{QLatin1StringView("autoIncrementIndex"), true};
// A raw 0 is what migrateLegacyLutSize treats as "not chosen yet". lutQuality() maps any raw value
// that names no option to useResolve.
constexpr Setting<qint64> lutQuality{QLatin1StringView("lutQuality"), 0};
constexpr Setting<qint64> decimalPrecision{QLatin1StringView("decimalPrecision"), 10};
constexpr Setting<bool> useCustomPrecision{QLatin1StringView("useCustomPrecision"), false};
constexpr Setting<bool> clampOutput01{QLatin1StringView("clampOutput01"), true};
constexpr Setting<QStringView> lutTitle{QLatin1StringView("lutTitle"), u""};
constexpr Setting<QStringView> lutDescription{QLatin1StringView("lutDescription"), u""};
constexpr Setting<qint64> nodeGraphType{QLatin1StringView("nodeGraphType"), 4};
constexpr Setting<bool> exportDrx{QLatin1StringView("exportDrx"), false};
constexpr Setting<QStringView> drxOutputDirectory{QLatin1StringView("drxOutputDirectory"), u""};
constexpr Setting<QStringView> lastCustomExportDirectory{
    QLatin1StringView("lastCustomExportDirectory"), u""};
constexpr Setting<qint64> lastCustomExportLutQuality{
    QLatin1StringView("lastCustomExportLutQuality"), 0};
constexpr Setting<qint64> lastCustomExportDecimalPrecision{
    QLatin1StringView("lastCustomExportDecimalPrecision"), 10};
constexpr Setting<bool> lastCustomExportClampOutput01{
    QLatin1StringView("lastCustomExportClampOutput01"), true};
constexpr Setting<bool> hasLastCustomExportLutControls{
    QLatin1StringView("hasLastCustomExportLutControls"), false};
constexpr Setting<bool> lastCustomExportDrx{QLatin1StringView("lastCustomExportDrx"), false};
constexpr Setting<bool> hasLastCustomExportDrx{QLatin1StringView("hasLastCustomExportDrx"), false};
constexpr Setting<QStringView> showName{QLatin1StringView("showName"), u""};
constexpr Setting<QStringView> idtName{QLatin1StringView("idtName"), u""};
constexpr Setting<QStringView> odtName{QLatin1StringView("odtName"), u""};
constexpr Setting<QStringView> noteName{QLatin1StringView("noteName"), u""};
// Starts at 1, which formattedVersion renders as "V001".
constexpr Setting<qint64> versionNumber{QLatin1StringView("versionNumber"), 1};
constexpr Setting<QStringView> selectedPresetId{QLatin1StringView("selectedPresetId"), u""};
// Raw bytes with no Setting: savedPresetsData() reads it with asBytes and returns an empty array
// when the key is absent.
constexpr QLatin1StringView savedPresets("savedPresets"); // default: no bytes
constexpr Setting<bool> warnBeforeOverwrite{QLatin1StringView("warnBeforeOverwrite"), true};
constexpr Setting<bool> warnOnSpatialCorruption{QLatin1StringView("warnOnSpatialCorruption"), true};
constexpr Setting<bool> preflightScanEnabled{QLatin1StringView("preflightScanEnabled"), true};
constexpr Setting<bool> hasCompletedSetup{QLatin1StringView("hasCompletedSetup"), false};
constexpr Setting<bool> refreshLutListAfterCapture{QLatin1StringView("refreshLutListAfterCapture"),
                                                   false};
// Hidden: written only by hand or by tests.
constexpr Setting<qint64> consumptionTimeout{QLatin1StringView("consumptionTimeoutMilliseconds"),
                                             CaptureService::kConsumptionTimeout.count()};

// The LUT size of older versions, moved into lutQuality once.
constexpr QLatin1StringView legacyLutSize("lutSize");
// Where stored presets that no longer decode are kept: the first free of savedPresetsBackup,
// savedPresetsBackup2, savedPresetsBackup3, ...
constexpr QLatin1StringView savedPresetsBackup("savedPresetsBackup");
} // namespace key

// Stores that keep no types (an INI file) hand every value back as text, so each reader accepts
// its own type or its text form; anything else counts as no value.
std::optional<bool> asBool(const QVariant& v) {
    // Integer types count only 0 and 1, so a stored 2 reads as no value and the caller's fallback
    // is used. A negative Int turns into a huge unsigned value and is rejected too. Text is
    // trimmed and lowercased, so " TRUE " reads true, while "yes" reads as no value.
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool();
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        if (v.toULongLong() <= 1)
            return v.toULongLong() == 1;
        return std::nullopt;
    case QMetaType::QString: {
        const QString text = v.toString().trimmed().toLower();
        if (text == u"true" || text == u"1")
            return true;
        if (text == u"false" || text == u"0")
            return false;
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

// Doubles, bools and any other types fall to the default branch and give no value.
std::optional<qint64> asInteger(const QVariant& v) {
    bool ok = false;
    qint64 n = 0;
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
        n = v.toLongLong(&ok);
        break;
    case QMetaType::ULongLong:
        // A ULongLong above the qint64 maximum is rejected instead of wrapping to a negative
        // number.
        ok = v.toULongLong() <= quint64(std::numeric_limits<qint64>::max());
        n = v.toLongLong();
        break;
    case QMetaType::QString:
        // Parsed in base 10 only, so text such as "0x10" or "12abc" gives no value.
        n = v.toString().toLongLong(&ok, 10);
        break;
    default:
        break;
    }
    return ok ? std::optional(n) : std::nullopt;
}

// Only strings count. In a typed store, a number under a text key reads as the fallback.
std::optional<QString> asText(const QVariant& v) {
    if (v.typeId() == QMetaType::QString)
        return v.toString();
    return std::nullopt;
}

// Text stores hand the preset data back as a string, so it is turned into UTF-8 bytes before
// decoding.
std::optional<QByteArray> asBytes(const QVariant& v) {
    if (v.typeId() == QMetaType::QByteArray)
        return v.toByteArray();
    if (v.typeId() == QMetaType::QString)
        return v.toString().toUtf8();
    return std::nullopt;
}

bool read(const QSettings& store, const Setting<bool>& s) {
    return asBool(store.value(s.key)).value_or(s.fallback);
}

qint64 read(const QSettings& store, const Setting<qint64>& s) {
    return asInteger(store.value(s.key)).value_or(s.fallback);
}

// A precision the plug-in cannot write with (a hand-edited store) reads as the default, so a
// capture never asks for one.
qint64 readPrecision(const QSettings& store, const Setting<qint64>& s) {
    // The stored value is checked with isCubePrecision. A value that fails the check reads as the
    // fallback of 10, and no error is raised.
    const qint64 stored = read(store, s);
    return isCubePrecision(stored) ? stored : s.fallback;
}

QString read(const QSettings& store, const Setting<QStringView>& s) {
    return asText(store.value(s.key)).value_or(s.fallback.toString());
}

using Signal = void (CaptureSettings::*)();

// Every live instance by the file of its store. Settings objects of one process that share a
// file see each other's writes at once (Qt shares the file's cache), so a view connected to one
// instance must hear of a change written through another.
class StorePeers {
public:
    // Allocated on the heap and never destroyed, so instances that are still alive at process exit
    // (such as CaptureSettings::shared) can call remove or announce without touching an object
    // that static destruction has already torn down.
    static StorePeers& instance() {
        static StorePeers* const peers = new StorePeers();
        return *peers;
    }

    // Each constructor adds its instance exactly once, under the file name the store reports.
    void add(const QString& file, CaptureSettings* settings) {
        std::lock_guard lock(m_mutex);
        m_byFile[file].push_back(settings);
    }

    void remove(const QString& file, CaptureSettings* settings) {
        std::lock_guard lock(m_mutex);
        // Indexing creates an empty entry for an unknown file; the emptiness check below removes
        // it again, so closed files leave no keys behind.
        std::vector<CaptureSettings*>& peers = m_byFile[file];
        std::erase(peers, settings);
        if (peers.empty())
            m_byFile.erase(file);
    }

    // Emitted on the writer first, then on each other instance over the same file.
    void announce(const QString& file, CaptureSettings& writer, Signal changed) {
        // The list is copied under the lock and the signals are emitted outside it. A slot that
        // builds or destroys a CaptureSettings calls add or remove, and with the non-recursive
        // mutex still held that call would deadlock.
        std::vector<CaptureSettings*> others;
        {
            std::lock_guard lock(m_mutex);
            if (const auto found = m_byFile.find(file); found != m_byFile.end())
                others = found->second;
        }
        // The writer's own views hear first; the writer also appears in the copied list and is
        // skipped there.
        emit(writer.*changed)();
        for (CaptureSettings* other : others) {
            if (other != &writer)
                emit(other->*changed)();
        }
    }

private:
    std::mutex m_mutex;
    std::map<QString, std::vector<CaptureSettings*>> m_byFile;
};

// Writes when the key holds no value yet or a different one, and tells the views when what
// reads back changes. Every write reaches the store's file at once.
template <typename T>
void write(CaptureSettings& self, QSettings& store, QLatin1StringView key, const T& oldValue,
           const T& value, Signal changed) {
    // The write is skipped only when the key already exists with an equal value. An absent key is
    // written even when the new value equals the fallback: on an empty store, setVersionNumber(1)
    // stores 1 but emits nothing, since the value read back was already 1.
    if (store.contains(key) && oldValue == value)
        return;
    store.setValue(key, QVariant::fromValue(value));
    // The value reaches the file at once, so other processes and later instances read it without
    // waiting for Qt's deferred sync.
    store.sync();
    // The comparison uses the value as read, not as stored. With a stored precision of 99 (read as
    // 10), setting 10 rewrites the key but sends no signal.
    if (oldValue != value)
        StorePeers::instance().announce(store.fileName(), self, changed);
}

} // namespace

CaptureSettings::CaptureSettings(QObject* parent)
    : CaptureSettings(openUserStore(), platformPaths(), parent) {}

// The clock defaults to the current local time; setClock replaces it, and namingValue's {date} and
// {time} read it.
CaptureSettings::CaptureSettings(std::unique_ptr<QSettings> store, PlatformPaths paths,
                                 QObject* parent)
    : QObject(parent), m_store(std::move(store)), m_paths(std::move(paths)),
      m_clock([] { return QDateTime::currentDateTime(); }) {
    // Registered first, so the setters called during migration can already announce to the other
    // instances.
    StorePeers::instance().add(m_store->fileName(), this);
    // Before anything is written: every write rewrites the whole store, and the presets it cannot
    // read (a hand edit cut short) would go back in the form the store parsed them into.
    if (keepUndecodablePresets())
        m_store->sync();
    // Runs after the preset backup because its setter syncs and rewrites the whole store.
    migrateLegacyLutSize();
}

CaptureSettings::~CaptureSettings() {
    StorePeers::instance().remove(m_store->fileName(), this);
}

CaptureSettings& CaptureSettings::shared() {
    // Never destroyed: it may be used until the very end of the process, and every write has
    // already reached the store.
    static CaptureSettings* const instance = new CaptureSettings();
    return *instance;
}

std::unique_ptr<QSettings> CaptureSettings::openUserStore() {
    // Opens the platform's native per-user store under a fixed organisation and application name,
    // shared by every default-constructed instance.
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                       QStringLiteral("ZeloVantis"), QStringLiteral("ZeloVantis"));
}

void CaptureSettings::setClock(Clock clock) {
    m_clock = std::move(clock);
}

void CaptureSettings::migrateLegacyLutSize() {
    // Runs only while lutQuality reads 0 (absent, stored as 0 or unreadable), so a quality the
    // user has chosen is never replaced. Once a value is moved in, later starts return here.
    if (lutQualityRaw() != 0)
        return;
    const qint64 legacy = asInteger(m_store->value(key::legacyLutSize)).value_or(0);
    // A legacy value of 0 or below, or one that is missing or unreadable, leaves both keys
    // untouched. A stored 7, for example, becomes lutQualityRaw 7, and lutSize is then removed.
    if (legacy <= 0)
        return;
    // Moved unchanged: a size that is none of the options is kept and reads as useResolve.
    setLutQualityRaw(legacy);
    m_store->remove(key::legacyLutSize);
    m_store->sync();
}

// --- Stored settings ---

QString CaptureSettings::haldNodeLabel() const {
    return read(*m_store, key::haldNodeLabel);
}
void CaptureSettings::setHaldNodeLabel(const QString& value) {
    write(*this, *m_store, key::haldNodeLabel.key, haldNodeLabel(), value,
          &CaptureSettings::haldNodeLabelChanged);
}

QString CaptureSettings::resolveAppPath() const {
    // A non-text value here reads as the platform default, as an absent key does.
    return asText(m_store->value(key::resolveAppPath)).value_or(m_paths.defaultResolveAppPath);
}
void CaptureSettings::setResolveAppPath(const QString& value) {
    write(*this, *m_store, key::resolveAppPath, resolveAppPath(), value,
          &CaptureSettings::resolveAppPathChanged);
}

QString CaptureSettings::outputDirectory() const {
    return read(*m_store, key::outputDirectory);
}
void CaptureSettings::setOutputDirectory(const QString& value) {
    write(*this, *m_store, key::outputDirectory.key, outputDirectory(), value,
          &CaptureSettings::outputDirectoryChanged);
}

bool CaptureSettings::autoIncrementVersion() const {
    return read(*m_store, key::autoIncrementVersion);
}
void CaptureSettings::setAutoIncrementVersion(bool value) {
    write(*this, *m_store, key::autoIncrementVersion.key, autoIncrementVersion(), value,
          &CaptureSettings::autoIncrementVersionChanged);
}

qint64 CaptureSettings::lutQualityRaw() const {
    return read(*m_store, key::lutQuality);
}
void CaptureSettings::setLutQualityRaw(qint64 value) {
    write(*this, *m_store, key::lutQuality.key, lutQualityRaw(), value,
          &CaptureSettings::lutQualityChanged);
}

qint64 CaptureSettings::decimalPrecision() const {
    return readPrecision(*m_store, key::decimalPrecision);
}
void CaptureSettings::setDecimalPrecision(qint64 value) {
    write(*this, *m_store, key::decimalPrecision.key, decimalPrecision(), value,
          &CaptureSettings::decimalPrecisionChanged);
}

bool CaptureSettings::useCustomPrecision() const {
    return read(*m_store, key::useCustomPrecision);
}
void CaptureSettings::setUseCustomPrecision(bool value) {
    write(*this, *m_store, key::useCustomPrecision.key, useCustomPrecision(), value,
          &CaptureSettings::useCustomPrecisionChanged);
}

bool CaptureSettings::clampOutput01() const {
    return read(*m_store, key::clampOutput01);
}
void CaptureSettings::setClampOutput01(bool value) {
    write(*this, *m_store, key::clampOutput01.key, clampOutput01(), value,
          &CaptureSettings::clampOutput01Changed);
}

QString CaptureSettings::lutTitle() const {
    return read(*m_store, key::lutTitle);
}
void CaptureSettings::setLutTitle(const QString& value) {
    write(*this, *m_store, key::lutTitle.key, lutTitle(), value, &CaptureSettings::lutTitleChanged);
}

QString CaptureSettings::lutDescription() const {
    return read(*m_store, key::lutDescription);
}
void CaptureSettings::setLutDescription(const QString& value) {
    write(*this, *m_store, key::lutDescription.key, lutDescription(), value,
          &CaptureSettings::lutDescriptionChanged);
}

qint64 CaptureSettings::nodeGraphTypeRaw() const {
    return read(*m_store, key::nodeGraphType);
}
void CaptureSettings::setNodeGraphTypeRaw(qint64 value) {
    write(*this, *m_store, key::nodeGraphType.key, nodeGraphTypeRaw(), value,
          &CaptureSettings::nodeGraphTypeChanged);
}

bool CaptureSettings::exportDrx() const {
    return read(*m_store, key::exportDrx);
}
void CaptureSettings::setExportDrx(bool value) {
    write(*this, *m_store, key::exportDrx.key, exportDrx(), value,
          &CaptureSettings::exportDrxChanged);
}

QString CaptureSettings::drxOutputDirectory() const {
    return read(*m_store, key::drxOutputDirectory);
}
void CaptureSettings::setDrxOutputDirectory(const QString& value) {
    write(*this, *m_store, key::drxOutputDirectory.key, drxOutputDirectory(), value,
          &CaptureSettings::drxOutputDirectoryChanged);
}

QString CaptureSettings::lastCustomExportDirectory() const {
    return read(*m_store, key::lastCustomExportDirectory);
}
void CaptureSettings::setLastCustomExportDirectory(const QString& value) {
    write(*this, *m_store, key::lastCustomExportDirectory.key, lastCustomExportDirectory(), value,
          &CaptureSettings::lastCustomExportDirectoryChanged);
}

qint64 CaptureSettings::lastCustomExportLutQualityRaw() const {
    return read(*m_store, key::lastCustomExportLutQuality);
}
void CaptureSettings::setLastCustomExportLutQualityRaw(qint64 value) {
    write(*this, *m_store, key::lastCustomExportLutQuality.key, lastCustomExportLutQualityRaw(),
          value, &CaptureSettings::lastCustomExportLutQualityChanged);
}

qint64 CaptureSettings::lastCustomExportDecimalPrecision() const {
    return readPrecision(*m_store, key::lastCustomExportDecimalPrecision);
}
void CaptureSettings::setLastCustomExportDecimalPrecision(qint64 value) {
    write(*this, *m_store, key::lastCustomExportDecimalPrecision.key,
          lastCustomExportDecimalPrecision(), value,
          &CaptureSettings::lastCustomExportDecimalPrecisionChanged);
}

bool CaptureSettings::lastCustomExportClampOutput01() const {
    return read(*m_store, key::lastCustomExportClampOutput01);
}
void CaptureSettings::setLastCustomExportClampOutput01(bool value) {
    write(*this, *m_store, key::lastCustomExportClampOutput01.key, lastCustomExportClampOutput01(),
          value, &CaptureSettings::lastCustomExportClampOutput01Changed);
}

bool CaptureSettings::hasLastCustomExportLutControls() const {
    return read(*m_store, key::hasLastCustomExportLutControls);
}
void CaptureSettings::setHasLastCustomExportLutControls(bool value) {
    write(*this, *m_store, key::hasLastCustomExportLutControls.key,
          hasLastCustomExportLutControls(), value,
          &CaptureSettings::hasLastCustomExportLutControlsChanged);
}

bool CaptureSettings::lastCustomExportDrx() const {
    return read(*m_store, key::lastCustomExportDrx);
}
void CaptureSettings::setLastCustomExportDrx(bool value) {
    write(*this, *m_store, key::lastCustomExportDrx.key, lastCustomExportDrx(), value,
          &CaptureSettings::lastCustomExportDrxChanged);
}

bool CaptureSettings::hasLastCustomExportDrx() const {
    return read(*m_store, key::hasLastCustomExportDrx);
}
void CaptureSettings::setHasLastCustomExportDrx(bool value) {
    write(*this, *m_store, key::hasLastCustomExportDrx.key, hasLastCustomExportDrx(), value,
          &CaptureSettings::hasLastCustomExportDrxChanged);
}

QString CaptureSettings::showName() const {
    return read(*m_store, key::showName);
}
void CaptureSettings::setShowName(const QString& value) {
    write(*this, *m_store, key::showName.key, showName(), value, &CaptureSettings::showNameChanged);
}

QString CaptureSettings::idtName() const {
    return read(*m_store, key::idtName);
}
void CaptureSettings::setIdtName(const QString& value) {
    write(*this, *m_store, key::idtName.key, idtName(), value, &CaptureSettings::idtNameChanged);
}

QString CaptureSettings::odtName() const {
    return read(*m_store, key::odtName);
}
void CaptureSettings::setOdtName(const QString& value) {
    write(*this, *m_store, key::odtName.key, odtName(), value, &CaptureSettings::odtNameChanged);
}

QString CaptureSettings::noteName() const {
    return read(*m_store, key::noteName);
}
void CaptureSettings::setNoteName(const QString& value) {
    write(*this, *m_store, key::noteName.key, noteName(), value, &CaptureSettings::noteNameChanged);
}

qint64 CaptureSettings::versionNumber() const {
    return read(*m_store, key::versionNumber);
}
void CaptureSettings::setVersionNumber(qint64 value) {
    write(*this, *m_store, key::versionNumber.key, versionNumber(), value,
          &CaptureSettings::versionNumberChanged);
}

QString CaptureSettings::selectedPresetIdString() const {
    return read(*m_store, key::selectedPresetId);
}
void CaptureSettings::setSelectedPresetIdString(const QString& value) {
    write(*this, *m_store, key::selectedPresetId.key, selectedPresetIdString(), value,
          &CaptureSettings::selectedPresetIdChanged);
}

QByteArray CaptureSettings::savedPresetsData() const {
    return asBytes(m_store->value(key::savedPresets)).value_or(QByteArray());
}
void CaptureSettings::setSavedPresetsData(const QByteArray& value) {
    // Mirrors write(), but backs up undecodable stored presets before overwriting them, so a
    // hand-edited list is kept under a backup key instead of being lost.
    const QByteArray old = savedPresetsData();
    if (m_store->contains(key::savedPresets) && old == value)
        return;
    keepUndecodablePresets();
    m_store->setValue(key::savedPresets, value);
    m_store->sync();
    if (old != value)
        StorePeers::instance().announce(m_store->fileName(), *this,
                                        &CaptureSettings::savedPresetsChanged);
}

// Returns true only when it wrote a new backup; the constructor syncs only in that case. An absent
// key, empty bytes or bytes that decode all return false. A value that is neither text nor bytes
// is backed up as well.
bool CaptureSettings::keepUndecodablePresets() {
    const QVariant stored = m_store->value(key::savedPresets);
    if (!stored.isValid())
        return false;
    const std::optional<QByteArray> bytes = asBytes(stored);
    if (bytes && (bytes->isEmpty() || decodePresets(*bytes).ok()))
        return false;
    // Tries savedPresetsBackup, then savedPresetsBackup2, 3 and so on. With the first two holding
    // other data, the value goes to savedPresetsBackup3.
    for (int n = 1;; ++n) {
        const QString backupKey = n == 1 ? QString(key::savedPresetsBackup)
                                         : key::savedPresetsBackup + QString::number(n);
        const QVariant existing = m_store->value(backupKey);
        // A backup already holding the same value stops the search, so restarting with the same
        // broken data does not add a new backup each time.
        if (existing == stored)
            return false;
        if (!existing.isValid()) {
            // Not synced here; both callers sync right after.
            m_store->setValue(backupKey, stored);
            return true;
        }
    }
}

bool CaptureSettings::warnBeforeOverwrite() const {
    return read(*m_store, key::warnBeforeOverwrite);
}
void CaptureSettings::setWarnBeforeOverwrite(bool value) {
    write(*this, *m_store, key::warnBeforeOverwrite.key, warnBeforeOverwrite(), value,
          &CaptureSettings::warnBeforeOverwriteChanged);
}

bool CaptureSettings::warnOnSpatialCorruption() const {
    return read(*m_store, key::warnOnSpatialCorruption);
}
void CaptureSettings::setWarnOnSpatialCorruption(bool value) {
    write(*this, *m_store, key::warnOnSpatialCorruption.key, warnOnSpatialCorruption(), value,
          &CaptureSettings::warnOnSpatialCorruptionChanged);
}

bool CaptureSettings::preflightScanEnabled() const {
    return read(*m_store, key::preflightScanEnabled);
}
void CaptureSettings::setPreflightScanEnabled(bool value) {
    write(*this, *m_store, key::preflightScanEnabled.key, preflightScanEnabled(), value,
          &CaptureSettings::preflightScanEnabledChanged);
}

bool CaptureSettings::hasCompletedSetup() const {
    return read(*m_store, key::hasCompletedSetup);
}
void CaptureSettings::setHasCompletedSetup(bool value) {
    write(*this, *m_store, key::hasCompletedSetup.key, hasCompletedSetup(), value,
          &CaptureSettings::hasCompletedSetupChanged);
}

bool CaptureSettings::refreshLutListAfterCapture() const {
    return read(*m_store, key::refreshLutListAfterCapture);
}
void CaptureSettings::setRefreshLutListAfterCapture(bool value) {
    write(*this, *m_store, key::refreshLutListAfterCapture.key, refreshLutListAfterCapture(), value,
          &CaptureSettings::refreshLutListAfterCaptureChanged);
}

std::chrono::milliseconds CaptureSettings::consumptionTimeout() const {
    // Never shorter than the application's own wait; never so long that a capture whose request
    // is never taken seems to hang.
    constexpr qint64 longest = std::chrono::milliseconds(std::chrono::minutes(10)).count();
    const qint64 stored = read(*m_store, key::consumptionTimeout);
    const qint64 fallback = key::consumptionTimeout.fallback;
    // Out-of-range values are not clamped to the nearest bound; they fall back. A stored 700000 ms
    // is above ten minutes (600000 ms), so it reads as kConsumptionTimeout, as does anything
    // shorter than that.
    return std::chrono::milliseconds(stored >= fallback && stored <= longest ? stored : fallback);
}

// --- Typed views ---

LutQualityOption CaptureSettings::lutQuality() const {
    // Raw values that name no option, including the 0 default, read as useResolve.
    return lutQualityOptionFromRaw(lutQualityRaw()).value_or(LutQualityOption::useResolve);
}
void CaptureSettings::setLutQuality(LutQualityOption value) {
    setLutQualityRaw(rawValue(value));
}

NodeGraphType CaptureSettings::nodeGraphType() const {
    // An unknown raw graph type reads as timeline.
    return nodeGraphTypeFromRaw(nodeGraphTypeRaw()).value_or(NodeGraphType::timeline);
}
void CaptureSettings::setNodeGraphType(NodeGraphType value) {
    setNodeGraphTypeRaw(rawValue(value));
}

std::optional<QUuid> CaptureSettings::selectedPresetId() const {
    return parseUuid(selectedPresetIdString());
}
void CaptureSettings::setSelectedPresetId(const std::optional<QUuid>& value) {
    // Clearing the selection stores an empty string rather than removing the key.
    setSelectedPresetIdString(value ? canonicalUuidText(*value) : QString());
}

QList<NamingPreset> CaptureSettings::savedPresets() const {
    const QByteArray data = savedPresetsData();
    // Empty or undecodable data gives a list holding only the default preset. The stored bytes are
    // left as they are, and the backup logic keeps them.
    if (!data.isEmpty()) {
        PresetsDecodeResult decoded = decodePresets(data);
        if (decoded.ok())
            return decoded.presets;
    }
    return {NamingPreset::defaultPreset()};
}
void CaptureSettings::setSavedPresets(const QList<NamingPreset>& presets) {
    setSavedPresetsData(encodePresets(presets, PresetJsonLayout::compact));
}

// --- Derived values ---

QString CaptureSettings::formattedVersion() const {
    // Zero-padded to at least three digits: 7 gives "V007" and 1234 gives "V1234".
    return QString::asprintf("V%03lld", static_cast<long long>(versionNumber()));
}

std::optional<QUrl> CaptureSettings::outputDirectoryURL() const {
    const QString folder = outputDirectory();
    // An empty folder gives no URL rather than a URL for a relative or current directory.
    if (folder.isEmpty())
        return std::nullopt;
    return QUrl::fromLocalFile(folder);
}

QString CaptureSettings::resolveScriptLibPath() const {
    // Plain concatenation with no separator added, so the platform suffix must carry its own
    // leading separator.
    return resolveAppPath() + m_paths.scriptLibrarySuffix;
}

QString CaptureSettings::customExportOutputDirectoryDefault() const {
    return lastCustomExportDirectory();
}

LutQualityOption CaptureSettings::customExportLutQualityDefault() const {
    // Until rememberCustomExportLutControls has run once, the custom export starts from the main
    // LUT settings; after that, from the last custom choices.
    const qint64 raw =
        hasLastCustomExportLutControls() ? lastCustomExportLutQualityRaw() : lutQualityRaw();
    return lutQualityOptionFromRaw(raw).value_or(LutQualityOption::useResolve);
}

qint64 CaptureSettings::customExportDecimalPrecisionDefault() const {
    return hasLastCustomExportLutControls() ? lastCustomExportDecimalPrecision()
                                            : decimalPrecision();
}

bool CaptureSettings::customExportClampOutput01Default() const {
    return hasLastCustomExportLutControls() ? lastCustomExportClampOutput01() : clampOutput01();
}

bool CaptureSettings::customExportDrxDefault() const {
    // Follows the same rule as the LUT controls, using its own flag, which only
    // rememberCustomExportDrxChoice sets.
    return hasLastCustomExportDrx() ? lastCustomExportDrx() : exportDrx();
}

// --- Operations ---

void CaptureSettings::incrementVersion() {
    const qint64 version = versionNumber();
    // Stops at the qint64 maximum instead of overflowing to a negative version.
    if (version < std::numeric_limits<qint64>::max())
        setVersionNumber(version + 1);
}

void CaptureSettings::resetVersion() {
    setVersionNumber(1);
}

void CaptureSettings::detectResolveApp() {
    // The first candidate that exists wins, so the table's order sets the priority. If none
    // exists, the stored path is left as it is.
    for (const QString& candidate : m_paths.resolveAppCandidates) {
        // Follows symbolic links: a link counts when its destination exists.
        if (QFileInfo::exists(candidate)) {
            setResolveAppPath(candidate);
            return;
        }
    }
}

void CaptureSettings::rememberCustomExportOutputDirectory(const QString& folder) {
    setLastCustomExportDirectory(folder);
}

void CaptureSettings::rememberCustomExportLutControls(LutQualityOption lutQuality,
                                                      qint64 decimalPrecision, bool clampOutput01) {
    // The flag is set last, so the defaults switch to the remembered values only after all three
    // are stored. Each setter syncs and signals on its own.
    setLastCustomExportLutQualityRaw(rawValue(lutQuality));
    setLastCustomExportDecimalPrecision(decimalPrecision);
    setLastCustomExportClampOutput01(clampOutput01);
    setHasLastCustomExportLutControls(true);
}

void CaptureSettings::rememberCustomExportDrxChoice(bool exportDrx) {
    setLastCustomExportDrx(exportDrx);
    setHasLastCustomExportDrx(true);
}

void CaptureSettings::applyPreset(const NamingPreset& preset) {
    // Empty preset fields keep the current naming values instead of clearing them; the preset's ID
    // is always selected.
    if (!preset.show.isEmpty())
        setShowName(preset.show);
    if (!preset.idt.isEmpty())
        setIdtName(preset.idt);
    if (!preset.odt.isEmpty())
        setOdtName(preset.odt);
    if (!preset.note.isEmpty())
        setNoteName(preset.note);
    setSelectedPresetId(preset.id);
}

QString CaptureSettings::namingValue(NamingSource source) const {
    // Fixed digits and the Gregorian calendar, whatever the user's locale: this is a file name.
    const QLocale c = QLocale::c();
    // templateText has no value and yields an empty string. version and index both yield the
    // formatted version.
    switch (source) {
    case NamingSource::templateText:
        break;
    case NamingSource::show:
        return showName();
    case NamingSource::idt:
        return idtName();
    case NamingSource::odt:
        return odtName();
    case NamingSource::note:
        return noteName();
    case NamingSource::version:
    case NamingSource::index:
        return formattedVersion();
    case NamingSource::date:
        // Date and time each call the clock separately, so a template using both may straddle a
        // second boundary.
        return c.toString(m_clock(), QStringLiteral("yyyy-MM-dd"));
    case NamingSource::time:
        return c.toString(m_clock(), QStringLiteral("HH-mm-ss"));
    }
    return {};
}

FilledTemplate CaptureSettings::fillTokens(const QString& text, bool descriptionOnly) const {
    FilledTemplate filled(text);
    // Tokens are replaced in kNamingTokens order. For descriptions, tokens not marked
    // fillsDescription are left as literal text.
    for (const NamingToken& token : kNamingTokens) {
        if (descriptionOnly && !token.fillsDescription)
            continue;
        // Each value is read when its step runs: "{date}" and "{time}" take the clock then.
        filled.replace(token.text, namingValue(token.source), token.source);
    }
    return filled;
}

QString CaptureSettings::selectedTemplate() const {
    // A selection that is missing, or that names no saved preset, falls back to the default
    // preset's template.
    if (const std::optional<QUuid> selected = selectedPresetId()) {
        for (const NamingPreset& preset : savedPresets()) {
            if (preset.id == *selected)
                return preset.templateText;
        }
    }
    return NamingPreset::defaultPreset().templateText;
}

FilledTemplate CaptureSettings::filledFilename() const {
    FilledTemplate filled = fillTokens(selectedTemplate(), false);
    // Only the filename is tidied for file-system use; generateDescription keeps the text as
    // filled.
    filled.tidyAsFileName();
    return filled;
}

QString CaptureSettings::generateFilename() const {
    return filledFilename().text();
}

QString CaptureSettings::generateDescription() const {
    return fillTokens(lutDescription(), true).text();
}

} // namespace zv
