/*
 * Builds the prerequisites page: an intro, five check rows, a "Re-check" button and three notes
 * that start hidden until the checks call for them. The widgets only display results. Each time
 * PrerequisitesState emits changed, refresh takes a snapshot of the state. It turns the snapshot
 * into row contents with prerequisiteRows and into note visibility with prerequisiteNotes, then
 * writes both into the widgets kept in m_rows and the note members. "Re-check" and "Browse..." act
 * only by calling back into the state, which then publishes the new results.
 */
#include "app/windows/setup/PrerequisitesStep.h"

#include "app/platform/PlainText.h"
#include "app/platform/SetupPlatformWords.h"
#include "app/resolve/PrerequisitesState.h"
#include "app/windows/setup/PrerequisitesContent.h"
#include "app/windows/setup/WizardLook.h"
#include "app/windows/widgets/OpenPanels.h"
#include "app/windows/widgets/SystemSymbol.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace zv {

namespace {

// The widest a shortened application path may be beside the row's title.
constexpr int kPathWidth = 300;

// Sets a 13-point symbol for the status: green check for pass, red cross for fail, grey minus for
// skip and grey circling arrows while checking. A status outside these four leaves the icon
// unchanged.
void setStatusIcon(QLabel* icon, PrereqStatus status) {
    switch (status) {
    case PrereqStatus::pass:
        setSymbol(icon, QStringLiteral("checkmark.circle.fill"), 13,
                  symbolColor(SymbolColor::green));
        break;
    case PrereqStatus::fail:
        setSymbol(icon, QStringLiteral("xmark.circle.fill"), 13, symbolColor(SymbolColor::red));
        break;
    case PrereqStatus::skip:
        setSymbol(icon, QStringLiteral("minus.circle.fill"), 13, symbolColor(SymbolColor::grey));
        break;
    case PrereqStatus::checking:
        setSymbol(icon, QStringLiteral("arrow.triangle.2.circlepath"), 13,
                  symbolColor(SymbolColor::grey));
        break;
    }
}

// A red-tinted note: a warning label with its title, then its lines.
QWidget* noteBox(const QString& title, const QList<QWidget*>& lines) {
    // The box is fixed at 460 wide, the same width as the rows column, so that the notes line up
    // with the rows above them.
    QFrame* box = roundedBox(withOpacity(symbolColor(SymbolColor::red), 0.08), 8);
    box->setFixedWidth(460);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(10, 10, 10, 10);
    column->setSpacing(6);
    auto* heading = new QHBoxLayout;
    heading->setSpacing(4);
    heading->addWidget(symbolLabel(QStringLiteral("exclamationmark.triangle.fill"), 9,
                                   symbolColor(SymbolColor::red)));
    heading->addWidget(wizardLabel(
        title, {TextStyle::captionBold, symbolColor(SymbolColor::red), 0, false, false}));
    heading->addStretch();
    column->addLayout(heading);
    for (QWidget* line : lines) {
        // Each line is 440 wide, which is the box's 460 less 10 of margin on each side, so that
        // wrapped text fills the box exactly.
        line->setFixedWidth(460 - 20);
        column->addWidget(line);
    }
    return box;
}

// Secondary-coloured caption text used inside a note. With markdown set, it passes that flag on to
// wizardLabel.
QLabel* boxLine(const QString& text, bool markdown = false) {
    return wizardLabel(
        text, {TextStyle::caption, symbolColor(SymbolColor::secondary), 0, true, false, markdown});
}

// Lines that belong together, closer to each other than to the rest of their box.
QWidget* lineGroup(const QList<QWidget*>& lines) {
    // The group's 4 spacing is tighter than the note's 6, so the three install lines read as one
    // block under the note's first line.
    auto* group = new QWidget;
    auto* column = new QVBoxLayout(group);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    for (QWidget* line : lines)
        column->addWidget(line);
    return group;
}

} // namespace

PrerequisitesStep::PrerequisitesStep(PrerequisitesState& state, OpenPanels& panels, QWidget* parent)
    : QWidget(parent), m_state(state), m_panels(panels) {
    const SetupPlatformWords& words = setupPlatformWords();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);

    column->addWidget(
        symbolLabel(QStringLiteral("stethoscope"), 36, symbolColor(SymbolColor::accent)), 0,
        Qt::AlignHCenter);
    column->addWidget(
        wizardLabel(QStringLiteral("Vantis needs Python 3 and DaVinci Resolve Studio "
                                   "with scripting enabled."),
                    {TextStyle::body, symbolColor(SymbolColor::secondary), 460, true, true, true}),
        0, Qt::AlignHCenter);

    auto* rows = new QWidget;
    // The fixed 460 width keeps each right-aligned detail and the indented caption the same width
    // as the notes.
    rows->setFixedWidth(460);
    auto* rowColumn = new QVBoxLayout(rows);
    rowColumn->setContentsMargins(0, 0, 0, 0);
    rowColumn->setSpacing(12);
    const QStringList titles = {QStringLiteral("Python 3"), QStringLiteral("Resolve App"),
                                QStringLiteral("DaVinci Resolve"),
                                QStringLiteral("Resolve Version"), QStringLiteral("Scripting API")};
    // m_rows is resized before any row is built, because makeRow fills m_rows[i] through a
    // reference. The list is not resized again, so those references are complete when the loop
    // ends. The row order must match the order of prerequiteRows' output, since refresh pairs them
    // by index. Only row 1, "Resolve App", gets a browse button.
    m_rows.resize(titles.size());
    for (qsizetype i = 0; i < titles.size(); ++i)
        rowColumn->addWidget(makeRow(titles.at(i), m_rows[i], i == 1));
    column->addWidget(rows, 0, Qt::AlignHCenter);

    auto* recheck = new QPushButton(QStringLiteral("Re-check"));
    // The button only asks the state to check again. The results come back through the changed
    // signal and refresh.
    connect(recheck, &QPushButton::clicked, this, [this] { m_state.runChecks(); });
    column->addSpacing(4);
    column->addWidget(recheck, 0, Qt::AlignHCenter);

    // The Python note joins a fixed lead sentence with three install lines that come from the
    // platform words, all shown as markdown.
    m_pythonBox = noteBox(
        QStringLiteral("Python 3 Not Found"),
        {boxLine(QStringLiteral("Vantis requires Python 3 to communicate with DaVinci Resolve. "
                                "Install it using one of these methods:"),
                 true),
         lineGroup({boxLine(words.pythonInstallLine1, true),
                    boxLine(words.pythonInstallLine2, true),
                    boxLine(words.pythonInstallLine3, true)})});
    m_pythonBox->setObjectName(QStringLiteral("pythonNotFoundBox"));
    column->addWidget(m_pythonBox, 0, Qt::AlignHCenter);

    // The old-version warning starts with no text. refresh fills it in from the notes whenever a
    // version is reported as too old.
    m_versionWarning =
        wizardLabel(QString(), {TextStyle::caption, symbolColor(SymbolColor::orange), 460});
    m_versionWarning->setObjectName(QStringLiteral("oldVersionWarning"));
    column->addWidget(m_versionWarning, 0, Qt::AlignHCenter);

    m_compatibilityBox = noteBox(
        QStringLiteral("Python / Resolve Compatibility Issue"),
        {boxLine(QStringLiteral("The system Python cannot load Resolve's scripting library "
                                "(fusionscript.so). This is usually caused by an architecture "
                                "mismatch (e.g. arm64 Python with x86_64 Resolve or vice versa)."),
                 true),
         boxLine(words.compatibilityFix, true)});
    m_compatibilityBox->setObjectName(QStringLiteral("compatibilityBox"));
    column->addWidget(m_compatibilityBox, 0, Qt::AlignHCenter);

    // Connecting before the first refresh means every later change reaches the page. The direct
    // call fills the rows and hides the notes from whatever the state already holds.
    connect(&m_state, &PrerequisitesState::changed, this, &PrerequisitesStep::refresh);
    refresh();
}

// Lays out one row: an icon, the title, a stretch, then a right-aligned detail with an optional
// "Browse..." button beside it. Below that sits a caption indented by 24 so that it starts under
// the title rather than under the icon.
QWidget* PrerequisitesStep::makeRow(const QString& title, RowWidgets& widgets, bool withBrowse) {
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("prerequisiteRow"));
    row->setProperty("title", title);
    auto* parts = new QVBoxLayout(row);
    parts->setContentsMargins(0, 0, 0, 0);
    parts->setSpacing(2);
    auto* line = new QHBoxLayout;
    widgets.icon = new QLabel;
    widgets.icon->setObjectName(QStringLiteral("statusIcon"));
    line->addWidget(widgets.icon);
    line->addWidget(wizardLabel(title, {TextStyle::bodyMedium, {}, 0, false, false}));
    line->addStretch();
    widgets.detail = wizardLabel(
        QString(), {TextStyle::caption, symbolColor(SymbolColor::secondary), 0, false, false});
    widgets.detail->setObjectName(QStringLiteral("detail"));
    widgets.detail->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    line->addWidget(widgets.detail);
    // Without a browse button, widgets.browse stays null. refresh checks for null before it uses
    // it.
    if (withBrowse) {
        widgets.browse = new QPushButton(QStringLiteral("Browse..."));
        widgets.browse->setFont(wizardFont(TextStyle::caption));
        connect(widgets.browse, &QPushButton::clicked, this, &PrerequisitesStep::browseForResolve);
        line->addWidget(widgets.browse);
    }
    parts->addLayout(line);
    widgets.caption = wizardLabel(
        QString(), {TextStyle::caption2, symbolColor(SymbolColor::secondary), 0, true, false});
    widgets.caption->setObjectName(QStringLiteral("caption"));
    // The caption is 436 wide, which is 460 less its 24 of indent, so wrapped captions stay inside
    // the rows column.
    widgets.caption->setFixedWidth(460 - 24);
    auto* indented = new QHBoxLayout;
    indented->setContentsMargins(24, 0, 0, 0);
    indented->addWidget(widgets.caption);
    parts->addLayout(indented);
    return row;
}

void PrerequisitesStep::refresh() {
    // The snapshot is taken once per refresh, so the rows and the notes below are worked out from
    // the same results.
    const PrerequisitesSnapshot results = PrerequisitesSnapshot::of(m_state);
    const QList<PrerequisiteRow> rows = prerequisiteRows(results);
    // The loop stops at the shorter of the two lists. Extra rows from prerequisiteRows are
    // dropped, and rows it does not mention keep their last contents.
    for (qsizetype i = 0; i < rows.size() && i < m_rows.size(); ++i) {
        const PrerequisiteRow& row = rows.at(i);
        RowWidgets& widgets = m_rows[i];
        setStatusIcon(widgets.icon, row.status);
        widgets.icon->setProperty("status", static_cast<int>(row.status));
        // A row asks for either its detail text or its browse button, never both. A row without a
        // button simply hides its detail when it asks to browse.
        const bool browse = row.trailing == PrerequisiteRow::Trailing::browse;
        widgets.detail->setVisible(!browse);
        if (widgets.browse)
            widgets.browse->setVisible(browse);
        // The unshortened detail is kept as a property, because the visible text may be elided
        // below.
        widgets.detail->setProperty("fullText", row.detail);
        // Shortens a long path in the middle to fit 300 pixels in the detail's own font, so both
        // the start and the file name stay visible. The full path goes into the tooltip.
        if (row.elideMiddle) {
            widgets.detail->setText(QFontMetrics(widgets.detail->font())
                                        .elidedText(row.detail, Qt::ElideMiddle, kPathWidth));
            widgets.detail->setToolTip(plainToolTip(row.detail));
        } else {
            // The tooltip is cleared here so that a path shown by an earlier refresh does not
            // linger on a row that now holds plain text.
            widgets.detail->setText(row.detail);
            widgets.detail->setToolTip(QString());
        }
        // A row without a caption gets empty text and is hidden, so it takes no space under the
        // title.
        widgets.caption->setText(row.caption.value_or(QString()));
        widgets.caption->setVisible(row.caption.has_value());
    }

    // The version warning's text is only replaced when there is a warning. Otherwise the label
    // keeps its old text but is hidden.
    const PrerequisiteNotes notes = prerequisiteNotes(results);
    m_pythonBox->setVisible(notes.pythonNotFoundBox);
    if (notes.oldVersionWarning)
        m_versionWarning->setText(oldVersionWarningText(*notes.oldVersionWarning));
    m_versionWarning->setVisible(notes.oldVersionWarning.has_value());
    m_compatibilityBox->setVisible(notes.compatibilityBox);
}

void PrerequisitesStep::browseForResolve() {
    OpenPanelRequest request;
    request.kind = OpenPanelRequest::Kind::application;
    request.message = QStringLiteral("Select DaVinci Resolve application");
    request.startDirectory = setupPlatformWords().applicationsFolder;
    // A cancelled panel returns no path and changes nothing. A chosen path goes to the state, and
    // the changed signal then updates the rows. While this step is on screen, the wizard also
    // copies a changed path into the settings.
    if (const std::optional<QString> path = m_panels.run(request, this))
        m_state.setResolveAppPath(*path);
}

} // namespace zv
