/*
 * Wizard step for the LUT output folder: a path field bound to the stored directory, a Browse
 * button running the folder panel, and a warning line. CaptureSettings is the single store. Browse
 * writes through setOutputDirectory, and both the field's binding and refresh react to
 * outputDirectoryChanged, so a folder set in Settings shows here too. refresh chooses the warning
 * from the stored folder, using the capture's own folderRefusal check rather than a rule of its
 * own.
 */
#include "app/windows/setup/OutputDirectoryStep.h"

#include "app/capture/CaptureError.h"
#include "app/capture/CapturePlan.h"
#include "app/capture/CaptureSettings.h"
#include "app/windows/setup/WizardLook.h"
#include "app/windows/widgets/OpenPanels.h"
#include "app/windows/widgets/ReadOnlyPathField.h"
#include "app/windows/widgets/SystemSymbol.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace zv {

OutputDirectoryStep::OutputDirectoryStep(CaptureSettings& settings, OpenPanels& panels,
                                         QWidget* parent)
    : QWidget(parent), m_settings(settings), m_panels(panels) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    column->addWidget(
        symbolLabel(QStringLiteral("folder.fill"), 36, symbolColor(SymbolColor::accent)), 0,
        Qt::AlignHCenter);
    column->addWidget(
        wizardLabel(QStringLiteral("Where should LUT files be saved?"), {TextStyle::headline}), 0,
        Qt::AlignHCenter);
    column->addWidget(
        wizardLabel(QStringLiteral("Choose a folder for your .cube LUT files. You can "
                                   "change this anytime in Settings."),
                    {TextStyle::body, symbolColor(SymbolColor::secondary), 460}),
        0, Qt::AlignHCenter);

    auto* row = new QWidget;
    row->setMaximumWidth(460);
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    auto* field = new ReadOnlyPathField;
    field->setObjectName(QStringLiteral("outputDirectoryField"));
    field->setPlaceholderText(QStringLiteral("No directory selected"));
    field->setMaximumWidth(360);
    field->setMinimumWidth(300);
    // The field reads outputDirectory and follows it through outputDirectoryChanged; this step
    // itself stores a path only from Browse.
    field->bind(&m_settings, &CaptureSettings::outputDirectory,
                &CaptureSettings::outputDirectoryChanged);
    rowLayout->addWidget(field, 1);
    auto* browse = new QPushButton(QStringLiteral("Browse..."));
    connect(browse, &QPushButton::clicked, this, &OutputDirectoryStep::selectOutputDirectoryWizard);
    rowLayout->addWidget(browse);
    column->addWidget(row, 0, Qt::AlignHCenter);

    m_warning = new QWidget;
    m_warning->setObjectName(QStringLiteral("outputDirectoryWarning"));
    auto* warningRow = new QHBoxLayout(m_warning);
    warningRow->setContentsMargins(0, 0, 0, 0);
    warningRow->addWidget(symbolLabel(QStringLiteral("exclamationmark.triangle.fill"), 11,
                                      symbolColor(SymbolColor::orange)));
    // Starts empty; refresh fills in the text before the warning is ever shown.
    m_warningText =
        wizardLabel(QString(), {TextStyle::caption, symbolColor(SymbolColor::orange), 0, false});
    m_warningText->setObjectName(QStringLiteral("outputDirectoryWarningText"));
    warningRow->addWidget(m_warningText);
    column->addWidget(m_warning, 0, Qt::AlignHCenter);

    connect(&m_settings, &CaptureSettings::outputDirectoryChanged, this,
            &OutputDirectoryStep::refresh);
    refresh();
}

void OutputDirectoryStep::selectOutputDirectoryWizard() {
    OpenPanelRequest request;
    request.kind = OpenPanelRequest::Kind::folder;
    request.message = QStringLiteral("Select output directory for LUT files");
    // The panel opens at the folder stored now.
    request.startDirectory = m_settings.outputDirectory();
    // A cancelled panel gives no value and leaves the setting untouched. A chosen folder is
    // stored, and redrawing is left to the handlers of outputDirectoryChanged.
    if (const std::optional<QString> folder = m_panels.run(request, this))
        m_settings.setOutputDirectory(*folder);
}

void OutputDirectoryStep::refresh() {
    const QString folder = m_settings.outputDirectory();
    // A folder the capture would refuse is kept and shown with the capture's own words.
    const std::optional<CaptureError> refused = folderRefusal(CaptureFolder::lut, folder);
    if (folder.isEmpty()) {
        m_warningText->setText(
            QStringLiteral("An output directory is required for capture to work."));
    } else if (refused) {
        m_warningText->setText(errorDescription(*refused));
    }
    // Examples: empty shows "An output directory is required for capture to work."; a refused
    // folder shows errorDescription's text; an accepted folder hides the warning, and the older
    // text left in the label is never seen.
    m_warning->setVisible(folder.isEmpty() || refused);
}

} // namespace zv
