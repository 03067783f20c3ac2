/*
 * Builds the LUT tab over the same settings store: size, precision override, clamping, title and
 * description, and DRX export with its folder. Each control shows the stored value and writes user
 * edits back, with a signal blocker wherever showing a value would otherwise echo it back. The
 * precision box and the DRX folder row depend on a switch, and are re-enabled from that switch's
 * change signal. The DRX folder goes through the shared capture-folder panel and warning.
 */
#include "app/windows/settings/LutTab.h"

#include "app/capture/CaptureSettings.h"
#include "app/windows/settings/CaptureFolderPanel.h"
#include "app/windows/settings/CaptureFolderWarning.h"
#include "app/windows/settings/SettingsBindings.h"
#include "app/windows/settings/SettingsChoices.h"
#include "app/windows/widgets/ReadOnlyPathField.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

namespace zv {

LutTab::LutTab(const WindowServices& services, QWidget* parent)
    : SettingsForm(parent), m_services(services) {
    CaptureSettings& settings = m_services.settings;

    QFormLayout* size = addSection(tr("LUT Size"));
    auto* quality = new QComboBox;
    quality->setObjectName(QStringLiteral("lutQuality"));
    quality->setToolTip(tr("Override the LUT size set in Resolve, or use Resolve's setting"));
    // The list follows kAllLutQualityOptions order, and the activated handler maps the row index
    // straight back through at(), so the two must stay in step.
    for (LutQualityOption option : kAllLutQualityOptions) {
        quality->addItem(lutQualityLabel(option), rawValue(option));
    }
    auto showQuality = [quality, &settings] {
        const QSignalBlocker blocker(quality);
        quality->setCurrentIndex(quality->findData(rawValue(settings.lutQuality())));
    };
    showQuality();
    connect(&settings, &CaptureSettings::lutQualityChanged, quality, showQuality);
    connect(quality, &QComboBox::activated, &settings, [&settings](int index) {
        settings.setLutQuality(kAllLutQualityOptions.at(static_cast<size_t>(index)));
    });
    size->addRow(tr("LUT Size:"), quality);

    QFormLayout* precisionSection = addSection(tr("Decimal Precision"));
    auto* custom = new QCheckBox(tr("Override precision"));
    custom->setObjectName(QStringLiteral("useCustomPrecision"));
    bindToggle(custom, settings, &CaptureSettings::useCustomPrecision,
               &CaptureSettings::setUseCustomPrecision,
               &CaptureSettings::useCustomPrecisionChanged);
    precisionSection->addRow(custom);
    auto* precision = new QSpinBox;
    precision->setObjectName(QStringLiteral("decimalPrecision"));
    // A stored value outside these limits is shown clamped by the spin box, and because signals
    // are blocked while it is shown, the clamped value is not written back.
    precision->setRange(kMinDecimalPrecision, kMaxDecimalPrecision);
    precision->setPrefix(tr("Precision: "));
    auto showPrecision = [precision, &settings] {
        const QSignalBlocker blocker(precision);
        // Value and enabled state are refreshed together. This one lambda serves both change
        // signals below, so turning the override off greys the box without losing its value.
        precision->setValue(static_cast<int>(settings.decimalPrecision()));
        precision->setEnabled(settings.useCustomPrecision());
    };
    showPrecision();
    connect(&settings, &CaptureSettings::decimalPrecisionChanged, precision, showPrecision);
    connect(&settings, &CaptureSettings::useCustomPrecisionChanged, precision, showPrecision);
    // valueChanged fires on each step and each accepted keystroke, so every intermediate value is
    // stored at once.
    connect(precision, &QSpinBox::valueChanged, &settings,
            [&settings](int value) { settings.setDecimalPrecision(value); });
    precisionSection->addRow(precision);

    QFormLayout* range = addSection(tr("Output Range"));
    auto* clamp = new QCheckBox(tr("Clamp output to 0..1"));
    clamp->setObjectName(QStringLiteral("clampOutput01"));
    clamp->setToolTip(tr("Clamp LUT output values to [0, 1] before writing the .cube file"));
    bindToggle(clamp, settings, &CaptureSettings::clampOutput01, &CaptureSettings::setClampOutput01,
               &CaptureSettings::clampOutput01Changed);
    range->addRow(clamp);

    QFormLayout* metadata = addSection(tr("Metadata"));
    auto* title = new QLineEdit;
    title->setObjectName(QStringLiteral("lutTitle"));
    title->setToolTip(tr("Optional title for the .cube file (leave empty to use Resolve setting)"));
    bindText(title, settings, &CaptureSettings::lutTitle, &CaptureSettings::setLutTitle,
             &CaptureSettings::lutTitleChanged);
    metadata->addRow(tr("LUT Title:"), title);
    auto* description = new QLineEdit;
    description->setObjectName(QStringLiteral("lutDescription"));
    description->setToolTip(tr("Supports wildcards: {show} {idt} {odt} {version} {note}"));
    bindText(description, settings, &CaptureSettings::lutDescription,
             &CaptureSettings::setLutDescription, &CaptureSettings::lutDescriptionChanged);
    metadata->addRow(tr("LUT Description:"), description);
    QLabel* wildcards =
        makeCaption(tr("Description wildcards: {show} {idt} {odt} {version} {note}"));
    // Switches the wildcard caption to the system's fixed-width font at the caption's own point
    // size, so the braces line up without changing the caption's size.
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPointSizeF(wildcards->font().pointSizeF());
    wildcards->setFont(mono);
    metadata->addRow(wildcards);

    QFormLayout* drx = addSection(tr("DRX Export"));
    auto* exportDrx = new QCheckBox(tr("Export grade as DRX"));
    exportDrx->setObjectName(QStringLiteral("exportDrx"));
    exportDrx->setToolTip(tr("Also grab a still and export it as .drx file"));
    bindToggle(exportDrx, settings, &CaptureSettings::exportDrx, &CaptureSettings::setExportDrx,
               &CaptureSettings::exportDrxChanged);
    drx->addRow(exportDrx);
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("drxRow"));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    auto* path = new ReadOnlyPathField;
    path->setObjectName(QStringLiteral("drxOutputDirectory"));
    path->bind(&settings, &CaptureSettings::drxOutputDirectory,
               &CaptureSettings::drxOutputDirectoryChanged);
    auto* browse = new QPushButton(tr("Browse..."));
    browse->setObjectName(QStringLiteral("selectDrxDirectory"));
    line->addWidget(path, 1);
    line->addWidget(browse);
    drx->addRow(tr("DRX Output:"), row);
    // The warning sits outside the row, so it is not greyed with it and keeps naming a refused
    // folder even while DRX export is off.
    auto* warning = new CaptureFolderWarning(settings, CaptureFolder::drx);
    warning->setObjectName(QStringLiteral("drxOutputDirectoryWarning"));
    drx->addRow(QString(), warning);
    // The row's title is disabled with it, so the whole row reads as off.
    QWidget* rowTitle = drx->labelForField(row);
    auto showRow = [row, rowTitle, &settings] {
        row->setEnabled(settings.exportDrx());
        rowTitle->setEnabled(settings.exportDrx());
    };
    // Runs once for the first state, then on each exportDrxChanged, with the row as the
    // connection's context.
    showRow();
    connect(&settings, &CaptureSettings::exportDrxChanged, row, showRow);
    // Browse lives inside the row, so it is clickable only while the row is enabled.
    connect(browse, &QPushButton::clicked, this, &LutTab::selectDrxDirectory);
    finish();
}

void LutTab::selectDrxDirectory() {
    // CaptureFolder::drx selects drxOutputDirectory for both the panel's start folder and the
    // stored choice.
    runCaptureFolderPanel(m_services, CaptureFolder::drx,
                          tr("Select output directory for DRX files"), this);
}

} // namespace zv
