/*
 * Builds the General tab by binding each control to one CaptureSettings property. The store
 * decides what is shown: user edits go back through its setters, and outside changes come in
 * through its change signals. Path rows are read-only fields changed only through Browse and
 * Detect, which use the open-panel service in the held WindowServices. The LUT folder also gets a
 * warning line that follows its validity, and finish() closes the form once every section is in.
 */
#include "app/windows/settings/GeneralTab.h"

#include "app/capture/CaptureSettings.h"
#include "app/platform/PlatformWords.h"
#include "app/windows/settings/CaptureFolderPanel.h"
#include "app/windows/settings/CaptureFolderWarning.h"
#include "app/windows/settings/SettingsBindings.h"
#include "app/windows/settings/SettingsChoices.h"
#include "app/windows/widgets/OpenPanels.h"
#include "app/windows/widgets/ReadOnlyPathField.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>

namespace zv {

namespace {

// Adds a checkbox as a full-width row and returns it, so the caller can pass it straight to
// bindToggle; an empty help text leaves it without a tooltip.
QCheckBox* addToggle(QFormLayout* section, const char* name, const QString& text,
                     const QString& help) {
    auto* toggle = new QCheckBox(text);
    toggle->setObjectName(QLatin1StringView(name));
    toggle->setToolTip(help);
    section->addRow(toggle);
    return toggle;
}

QPushButton* makeButton(const char* name, const QString& text) {
    auto* button = new QPushButton(text);
    button->setObjectName(QLatin1StringView(name));
    return button;
}

} // namespace

GeneralTab::GeneralTab(const WindowServices& services, QWidget* parent)
    : SettingsForm(parent), m_services(services) {
    CaptureSettings& settings = m_services.settings;

    QFormLayout* resolve = addSection(tr("DaVinci Resolve"));
    {
        auto* row = new QWidget;
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        auto* path = new ReadOnlyPathField;
        path->setObjectName(QStringLiteral("resolveAppPath"));
        path->bind(&settings, &CaptureSettings::resolveAppPath,
                   &CaptureSettings::resolveAppPathChanged);
        auto* browse = makeButton("selectResolveApp", tr("Browse..."));
        auto* detect = makeButton("detectResolveApp", tr("Detect"));
        // The path field takes the spare width, and the buttons keep their natural size.
        line->addWidget(path, 1);
        line->addWidget(browse);
        line->addWidget(detect);
        resolve->addRow(tr("Resolve App:"), row);
        connect(browse, &QPushButton::clicked, this, &GeneralTab::selectResolveApp);
        // Detect leaves the work to the settings store; the field is bound to
        // resolveAppPathChanged, so it shows whatever the store then holds.
        connect(detect, &QPushButton::clicked, this, [&settings] { settings.detectResolveApp(); });
    }
    auto* label = new QLineEdit;
    label->setObjectName(QStringLiteral("haldNodeLabel"));
    label->setToolTip(tr("The label of the HALD Generator node in Resolve. Only needed for "
                         "Resolve versions older than 20."));
    bindText(label, settings, &CaptureSettings::haldNodeLabel, &CaptureSettings::setHaldNodeLabel,
             &CaptureSettings::haldNodeLabelChanged);
    resolve->addRow(tr("HALD Node Label:"), label);
    resolve->addRow(makeCaption(tr("Resolve 20+ finds the node automatically. The label is only "
                                   "used as fallback for older versions.")));
    auto* graph = new QComboBox;
    graph->setObjectName(QStringLiteral("nodeGraphType"));
    graph->setToolTip(tr("Which node graph contains your HALD node"));
    // Items go in kAllNodeGraphTypes order, with each type's raw value as data; the activated
    // handler below relies on that order to turn a row index back into a type.
    for (NodeGraphType type : kAllNodeGraphTypes) {
        graph->addItem(nodeGraphTypeLabel(type), rawValue(type));
    }
    auto showGraph = [graph, &settings] {
        const QSignalBlocker blocker(graph);
        // The stored type is found by its raw value, not its position; a value with no item gives
        // index -1 and so no selection. The blocker silences the combo's signals while the stored
        // value is shown.
        graph->setCurrentIndex(graph->findData(rawValue(settings.nodeGraphType())));
    };
    showGraph();
    connect(&settings, &CaptureSettings::nodeGraphTypeChanged, graph, showGraph);
    // activated fires only for a choice the user makes, never for setCurrentIndex, so showing a
    // stored value never writes it back; at() throws for an index past the array's end.
    connect(graph, &QComboBox::activated, &settings, [&settings](int index) {
        settings.setNodeGraphType(kAllNodeGraphTypes.at(static_cast<size_t>(index)));
    });
    resolve->addRow(tr("Node Graph:"), graph);

    QFormLayout* output = addSection(tr("Output"));
    {
        auto* row = new QWidget;
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        auto* path = new ReadOnlyPathField;
        path->setObjectName(QStringLiteral("outputDirectory"));
        path->bind(&settings, &CaptureSettings::outputDirectory,
                   &CaptureSettings::outputDirectoryChanged);
        auto* browse = makeButton("selectOutputDirectory", tr("Browse..."));
        line->addWidget(path, 1);
        line->addWidget(browse);
        output->addRow(tr("Output Directory:"), row);
        connect(browse, &QPushButton::clicked, this, &GeneralTab::selectOutputDirectory);
        // Placed in the field column under the path; the warning follows outputDirectory by
        // itself.
        auto* warning = new CaptureFolderWarning(settings, CaptureFolder::lut);
        warning->setObjectName(QStringLiteral("outputDirectoryWarning"));
        output->addRow(QString(), warning);
    }
    output->addRow(makeCaption(tr("Filename templates are configured in the Presets tab.")));
    // Every switch on this tab is handed to bindToggle with the same triple: the setting's getter,
    // its setter and its change signal.
    bindToggle(
        addToggle(output, "refreshLutListAfterCapture", tr("Refresh LUT list after capture"),
                  tr("Automatically update Resolve's LUT dropdown menus after saving a LUT")),
        settings, &CaptureSettings::refreshLutListAfterCapture,
        &CaptureSettings::setRefreshLutListAfterCapture,
        &CaptureSettings::refreshLutListAfterCaptureChanged);

    QFormLayout* indexing = addSection(tr("Indexing"));
    bindToggle(addToggle(indexing, "autoIncrementVersion", tr("Auto-increment version"), {}),
               settings, &CaptureSettings::autoIncrementVersion,
               &CaptureSettings::setAutoIncrementVersion,
               &CaptureSettings::autoIncrementVersionChanged);
    bindToggle(
        addToggle(indexing, "warnBeforeOverwrite", tr("Warn before overwriting existing file"),
                  tr("Show a confirmation dialog when the output file already exists")),
        settings, &CaptureSettings::warnBeforeOverwrite, &CaptureSettings::setWarnBeforeOverwrite,
        &CaptureSettings::warnBeforeOverwriteChanged);

    QFormLayout* safety = addSection(tr("Spatial Effects Safety"));
    bindToggle(
        addToggle(safety, "preflightScanEnabled", tr("Scan for spatial effects before capture"),
                  tr("Check node labels for spatial/temporal effects (blur, sharpen, grain, "
                     "etc.) before capturing")),
        settings, &CaptureSettings::preflightScanEnabled, &CaptureSettings::setPreflightScanEnabled,
        &CaptureSettings::preflightScanEnabledChanged);
    bindToggle(addToggle(safety, "warnOnSpatialCorruption",
                         tr("Warn on suspected spatial corruption"),
                         tr("Show a warning if the captured LUT appears corrupted by spatial "
                            "effects")),
               settings, &CaptureSettings::warnOnSpatialCorruption,
               &CaptureSettings::setWarnOnSpatialCorruption,
               &CaptureSettings::warnOnSpatialCorruptionChanged);
    finish();
}

// Asks for an application rather than a folder, and starts in the platform's applications folder
// instead of the stored path; no warning line checks this path.
void GeneralTab::selectResolveApp() {
    OpenPanelRequest request;
    request.kind = OpenPanelRequest::Kind::application;
    request.message = tr("Select DaVinci Resolve application");
    request.startDirectory = platformWords().applicationsFolder;
    if (const auto path = m_services.panels.run(request, this)) {
        m_services.settings.setResolveAppPath(*path);
    }
}

void GeneralTab::selectOutputDirectory() {
    // Shares the panel with the LUT tab's DRX folder; CaptureFolder::lut picks outputDirectory for
    // both the start folder and the stored choice.
    runCaptureFolderPanel(m_services, CaptureFolder::lut,
                          tr("Select output directory for LUT files"), this);
}

} // namespace zv
