/*
 * Wizard step that picks the node graph holding the HALD node and, where needed, the label to find
 * it by. Controls write straight into CaptureSettings. refresh then pulls the stored graph and
 * label back into the controls. It also shows the label row only when needsManualLabel says the
 * detected Resolve major version requires it. refresh runs once at construction and again on each
 * change of either setting or of the prerequisites state. That way the step follows edits made in
 * Settings and a newly detected Resolve version.
 */
#include "app/windows/setup/GraphStep.h"

#include "app/capture/CaptureSettings.h"
#include "app/capture/OptionLabels.h"
#include "app/resolve/PrerequisitesState.h"
#include "app/windows/setup/SetupWizardRules.h"
#include "app/windows/setup/WizardLook.h"
#include "app/windows/widgets/SystemSymbol.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace zv {

GraphStep::GraphStep(CaptureSettings& settings, PrerequisitesState& state, QWidget* parent)
    : QWidget(parent), m_settings(settings), m_state(state) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    column->addWidget(symbolLabel(QStringLiteral("point.3.connected.trianglepath.dotted"), 36,
                                  symbolColor(SymbolColor::accent)),
                      0, Qt::AlignHCenter);
    column->addWidget(wizardLabel(QStringLiteral("Where will you place the HALD node in Resolve?"),
                                  {TextStyle::headline}),
                      0, Qt::AlignHCenter);
    column->addWidget(
        wizardLabel(QStringLiteral("This must match the graph where your HALD node is "
                                   "placed. You can change this later in Settings > "
                                   "General."),
                    {TextStyle::body, symbolColor(SymbolColor::secondary), 460}),
        0, Qt::AlignHCenter);

    auto* picker = new QWidget;
    picker->setFixedWidth(260);
    auto* pickerRow = new QHBoxLayout(picker);
    pickerRow->setContentsMargins(0, 0, 0, 0);
    pickerRow->addWidget(
        wizardLabel(QStringLiteral("Default Graph"), {TextStyle::body, {}, 0, false, false}));
    m_graph = new QComboBox;
    m_graph->setObjectName(QStringLiteral("graphPicker"));
    // Each item carries its graph's raw number as data; the write on activation and the findData
    // lookup in refresh both go through that number.
    for (NodeGraphType type : kAllNodeGraphTypes)
        m_graph->addItem(nodeGraphTypeLabel(type), rawValue(type));
    pickerRow->addWidget(m_graph, 1);
    // Only a pick writes: a stored number that names no graph shows "Timeline" and stays stored.
    connect(m_graph, &QComboBox::activated, this, [this](int index) {
        // activated fires only for a user's pick, never for setCurrentIndex, so refresh showing
        // the stored graph never writes it back.
        m_settings.setNodeGraphTypeRaw(m_graph->itemData(index).toInt());
    });
    column->addWidget(picker, 0, Qt::AlignHCenter);

    m_labelRow = new QWidget;
    auto* labelRow = new QHBoxLayout(m_labelRow);
    labelRow->setContentsMargins(0, 4, 0, 0);
    labelRow->addWidget(
        wizardLabel(QStringLiteral("HALD Node Label:"),
                    {TextStyle::body, symbolColor(SymbolColor::secondary), 0, false, false}));
    m_label = new QLineEdit;
    m_label->setObjectName(QStringLiteral("haldNodeLabel"));
    m_label->setFixedWidth(120);
    // Stored keystroke by keystroke, as typed.
    connect(m_label, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_settings.setHaldNodeLabel(text); });
    labelRow->addWidget(m_label);
    column->addWidget(m_labelRow, 0, Qt::AlignHCenter);
    m_labelCaption = wizardLabel(QStringLiteral("Label your HALD node in Resolve to match this "
                                                "value. Upgrade to Resolve 20+ for automatic "
                                                "detection."),
                                 {TextStyle::caption, symbolColor(SymbolColor::orange), 460});
    column->addWidget(m_labelCaption, 0, Qt::AlignHCenter);

    // These connections keep the step in sync with changes made elsewhere and with a newly
    // detected Resolve version.
    connect(&m_settings, &CaptureSettings::nodeGraphTypeChanged, this, &GraphStep::refresh);
    connect(&m_settings, &CaptureSettings::haldNodeLabelChanged, this, &GraphStep::refresh);
    connect(&m_state, &PrerequisitesState::changed, this, &GraphStep::refresh);
    refresh();
}

void GraphStep::refresh() {
    {
        const QSignalBlocker blocker(m_graph);
        // The blocker keeps index-change signals quiet while the stored graph is shown.
        m_graph->setCurrentIndex(m_graph->findData(rawValue(m_settings.nodeGraphType())));
    }
    // Writing only on a difference keeps the cursor in place while typing: each keystroke is
    // stored, comes back through haldNodeLabelChanged and already matches. setText does not emit
    // textEdited, so this never stores anything.
    if (m_label->text() != m_settings.haldNodeLabel())
        m_label->setText(m_settings.haldNodeLabel());
    // The row and its caption always show or hide together.
    const bool manual = needsManualLabel(m_state.resolveVersionMajor());
    m_labelRow->setVisible(manual);
    m_labelCaption->setVisible(manual);
}

} // namespace zv
