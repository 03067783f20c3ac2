#pragma once

#include "app/capture/FilledTemplate.h"
#include "app/capture/LutQualityOption.h"
#include "app/capture/NamingPreset.h"
#include "app/capture/NodeGraphType.h"
#include "app/platform/PlatformPaths.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QUuid>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QSettings;

// Every option of the application that outlives a run, read from the settings store on every
// access and written to it at once. This is the only class that names a settings key.
//
// Values keep their types through any store: a stored false is a value, not a missing one, and
// a value of the wrong type reads as the setting's default. Each setter writes only on change
// and then emits the setting's signal, on this instance and on every other one over the same
// store, so a view hears of a change whichever instance wrote it; a setting held as a raw value
// behind a typed view shares the view's signal.
namespace zv {

class CaptureSettings : public QObject {
    Q_OBJECT

public:
    using Clock = std::function<QDateTime()>;

    // The user's own store and this platform's paths.
    explicit CaptureSettings(QObject* parent = nullptr);
    // The given store and paths; tests use an INI file of their own and a temporary tree.
    CaptureSettings(std::unique_ptr<QSettings> store, PlatformPaths paths,
                    QObject* parent = nullptr);
    ~CaptureSettings() override;

    // The instance the whole application shares, over the user's store; made on first use.
    static CaptureSettings& shared();
    // The user's store: native format, user scope.
    static std::unique_ptr<QSettings> openUserStore();

    // The moment "{date}" and "{time}" stand for; the system clock unless a test sets another.
    void setClock(Clock clock);

    // --- Stored settings ---

    QString haldNodeLabel() const;
    void setHaldNodeLabel(const QString& value);
    QString resolveAppPath() const;
    void setResolveAppPath(const QString& value);
    QString outputDirectory() const;
    void setOutputDirectory(const QString& value);
    bool autoIncrementVersion() const;
    void setAutoIncrementVersion(bool value);
    qint64 lutQualityRaw() const;
    void setLutQualityRaw(qint64 value);
    // 1 to 16; a stored value outside that range reads as the default.
    qint64 decimalPrecision() const;
    void setDecimalPrecision(qint64 value);
    bool useCustomPrecision() const;
    void setUseCustomPrecision(bool value);
    bool clampOutput01() const;
    void setClampOutput01(bool value);
    QString lutTitle() const;
    void setLutTitle(const QString& value);
    QString lutDescription() const;
    void setLutDescription(const QString& value);
    qint64 nodeGraphTypeRaw() const;
    void setNodeGraphTypeRaw(qint64 value);
    bool exportDrx() const;
    void setExportDrx(bool value);
    QString drxOutputDirectory() const;
    void setDrxOutputDirectory(const QString& value);
    QString lastCustomExportDirectory() const;
    void setLastCustomExportDirectory(const QString& value);
    qint64 lastCustomExportLutQualityRaw() const;
    void setLastCustomExportLutQualityRaw(qint64 value);
    qint64 lastCustomExportDecimalPrecision() const;
    void setLastCustomExportDecimalPrecision(qint64 value);
    bool lastCustomExportClampOutput01() const;
    void setLastCustomExportClampOutput01(bool value);
    bool hasLastCustomExportLutControls() const;
    void setHasLastCustomExportLutControls(bool value);
    bool lastCustomExportDrx() const;
    void setLastCustomExportDrx(bool value);
    bool hasLastCustomExportDrx() const;
    void setHasLastCustomExportDrx(bool value);
    QString showName() const;
    void setShowName(const QString& value);
    QString idtName() const;
    void setIdtName(const QString& value);
    QString odtName() const;
    void setOdtName(const QString& value);
    QString noteName() const;
    void setNoteName(const QString& value);
    qint64 versionNumber() const;
    void setVersionNumber(qint64 value);
    QString selectedPresetIdString() const;
    void setSelectedPresetIdString(const QString& value);
    QByteArray savedPresetsData() const;
    // Stored bytes that do not decode as presets are never dropped: before anything replaces
    // them they are kept under a backup key of their own.
    void setSavedPresetsData(const QByteArray& value);
    bool warnBeforeOverwrite() const;
    void setWarnBeforeOverwrite(bool value);
    bool warnOnSpatialCorruption() const;
    void setWarnOnSpatialCorruption(bool value);
    bool preflightScanEnabled() const;
    void setPreflightScanEnabled(bool value);
    bool hasCompletedSetup() const;
    void setHasCompletedSetup(bool value);
    bool refreshLutListAfterCapture() const;
    void setRefreshLutListAfterCapture(bool value);
    // How long a capture waits for the plug-in to take its request: CaptureService's own 5 s
    // unless the store holds a whole number of milliseconds from that to 10 minutes. No window
    // shows it: it is for a machine too busy to render within 5 s, such as a test run beside
    // other work.
    std::chrono::milliseconds consumptionTimeout() const;

    // --- Typed views over raw settings ---

    // useResolve for a stored size that is none of the options.
    LutQualityOption lutQuality() const;
    void setLutQuality(LutQualityOption value);
    // timeline for a stored number that names no graph.
    NodeGraphType nodeGraphType() const;
    void setNodeGraphType(NodeGraphType value);
    // None when the stored text is empty or not a UUID; none is stored as "".
    std::optional<QUuid> selectedPresetId() const;
    void setSelectedPresetId(const std::optional<QUuid>& value);
    // The stored list as it decodes; the default preset alone when nothing is stored or the
    // bytes do not decode (the bytes then stay as they are).
    QList<NamingPreset> savedPresets() const;
    void setSavedPresets(const QList<NamingPreset>& presets);

    // --- Derived values ---

    // "V" and the version, zero-padded to three characters: V001, V042, V1000, V-05.
    QString formattedVersion() const;
    // The folder as a file URL, unchanged; none while no folder is set.
    std::optional<QUrl> outputDirectoryURL() const;
    // The scripting library inside the colour application.
    QString resolveScriptLibPath() const;
    // What the custom-export window starts with: the choices of the last custom export once
    // there was one, the main settings before that.
    QString customExportOutputDirectoryDefault() const;
    LutQualityOption customExportLutQualityDefault() const;
    qint64 customExportDecimalPrecisionDefault() const;
    bool customExportClampOutput01Default() const;
    bool customExportDrxDefault() const;

    // --- Operations ---

    // Adds 1; a version already at the largest integer stays there.
    void incrementVersion();
    void resetVersion();
    // Stores the first candidate application that exists; changes nothing when none does.
    void detectResolveApp();
    void rememberCustomExportOutputDirectory(const QString& folder);
    void rememberCustomExportLutControls(LutQualityOption lutQuality, qint64 decimalPrecision,
                                         bool clampOutput01);
    void rememberCustomExportDrxChoice(bool exportDrx);
    // Copies the preset's non-empty values into the naming fields and selects it.
    void applyPreset(const NamingPreset& preset);
    // The selected preset's template; the default preset's without a selection or when no stored
    // preset has the selected id.
    QString selectedTemplate() const;
    // The next capture's file name, without extension, from the selected preset's template.
    QString generateFilename() const;
    // The same name with the source of each of its characters.
    FilledTemplate filledFilename() const;
    // lutDescription with its naming and version tokens filled.
    QString generateDescription() const;

signals:
    void haldNodeLabelChanged();
    void resolveAppPathChanged();
    void outputDirectoryChanged();
    void autoIncrementVersionChanged();
    void lutQualityChanged();
    void decimalPrecisionChanged();
    void useCustomPrecisionChanged();
    void clampOutput01Changed();
    void lutTitleChanged();
    void lutDescriptionChanged();
    void nodeGraphTypeChanged();
    void exportDrxChanged();
    void drxOutputDirectoryChanged();
    void lastCustomExportDirectoryChanged();
    void lastCustomExportLutQualityChanged();
    void lastCustomExportDecimalPrecisionChanged();
    void lastCustomExportClampOutput01Changed();
    void hasLastCustomExportLutControlsChanged();
    void lastCustomExportDrxChanged();
    void hasLastCustomExportDrxChanged();
    void showNameChanged();
    void idtNameChanged();
    void odtNameChanged();
    void noteNameChanged();
    void versionNumberChanged();
    void selectedPresetIdChanged();
    void savedPresetsChanged();
    void warnBeforeOverwriteChanged();
    void warnOnSpatialCorruptionChanged();
    void preflightScanEnabledChanged();
    void hasCompletedSetupChanged();
    void refreshLutListAfterCaptureChanged();

private:
    void migrateLegacyLutSize();
    // The text with the naming tokens filled in their order: every token, or with descriptionOnly
    // those that fill a description.
    FilledTemplate fillTokens(const QString& text, bool descriptionOnly) const;
    QString namingValue(NamingSource source) const;
    // Copies stored presets that do not decode to the first free backup key; true when it did.
    bool keepUndecodablePresets();

    std::unique_ptr<QSettings> m_store;
    PlatformPaths m_paths;
    Clock m_clock;
};

} // namespace zv
