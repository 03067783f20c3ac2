/*
 * Builds the Presets tab on a PresetList: a list box with add, remove, export and import buttons,
 * line edits for the selected preset's fields, and a file name preview. Every action changes the
 * list through PresetList and then calls refresh. refresh rebuilds the rows, the remove button,
 * the editor's visibility, its texts and the preview from the stored list. It also runs whenever
 * the settings report a changed preset list or active preset. Typing in a field stores that field
 * at once through PresetList::edit, and export and import failures are shown in one alert.
 */
#include "app/windows/settings/PresetsTab.h"

#include "app/capture/CaptureSettings.h"
#include "app/windows/settings/PresetListBox.h"
#include "app/windows/settings/PresetsFile.h"
#include "app/windows/widgets/SystemSymbol.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

namespace zv {

namespace {

QPushButton* symbolButton(const char* symbol, const char* name, const QString& help) {
    auto* button = new QPushButton;
    button->setIcon(systemSymbol(QString::fromLatin1(symbol)));
    button->setObjectName(QLatin1StringView(name));
    button->setToolTip(help);
    return button;
}

// A null entry becomes a stretch, so {a, b, nullptr, c} keeps a and b at the left and c at the
// right.
QWidget* hbox(std::initializer_list<QWidget*> widgets) {
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    for (QWidget* widget : widgets) {
        if (widget) {
            line->addWidget(widget);
        } else {
            line->addStretch(1);
        }
    }
    return row;
}

QLabel* secondaryLabel(const QString& text) {
    QLabel* label = makeCaption(text);
    label->setWordWrap(false);
    return label;
}

} // namespace

PresetsTab::PresetsTab(const WindowServices& services, QWidget* parent)
    : SettingsForm(parent), m_services(services), m_list(services.settings) {
    QFormLayout* presets = addSection(tr("Naming Presets"));
    m_listBox = new PresetListBox;
    presets->addRow(m_listBox);
    // Add and remove carry no tooltip; only the file buttons have one.
    auto* add = symbolButton("plus", "addPreset", {});
    m_remove = symbolButton("minus", "removePreset", {});
    auto* exportButton =
        symbolButton("square.and.arrow.up", "exportPresets", tr("Export presets to JSON file"));
    auto* importButton =
        symbolButton("square.and.arrow.down", "importPresets", tr("Import presets from JSON file"));
    presets->addRow(hbox({add, m_remove, nullptr, exportButton, importButton}));
    connect(m_listBox, &PresetListBox::rowClicked, this, &PresetsTab::selectPreset);
    connect(add, &QPushButton::clicked, this, &PresetsTab::addPreset);
    connect(m_remove, &QPushButton::clicked, this, &PresetsTab::removeSelectedPreset);
    connect(exportButton, &QPushButton::clicked, this, &PresetsTab::exportPresets);
    connect(importButton, &QPushButton::clicked, this, &PresetsTab::importPresets);

    QFormLayout* edit = addSection(tr("Edit Preset"));
    addEditorField(edit, tr("Name:"), PresetField::name, "presetName");
    addEditorField(edit, tr("Template:"), PresetField::templateText, "presetTemplate");
    QLabel* placeholders = secondaryLabel(tr("{show} {idt} {odt} {note} {version} {date} {time}"));
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPointSizeF(placeholders->font().pointSizeF());
    placeholders->setFont(mono);
    edit->addRow(hbox({secondaryLabel(tr("Available:")), placeholders, nullptr}));

    QFormLayout* defaults = addSection(tr("Default Values"));
    {
        // Two form columns side by side: Show and ODT on the left, IDT and Note on the right, each
        // a row of its own column.
        auto* pair = new QWidget;
        auto* columns = new QHBoxLayout(pair);
        columns->setContentsMargins(0, 0, 0, 0);
        auto* left = new QFormLayout;
        auto* right = new QFormLayout;
        columns->addLayout(left);
        columns->addLayout(right);
        addEditorField(left, tr("Show:"), PresetField::show, "presetShow");
        addEditorField(right, tr("IDT:"), PresetField::idt, "presetIdt");
        addEditorField(left, tr("ODT:"), PresetField::odt, "presetOdt");
        addEditorField(right, tr("Note:"), PresetField::note, "presetNote");
        defaults->addRow(pair);
    }

    // An untitled section, so the preview follows the default values without a heading of its own.
    QFormLayout* preview = addSection({});
    m_preview = new QLabel;
    m_preview->setObjectName(QStringLiteral("presetPreview"));
    // The sample is shown as built: underscores and asterisks are not markup.
    m_preview->setTextFormat(Qt::PlainText);
    QFont bodyMono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    bodyMono.setPointSizeF(m_preview->font().pointSizeF());
    m_preview->setFont(bodyMono);
    auto* previewTitle = new QLabel(tr("Preview:"));
    previewTitle->setObjectName(QStringLiteral("presetPreviewTitle"));
    QPalette secondary = previewTitle->palette();
    secondary.setColor(QPalette::WindowText, secondaryTextColor());
    previewTitle->setPalette(secondary);
    preview->addRow(hbox({previewTitle, m_preview, nullptr}));
    // refresh hides these three sections together while nothing is selected.
    m_editorSections = {edit, defaults, preview};
    finish();

    // Changes made elsewhere to the stored list or to the active preset reach the tab through
    // these signals, and refresh then rebuilds everything from the settings.
    connect(&m_services.settings, &CaptureSettings::savedPresetsChanged, this,
            &PresetsTab::refresh);
    connect(&m_services.settings, &CaptureSettings::selectedPresetIdChanged, this,
            &PresetsTab::refresh);
    // The tab's selection starts empty, so the first refresh leaves the editor hidden.
    refresh();
}

QLineEdit* PresetsTab::addEditorField(QFormLayout* section, const QString& title, PresetField field,
                                      const char* name) {
    auto* line = new QLineEdit;
    line->setObjectName(QLatin1StringView(name));
    // What the import takes, so every preset the editor makes can be exported and read back.
    line->setMaxLength(int(kPresetMemberMaxLength));
    section->addRow(title, line);
    m_editorFields.append({line, field});
    // textEdited fires only for the user's typing, not for setText, so refresh filling the field
    // does not write back into the list.
    connect(line, &QLineEdit::textEdited, this,
            [this, field](const QString& text) { m_list.edit(field, text); });
    return line;
}

void PresetsTab::selectPreset(const QUuid& id) {
    m_list.select(id);
    // select changes only the tab's selection, nothing stored, so refresh must run here to move
    // the highlight and fill the editor.
    refresh();
}

void PresetsTab::addPreset() {
    // add refuses when room() is 0, that is, when the list already holds kMaxPresets or more.
    if (!m_list.add()) {
        m_services.dialogs.showAlert(
            tr("Cannot Add Preset"),
            tr("The list already holds %1 presets, the most it keeps. Remove a preset to add "
               "another.")
                .arg(kMaxPresets),
            this);
        return;
    }
    refresh();
}

void PresetsTab::removeSelectedPreset() {
    m_list.removeSelected();
    refresh();
}

void PresetsTab::refresh() {
    // setRows reuses the row widgets, so the row whose click led here stays alive.
    m_listBox->setRows(m_list.rows());
    m_remove->setEnabled(m_list.canRemove());
    const std::optional<NamingPreset> selected = m_list.selectedPreset();
    for (QFormLayout* section : m_editorSections) {
        sectionOf(section)->setVisible(selected.has_value());
    }
    for (const auto& [line, field] : m_editorFields) {
        // With no selection every field is emptied, even though it is hidden.
        const QString text = selected ? presetField(*selected, field) : QString();
        // A field that already shows the text keeps its cursor while the user types.
        if (line->text() != text) {
            // Signals are blocked while the text is replaced, so no handler of the line edit runs
            // for it.
            const QSignalBlocker blocker(line);
            line->setText(text);
        }
    }
    m_preview->setText(selected ? previewFilename(*selected) : QString());
}

void PresetsTab::showImportError(const QString& message) {
    // The message is kept as well as shown.
    m_importErrorMessage = message;
    // Export failures are shown under the same title.
    m_services.dialogs.showAlert(tr("Import Error"), m_importErrorMessage, this);
}

void PresetsTab::exportPresets() {
    const std::optional<QString> path = m_services.dialogs.chooseSaveFile(
        tr("Export naming presets"), tr("Export"), kPresetsFileName.toString(), this);
    // No path means the dialog was cancelled, and nothing is written.
    if (!path) {
        return;
    }
    // The whole stored list is exported, not just the selection. An empty result means success and
    // shows nothing.
    const QString error = exportPresetsFile(m_services.settings.savedPresets(), *path);
    if (!error.isEmpty()) {
        showImportError(error);
    }
}

void PresetsTab::importPresets() {
    const std::optional<QString> path =
        m_services.dialogs.chooseOpenFile(tr("Import naming presets"), tr("Import"), this);
    if (!path) {
        return;
    }
    // importPresetsFile already refuses an empty file, a non-regular file and one beyond the
    // limits, so what remains here is whether the list has room.
    auto imported = importPresetsFile(*path);
    if (const QString* error = std::get_if<QString>(&imported)) {
        showImportError(*error);
        return;
    }
    const QList<NamingPreset>& presets = std::get<QList<NamingPreset>>(imported);
    // Checked before appending, so an import that does not fit changes nothing and the user is
    // told why; append alone would only return false.
    if (const QString problem = importRoomProblem(presets.size(), m_list.room());
        !problem.isEmpty()) {
        showImportError(problem);
        return;
    }
    // The imported presets get fresh ids and the last one becomes the selection; the active preset
    // is left unchanged.
    m_list.append(presets);
    refresh();
}

} // namespace zv
