/*
 * Builds the custom-export window over a working CustomExportForm, and its controls write their
 * choices into it. refresh() redraws the folder line, the validation row and the Export button's
 * state from the form, the capture state and the DRX folder. It runs after edits that can change a
 * rule, and on changes to the capture state and the DRX folder. exportLut stores the choices in
 * the settings, closes through m_onExport and then starts the capture with references it took
 * beforehand, since closing may delete the view.
 */
#include "app/shell/CustomExportView.h"

#include "app/capture/CaptureService.h"
#include "app/capture/CaptureSettings.h"
#include "app/platform/PlainText.h"
#include "app/shell/PanelSettingsRules.h"
#include "app/windows/widgets/OpenPanels.h"
#include "app/windows/widgets/ProminentButton.h"
#include "app/windows/widgets/SystemSymbol.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace zv {

namespace {

// A smaller label in the secondary colour, used for the section headings.
QLabel* caption(const QString& text) {
    QLabel* label = plainLabel(text);
    QFont font = label->font();
    font.setPointSizeF(font.pointSizeF() * 0.85);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, symbolColor(SymbolColor::secondary));
    label->setPalette(palette);
    return label;
}

QLabel* secondary(const QString& text) {
    QLabel* label = plainLabel(text);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, symbolColor(SymbolColor::secondary));
    label->setPalette(palette);
    return label;
}

// No margins, so each group lines up with the window's own margins and only its spacing separates
// its rows.
QVBoxLayout* group(int spacing) {
    auto* layout = new QVBoxLayout;
    layout->setSpacing(spacing);
    layout->setContentsMargins(0, 0, 0, 0);
    return layout;
}

} // namespace

CustomExportView::CustomExportView(CaptureSettings& settings, CaptureService& captureService,
                                   OpenPanels& panels, std::function<void()> onCancel,
                                   std::function<void()> onExport, StartCapture startCapture,
                                   QWidget* parent)
    : QWidget(parent), m_settings(settings), m_captureService(captureService), m_panels(panels),
      m_onCancel(std::move(onCancel)), m_onExport(std::move(onExport)),
      m_startCapture(std::move(startCapture)), m_form(CustomExportForm::initial(settings)) {
    // The window's 440-pixel width is also used when the folder path is elided in refresh().
    setFixedWidth(440);
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(14);
    layout->setContentsMargins(18, 18, 18, 18);

    auto* title = new QLabel(QStringLiteral("Custom Export"));
    QFont headline = title->font();
    headline.setBold(true);
    title->setFont(headline);
    layout->addWidget(title);

    // Folder
    auto* folder = group(6);
    folder->addWidget(caption(QStringLiteral("LUT Folder")));
    auto* folderRow = new QHBoxLayout;
    folderRow->setSpacing(8);
    m_folderIcon = new QLabel;
    m_folderIcon->setFixedWidth(16);
    folderRow->addWidget(m_folderIcon);
    m_folderText = plainLabel();
    QFont small = m_folderText->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    m_folderText->setFont(small);
    // A minimum width of 1 lets the label shrink, so a long path is elided instead of widening the
    // row.
    m_folderText->setMinimumWidth(1);
    folderRow->addWidget(m_folderText, 1);
    auto* choose = new QToolButton;
    choose->setAutoRaise(true);
    choose->setIcon(systemSymbol(QStringLiteral("folder")));
    choose->setToolTip(QStringLiteral("Choose LUT folder"));
    connect(choose, &QToolButton::clicked, this, &CustomExportView::selectOutputDirectory);
    folderRow->addWidget(choose);
    folder->addLayout(folderRow);
    layout->addLayout(folder);

    // File name
    auto* name = group(6);
    name->addWidget(caption(QStringLiteral("Full Filename")));
    m_filename = new QLineEdit(m_form.filename);
    m_filename->setPlaceholderText(QStringLiteral("Filename"));
    // textEdited fires only for the user's edits. Refreshing on each one keeps the message and the
    // Export button in step with the name as it is typed.
    connect(m_filename, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_form.filename = text;
        refresh();
    });
    name->addWidget(m_filename);
    layout->addLayout(name);

    // LUT settings
    auto* lut = group(8);
    lut->addWidget(caption(QStringLiteral("LUT SETTINGS")));
    auto* sizeRow = new QHBoxLayout;
    sizeRow->addWidget(secondary(QStringLiteral("LUT Size")));
    sizeRow->addStretch();
    m_lutQuality = new QComboBox;
    m_lutQuality->setFixedWidth(190);
    // Each entry carries the option's raw value as its data, which is how the current choice is
    // found and read back.
    for (LutQualityOption option : kAllLutQualityOptions) {
        m_lutQuality->addItem(lutQualityLabel(option), rawValue(option));
    }
    m_lutQuality->setCurrentIndex(m_lutQuality->findData(rawValue(m_form.lutQuality)));
    connect(m_lutQuality, &QComboBox::currentIndexChanged, this, [this] {
        // Data that maps to no option falls back to useResolve.
        m_form.lutQuality = lutQualityOptionFromRaw(m_lutQuality->currentData().toInt())
                                .value_or(LutQualityOption::useResolve);
    });
    sizeRow->addWidget(m_lutQuality);
    lut->addLayout(sizeRow);
    auto* precisionRow = new QHBoxLayout;
    precisionRow->addWidget(secondary(QStringLiteral("Precision")));
    precisionRow->addStretch();
    m_precision = new QSpinBox;
    m_precision->setFixedWidth(90);
    m_precision->setRange(kPrecisionStepperMinimum, kPrecisionStepperMaximum);
    // The connection is made after setValue, so showing a clamped value does not write it into the
    // form.
    m_precision->setValue(int(std::clamp<qint64>(m_form.decimalPrecision, kPrecisionStepperMinimum,
                                                 kPrecisionStepperMaximum)));
    // A remembered number outside the stepper's range is kept until the user steps.
    connect(m_precision, &QSpinBox::valueChanged, this,
            [this](int value) { m_form.decimalPrecision = value; });
    precisionRow->addWidget(m_precision);
    lut->addLayout(precisionRow);
    m_clamp = new QCheckBox(QStringLiteral("Clamp 0..1"));
    m_clamp->setChecked(m_form.clampOutput01);
    // No rule depends on the clamp choice, the LUT size or the precision, so those changes need no
    // refresh.
    connect(m_clamp, &QCheckBox::toggled, this, [this](bool on) { m_form.clampOutput01 = on; });
    lut->addWidget(m_clamp);
    layout->addLayout(lut);

    m_drx = new QCheckBox(QStringLiteral("Export DRX Still"));
    m_drx->setChecked(m_form.exportDrx);
    // The DRX choice takes part in a rule, so toggling it refreshes.
    connect(m_drx, &QCheckBox::toggled, this, [this](bool on) {
        m_form.exportDrx = on;
        refresh();
    });
    layout->addWidget(m_drx);

    // Validation
    m_validationRow = new QWidget;
    auto* validation = new QHBoxLayout(m_validationRow);
    validation->setContentsMargins(0, 0, 0, 0);
    validation->setSpacing(6);
    auto* warning = new QLabel;
    warning->setPixmap(systemSymbolPixmap(QStringLiteral("exclamationmark.triangle.fill"),
                                          QSize(12, 12), symbolColor(SymbolColor::orange)));
    validation->addWidget(warning, 0, Qt::AlignTop);
    m_validationText = plainLabel();
    m_validationText->setFont(small);
    // The longest message (a folder whose path holds a control character) takes two lines; the
    // row keeps room for two, so the window's height holds every message.
    m_validationText->setWordWrap(true);
    m_validationText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Room for two lines is reserved even for a one-line message, so the height does not jump.
    m_validationText->setMinimumHeight(2 * QFontMetrics(small).lineSpacing());
    QPalette orange = m_validationText->palette();
    orange.setColor(QPalette::WindowText, symbolColor(SymbolColor::orange));
    m_validationText->setPalette(orange);
    validation->addWidget(m_validationText, 1);
    // The row keeps its room while it is hidden, so the form's height stays as rules come and go.
    QSizePolicy keepRoom = m_validationRow->sizePolicy();
    keepRoom.setRetainSizeWhenHidden(true);
    m_validationRow->setSizePolicy(keepRoom);
    layout->addWidget(m_validationRow);

    // Buttons
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* cancel = new QPushButton(QStringLiteral("Cancel"));
    connect(cancel, &QPushButton::clicked, this, [this] { m_onCancel(); });
    buttons->addWidget(cancel);
    m_export = new QPushButton(QStringLiteral("Export"));
    // Default, so it is drawn as the button Return presses, which keyPressEvent carries out.
    m_export->setDefault(true);
    makeProminent(m_export);
    connect(m_export, &QPushButton::clicked, this, &CustomExportView::exportLut);
    buttons->addWidget(m_export);
    layout->addLayout(buttons);

    // Starting or ending a capture changes canExport, and a new DRX folder in Settings can settle
    // or raise the DRX rule.
    connect(&m_captureService, &CaptureService::stateChanged, this, &CustomExportView::refresh);
    connect(&m_settings, &CaptureSettings::drxOutputDirectoryChanged, this,
            &CustomExportView::refresh);
    // Sets the folder line, the message and the button for the starting form.
    refresh();
}

std::optional<QString> CustomExportView::validationMessage() const {
    // The DRX folder is read from the settings on each check, so a change made in Settings counts
    // at once.
    return m_form.validationMessage(m_settings.drxOutputDirectory());
}

bool CustomExportView::canExport() const {
    // Export stays disabled while a capture runs, even when the form passes every rule.
    return !validationMessage() && m_captureService.state().kind() != CaptureState::Kind::capturing;
}

void CustomExportView::refresh() {
    const bool chosen = !m_form.outputDirectory.isEmpty();
    m_folderIcon->setPixmap(
        chosen ? systemSymbolPixmap(QStringLiteral("folder.fill"), QSize(16, 16),
                                    symbolColor(SymbolColor::primary))
               : systemSymbolPixmap(QStringLiteral("exclamationmark.triangle.fill"), QSize(16, 16),
                                    symbolColor(SymbolColor::orange)));
    const QString display = lutDestinationDisplay(m_form.outputDirectory, QDir::homePath());
    m_folderText->setToolTip(plainToolTip(display));
    m_folderText->setText(
        m_folderText->fontMetrics().elidedText(display, Qt::ElideMiddle, 440 - 36 - 16 - 40));
    const std::optional<QString> message = validationMessage();
    // When every rule passes the row is hidden; its retained size keeps the window's height.
    m_validationRow->setVisible(message.has_value());
    m_validationText->setText(message.value_or(QString()));
    m_export->setEnabled(canExport());
}

void CustomExportView::focusFilename() {
    m_filename->setFocus(Qt::OtherFocusReason);
    m_filename->selectAll();
}

void CustomExportView::keyPressEvent(QKeyEvent* event) {
    // Return and Escape that no control took (an open list takes them to pick an entry or to
    // close) press the default button or cancel, as in a dialog.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Export is clicked only when it is visible and enabled, so Return never gets round a
        // failing rule or a running capture. The key is accepted either way, so it does not pass
        // on to the parent.
        if (m_export->isVisible() && m_export->isEnabled())
            m_export->click();
        event->accept();
        return;
    }
    // Only a plain Escape cancels; with modifiers it goes to the base handler.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        m_onCancel();
        return;
    }
    QWidget::keyPressEvent(event);
}

void CustomExportView::selectOutputDirectory() {
    OpenPanelRequest request;
    request.kind = OpenPanelRequest::Kind::folder;
    request.message = QStringLiteral("Select output directory for this LUT");
    request.prompt = QStringLiteral("Select");
    // The dialog opens at the current folder. When it is dismissed, the form and the display stay
    // as they were.
    request.startDirectory = m_form.outputDirectory;
    if (const std::optional<QString> chosen = m_panels.run(request, window())) {
        m_form.outputDirectory = *chosen;
        refresh();
    }
}

void CustomExportView::exportLut() {
    // Checked again, so a call made while a rule fails or a capture runs does nothing.
    if (!canExport()) {
        return;
    }
    // Copied before anything else, because m_onExport may delete the view and m_form with it.
    const CustomExportForm form = m_form;
    // The choices are remembered before the window closes, so the next form starts from them.
    m_settings.rememberCustomExportOutputDirectory(form.outputDirectory);
    m_settings.rememberCustomExportLutControls(form.lutQuality, form.decimalPrecision,
                                               form.clampOutput01);
    m_settings.rememberCustomExportDrxChoice(form.exportDrx);
    // Closing may delete this view; everything needed afterwards is held here.
    CaptureService& service = m_captureService;
    CaptureSettings& settings = m_settings;
    const StartCapture start = m_startCapture;
    // The window is closed first and the capture started after, using only the copies held in this
    // function.
    m_onExport();
    start(service, settings, form.exportOverride());
}

} // namespace zv
