/*
 * Builds the tray panel's settings area: a naming column and a LUT column side by side, then the
 * overwrite hint, the filename preview and the destination row. Each control writes straight into
 * CaptureSettings when the user acts on it. Every settings change signal calls refresh(), which
 * rewrites all controls from the settings. Refresh does not feed back into the write handlers:
 * most of those hang on user-only signals (activated, clicked, textEdited), and pickers and
 * toggles are also set under a signal blocker. The folder button runs an open panel and stores the
 * folder that was chosen.
 */
#include "app/shell/MenuBarSettingsArea.h"

#include "app/capture/CaptureError.h"
#include "app/capture/CapturePlan.h"
#include "app/capture/CaptureSettings.h"
#include "app/shell/BoundedStepper.h"
#include "app/shell/PanelSettingsRules.h"
#include "app/shell/PanelStyle.h"
#include "app/windows/widgets/ElidingComboBox.h"
#include "app/windows/widgets/ElidingLabel.h"
#include "app/windows/widgets/OpenPanels.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace zv {

namespace {

// Minimum width of the LUT column; it can grow past this because it takes the layout's stretch.
constexpr int kColumnWidth = 220;

// Only the text takes the secondary colour: the check mark is drawn in the text role, and a
// greyed mark reads as a disabled toggle.
QCheckBox* toggle(const QString& text) {
    auto* box = new QCheckBox(text);
    QPalette palette = box->palette();
    palette.setColor(QPalette::WindowText, symbolColor(SymbolColor::secondary));
    box->setPalette(palette);
    return box;
}

QComboBox* picker(int width) {
    auto* box = new QComboBox;
    // A fixed width; widenToEntries may replace it with a wider one.
    box->setFixedWidth(width);
    return box;
}

// A picker at least this wide that shows its longest entry whole, at whatever font the desktop
// uses.
void widenToEntries(QComboBox* box, int width) {
    // The size hint is read with AdjustToContents and after the entries are added, so it covers
    // the widest entry; with a floor of 140, a hint of 170 gives 170 and a hint of 120 keeps 140.
    box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    box->setFixedWidth(std::max(width, box->sizeHint().width()));
}

void setChecked(QCheckBox* box, bool checked) {
    // The blocker keeps a programmatic change from emitting toggled or stateChanged to anyone
    // listening.
    const QSignalBlocker blocker(box);
    box->setChecked(checked);
}

void setText(QLineEdit* field, const QString& text) {
    // Only on a real change, so the cursor stays where the user types.
    if (field->text() != text)
        field->setText(text);
}

// findData returns -1 for a value that is not listed, which leaves the picker with no current
// entry.
void selectData(QComboBox* box, const QVariant& data) {
    const QSignalBlocker blocker(box);
    box->setCurrentIndex(box->findData(data));
}

} // namespace

MenuBarSettingsArea::MenuBarSettingsArea(CaptureSettings& settings, OpenPanels& panels,
                                         QString homeDirectory, QWidget* parent)
    : QWidget(parent), m_settings(settings), m_panels(panels), m_home(std::move(homeDirectory)) {
    // The columns stay top-aligned, so the shorter one is not stretched to the height of the
    // taller.
    auto* columns = new QHBoxLayout;
    columns->setSpacing(16);
    columns->setAlignment(Qt::AlignTop);
    // The naming column takes what its fields need; the LUT column takes the rest of the panel,
    // so its pickers show their entries whole.
    columns->addWidget(makeNamingColumn(), 0, Qt::AlignTop);
    auto* divider = new QFrame;
    divider->setFrameShape(QFrame::VLine);
    divider->setFrameShadow(QFrame::Sunken);
    columns->addWidget(divider);
    columns->addWidget(makeLutColumn(), 1, Qt::AlignTop);

    auto* lowerDivider = new QFrame;
    lowerDivider->setFrameShape(QFrame::HLine);
    lowerDivider->setFrameShadow(QFrame::Sunken);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addLayout(columns);
    // Left alignment gives the tinted hint box its own width instead of the whole row.
    layout->addWidget(makeHint(), 0, Qt::AlignLeft);
    layout->addWidget(lowerDivider);
    layout->addWidget(makePreview());
    layout->addWidget(makeDestination());

    connectSettings();
    refresh();
}

// Stores the new line edit through the reference, so the caller's member is set while the
// captioned box is returned for the layout.
QWidget* MenuBarSettingsArea::namingField(const QString& label, QLineEdit*& field) {
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    auto* caption = new QLabel(label);
    caption->setFont(panelStyle::smallCaptionFont());
    panelStyle::setTextColor(caption, SymbolColor::secondary);
    field = new QLineEdit;
    field->setFixedWidth(90);
    layout->addWidget(caption);
    layout->addWidget(field);
    return box;
}

QWidget* MenuBarSettingsArea::makeNamingColumn() {
    auto* column = new QWidget;
    // A fixed horizontal policy keeps the naming column at its size hint, leaving the spare width
    // to the LUT column.
    column->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(panelStyle::captionLabel(QStringLiteral("NAMING")));

    auto* presetRow = new QHBoxLayout;
    presetRow->addWidget(panelStyle::secondaryLabel(QStringLiteral("Preset:")));
    presetRow->addStretch();
    m_saveButton = panelStyle::symbolButton(QStringLiteral("square.and.arrow.down"),
                                            QStringLiteral("Save current values to preset"));
    presetRow->addWidget(m_saveButton);
    // A long preset name is shortened with "…", as the picker's list shortens it.
    m_presetPicker = new ElidingComboBox;
    m_presetPicker->setFixedWidth(120);
    presetRow->addWidget(m_presetPicker);
    layout->addLayout(presetRow);

    auto* firstRow = new QHBoxLayout;
    firstRow->setSpacing(8);
    firstRow->addWidget(namingField(QStringLiteral("Show"), m_showField));
    firstRow->addWidget(namingField(QStringLiteral("IDT"), m_idtField));
    firstRow->addStretch();
    layout->addLayout(firstRow);
    auto* secondRow = new QHBoxLayout;
    secondRow->setSpacing(8);
    secondRow->addWidget(namingField(QStringLiteral("ODT"), m_odtField));
    secondRow->addWidget(namingField(QStringLiteral("Note"), m_noteField));
    secondRow->addStretch();
    layout->addLayout(secondRow);

    auto* versionRow = new QHBoxLayout;
    versionRow->addWidget(panelStyle::secondaryLabel(QStringLiteral("Version:")));
    versionRow->addStretch();
    m_resetButton = panelStyle::symbolButton(QStringLiteral("arrow.counterclockwise"),
                                             QStringLiteral("Reset to V001"));
    versionRow->addWidget(m_resetButton);
    // Values show as V and three digits, so 7 shows as V007; the range comes from the panel rules.
    m_versionStepper = new BoundedStepper(kVersionStepperMinimum, kVersionStepperMaximum,
                                          [](int v) { return QString::asprintf("V%03d", v); });
    m_versionStepper->setFixedWidth(90);
    versionRow->addWidget(m_versionStepper);
    layout->addLayout(versionRow);

    m_autoIndex = toggle(QStringLiteral("Auto-Index"));
    layout->addWidget(m_autoIndex);

    // Saving hands the settings to updatePresetFromFields; whether the button takes clicks is
    // decided in refresh by canUpdatePreset.
    connect(m_saveButton, &QToolButton::clicked, this,
            [this] { updatePresetFromFields(m_settings); });
    connect(m_presetPicker, &QComboBox::activated, this, [this](int index) {
        // An entry whose data is a null QVariant stands for no preset and is passed on as nullopt;
        // every other entry carries a preset's id.
        const QVariant id = m_presetPicker->itemData(index);
        pickPreset(m_settings, id.isNull() ? std::nullopt : std::optional<QUuid>(id.toUuid()));
        refresh(); // the picker shows the stored selection, whatever was clicked
    });
    // textEdited fires only for the user's typing and not for setText, so a refresh does not write
    // the fields back into the settings.
    connect(m_showField, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_settings.setShowName(text); });
    connect(m_idtField, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_settings.setIdtName(text); });
    connect(m_odtField, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_settings.setOdtName(text); });
    connect(m_noteField, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_settings.setNoteName(text); });
    connect(m_resetButton, &QToolButton::clicked, this, [this] { m_settings.resetVersion(); });
    connect(m_versionStepper, &QSpinBox::valueChanged, this,
            [this](int value) { m_settings.setVersionNumber(value); });
    // clicked, unlike toggled, is not emitted by setChecked, so only a user's click writes the
    // setting.
    connect(m_autoIndex, &QCheckBox::clicked, this,
            [this](bool on) { m_settings.setAutoIncrementVersion(on); });
    return column;
}

QWidget* MenuBarSettingsArea::makeLutColumn() {
    auto* column = new QWidget;
    column->setMinimumWidth(kColumnWidth);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(panelStyle::captionLabel(QStringLiteral("LUT SETTINGS")));

    auto* sizeRow = new QHBoxLayout;
    sizeRow->addWidget(panelStyle::secondaryLabel(QStringLiteral("LUT Size:")));
    sizeRow->addStretch();
    m_lutSizePicker = picker(140);
    // Each entry carries the option's raw value as its data; refresh selects by that value and the
    // handler maps it back to an option.
    for (LutQualityOption option : kAllLutQualityOptions)
        m_lutSizePicker->addItem(lutQualityLabel(option), rawValue(option));
    widenToEntries(m_lutSizePicker, 140);
    sizeRow->addWidget(m_lutSizePicker);
    layout->addLayout(sizeRow);

    auto* precisionRow = new QHBoxLayout;
    precisionRow->addWidget(panelStyle::secondaryLabel(QStringLiteral("Precision:")));
    precisionRow->addStretch();
    m_precisionStepper = new BoundedStepper(kPrecisionStepperMinimum, kPrecisionStepperMaximum,
                                            [](int v) { return QString::number(v); });
    m_precisionStepper->setFixedWidth(80);
    precisionRow->addWidget(m_precisionStepper);
    layout->addLayout(precisionRow);

    m_clamp = toggle(QStringLiteral("Clamp 0..1"));
    layout->addWidget(m_clamp);
    m_drx = toggle(QStringLiteral("Export DRX Still"));
    layout->addWidget(m_drx);

    auto* graphRow = new QHBoxLayout;
    graphRow->addWidget(panelStyle::secondaryLabel(QStringLiteral("Node Graph:")));
    graphRow->addStretch();
    m_nodeGraphPicker = picker(140);
    for (NodeGraphType type : kAllNodeGraphTypes)
        m_nodeGraphPicker->addItem(nodeGraphTypeLabel(type), rawValue(type));
    widenToEntries(m_nodeGraphPicker, 140);
    graphRow->addWidget(m_nodeGraphPicker);
    layout->addLayout(graphRow);

    connect(m_lutSizePicker, &QComboBox::activated, this, [this](int index) {
        // A raw value that maps to no option is ignored and leaves the setting as it was; the
        // node-graph handler below does the same.
        const auto option = lutQualityOptionFromRaw(m_lutSizePicker->itemData(index).toInt());
        if (option)
            m_settings.setLutQuality(*option);
    });
    connect(m_precisionStepper, &QSpinBox::valueChanged, this,
            [this](int value) { m_settings.setDecimalPrecision(value); });
    connect(m_clamp, &QCheckBox::clicked, this,
            [this](bool on) { m_settings.setClampOutput01(on); });
    connect(m_drx, &QCheckBox::clicked, this, [this](bool on) { m_settings.setExportDrx(on); });
    connect(m_nodeGraphPicker, &QComboBox::activated, this, [this](int index) {
        const auto type = nodeGraphTypeFromRaw(m_nodeGraphPicker->itemData(index).toInt());
        if (type)
            m_settings.setNodeGraphType(*type);
    });
    return column;
}

QWidget* MenuBarSettingsArea::makeHint() {
    // Kept as a member so that refresh can show the hint only while auto-increment is off.
    m_hint = new QWidget;
    auto* row = new QHBoxLayout(m_hint);
    row->addWidget(panelStyle::symbolLabel(QStringLiteral("exclamationmark.triangle.fill"),
                                           SymbolColor::orange, 14));
    row->addWidget(panelStyle::captionLabel(
        QStringLiteral("Auto-increment is off. File may be overwritten."), SymbolColor::orange));
    panelStyle::tintBox(m_hint, SymbolColor::orange, 6);
    return m_hint;
}

QWidget* MenuBarSettingsArea::makePreview() {
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(panelStyle::captionLabel(QStringLiteral("OUTPUT FILENAME")));
    m_preview = new ElidingLabel;
    // The preview uses the system's fixed-width font, at the caption font's point size.
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPointSizeF(panelStyle::captionFont().pointSizeF());
    m_preview->setFont(mono);
    layout->addWidget(m_preview);
    // Starts hidden with no text; showPreview fills it and shows it only when the name has a
    // problem.
    m_previewProblem = panelStyle::captionLabel(QString(), SymbolColor::orange);
    m_previewProblem->setWordWrap(true);
    m_previewProblem->hide();
    layout->addWidget(m_previewProblem);
    return box;
}

QWidget* MenuBarSettingsArea::makeDestination() {
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(panelStyle::captionLabel(QStringLiteral("LUT DESTINATION")));
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    // The icon is left empty here; refresh sets its symbol and colour from whether the folder is
    // usable.
    m_destinationIcon = new QLabel;
    row->addWidget(m_destinationIcon);
    m_destination = new ElidingLabel;
    m_destination->setFont(panelStyle::captionFont());
    // The stretch factor of 1 gives the path label the row's spare width, leaving the icon and
    // button at their own sizes.
    row->addWidget(m_destination, 1);
    m_chooseButton = panelStyle::symbolButton(QStringLiteral("folder"),
                                              QStringLiteral("Choose LUT destination"));
    row->addWidget(m_chooseButton);
    layout->addLayout(row);
    m_destinationProblem = panelStyle::captionLabel(QString(), SymbolColor::orange);
    m_destinationProblem->setWordWrap(true);
    m_destinationProblem->hide();
    layout->addWidget(m_destinationProblem);
    connect(m_chooseButton, &QToolButton::clicked, this,
            &MenuBarSettingsArea::selectOutputDirectory);
    return box;
}

void MenuBarSettingsArea::connectSettings() {
    // Each change signal leads to a full refresh, so a change that emits several of them refreshes
    // once for each.
    const auto changes = {
        &CaptureSettings::selectedPresetIdChanged, &CaptureSettings::savedPresetsChanged,
        &CaptureSettings::showNameChanged,         &CaptureSettings::idtNameChanged,
        &CaptureSettings::odtNameChanged,          &CaptureSettings::noteNameChanged,
        &CaptureSettings::versionNumberChanged,    &CaptureSettings::autoIncrementVersionChanged,
        &CaptureSettings::lutQualityChanged,       &CaptureSettings::decimalPrecisionChanged,
        &CaptureSettings::clampOutput01Changed,    &CaptureSettings::exportDrxChanged,
        &CaptureSettings::nodeGraphTypeChanged,    &CaptureSettings::outputDirectoryChanged,
    };
    for (auto change : changes)
        connect(&m_settings, change, this, &MenuBarSettingsArea::refresh);
}

void MenuBarSettingsArea::refresh() {
    {
        // The blocker covers the whole rebuild, so clearing and refilling the picker sends no
        // index change to listeners; the write handler listens to activated, which these calls do
        // not emit.
        const QSignalBlocker blocker(m_presetPicker);
        m_presetPicker->clear();
        for (const PresetPickerEntry& entry : presetPickerEntries(m_settings.savedPresets()))
            m_presetPicker->addItem(entry.label, entry.id ? QVariant(*entry.id) : QVariant());
        // A selection that matches no stored preset shows as none picked.
        const std::optional<QUuid> selected = m_settings.selectedPresetId();
        // With no stored selection the first entry, index 0, is picked.
        m_presetPicker->setCurrentIndex(selected ? m_presetPicker->findData(*selected) : 0);
    }
    m_saveButton->setEnabled(canUpdatePreset(m_settings));
    setText(m_showField, m_settings.showName());
    setText(m_idtField, m_settings.idtName());
    setText(m_odtField, m_settings.odtName());
    setText(m_noteField, m_settings.noteName());
    m_versionStepper->showValue(m_settings.versionNumber());
    setChecked(m_autoIndex, m_settings.autoIncrementVersion());

    selectData(m_lutSizePicker, rawValue(m_settings.lutQuality()));
    m_precisionStepper->showValue(m_settings.decimalPrecision());
    setChecked(m_clamp, m_settings.clampOutput01());
    setChecked(m_drx, m_settings.exportDrx());
    selectData(m_nodeGraphPicker, rawValue(m_settings.nodeGraphType()));

    // The hint shows exactly when auto-increment is off.
    m_hint->setVisible(!m_settings.autoIncrementVersion());
    // The preview is recomputed from the settings on each refresh and then repainted.
    showPreview();
    m_preview->update();

    const QString folder = m_settings.outputDirectory();
    // A folder the capture would refuse is kept, and marked as a missing one is, in the capture's
    // words.
    const std::optional<CaptureError> refused = folderRefusal(CaptureFolder::lut, folder);
    // An empty folder counts as unusable even when folderRefusal returns nothing, so it gets the
    // orange warning symbol but no problem text, and that line stays hidden.
    const bool usable = !folder.isEmpty() && !refused;
    const SymbolColor color = usable ? SymbolColor::primary : SymbolColor::orange;
    panelStyle::setSymbol(m_destinationIcon,
                          usable ? QStringLiteral("folder.fill")
                                 : QStringLiteral("exclamationmark.triangle.fill"),
                          color, 16);
    // The shown text is built from the folder together with the home directory given at
    // construction.
    m_destination->setText(lutDestinationDisplay(folder, m_home));
    panelStyle::setTextColor(m_destination, color);
    m_destination->update();
    // The problem line shows the capture's own description of the refusal, and is hidden when
    // there is none.
    m_destinationProblem->setText(refused ? errorDescription(*refused) : QString());
    m_destinationProblem->setVisible(refused.has_value());
}

void MenuBarSettingsArea::showEvent(QShowEvent* event) {
    // The base handler runs first; the preview is then recomputed, so it is current each time the
    // area is shown, even when no change signal came since the last refresh.
    QWidget::showEvent(event);
    showPreview();
}

void MenuBarSettingsArea::showPreview() {
    m_preview->setText(outputFilenamePreview(m_settings));
    const std::optional<QString> problem = outputFilenameProblem(m_settings);
    // value_or gives empty text when there is no problem, and the label's visibility follows
    // has_value.
    m_previewProblem->setText(problem.value_or(QString()));
    m_previewProblem->setVisible(problem.has_value());
}

void MenuBarSettingsArea::selectOutputDirectory() {
    // The panel opens in the current output folder.
    OpenPanelRequest request;
    request.kind = OpenPanelRequest::Kind::folder;
    request.message = QStringLiteral("Select output directory for LUT files");
    request.prompt = QStringLiteral("Select");
    request.startDirectory = m_settings.outputDirectory();
    // m_runningPanel is true only for the length of the blocking run call, and is cleared once it
    // returns.
    m_runningPanel = true;
    const std::optional<QString> chosen = m_panels.run(request, window());
    m_runningPanel = false;
    // A cancelled panel returns nothing and leaves the setting unchanged.
    if (chosen)
        m_settings.setOutputDirectory(*chosen);
}

} // namespace zv
