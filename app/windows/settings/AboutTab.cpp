/*
 * Builds the About tab from the shared services. Version and build are read-only rows, and the
 * update button and switch call straight through to UpdateControls. The setup-wizard switch is
 * kept in step with the settings store in both directions. Each piece goes into a section from
 * SettingsForm, and finish() is called once all of them are in.
 */
#include "app/windows/settings/AboutTab.h"

#include "app/capture/CaptureSettings.h"
#include "app/windows/UpdateControls.h"
#include "app/windows/settings/SettingsChoices.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>

namespace zv {

namespace {

const QString kWebsite = QStringLiteral("https://orrinlabs.com/zelovantis");
const QString kDocumentation = QStringLiteral("https://orrinlabs.com/zelovantis/docs");

// "Version:" ... value: the label, blank space, the value in the secondary colour.
QWidget* infoRow(const QString& label, const QString& value, const char* name) {
    // No margins, so the pair lines up with the form's other rows; the stretch pushes the value to
    // the right edge.
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(new QLabel(label));
    line->addStretch(1);
    auto* shown = new QLabel(value);
    shown->setObjectName(QLatin1StringView(name));
    // Plain text, so a version string is always shown literally and never read as markup.
    shown->setTextFormat(Qt::PlainText);
    QPalette palette = shown->palette();
    palette.setColor(QPalette::WindowText, secondaryTextColor());
    shown->setPalette(palette);
    line->addWidget(shown);
    return row;
}

QLabel* link(const QString& text, const QString& url, const char* name) {
    // The address and the text are both HTML-escaped before going into the anchor, so a
    // translation holding '<' or '&' cannot break the markup. Rich text with external links lets a
    // click open the link in the system's browser.
    auto* label = new QLabel(
        QStringLiteral("<a href=\"%1\">%2</a>").arg(url.toHtmlEscaped(), text.toHtmlEscaped()));
    label->setObjectName(QLatin1StringView(name));
    label->setTextFormat(Qt::RichText);
    label->setOpenExternalLinks(true);
    return label;
}

} // namespace

QString AboutTab::appVersion() {
    return shownVersion(QStringLiteral(ZV_APP_VERSION));
}

QString AboutTab::appBuild() {
    return shownVersion(QStringLiteral(ZV_APP_BUILD));
}

AboutTab::AboutTab(const WindowServices& services, QWidget* parent) : SettingsForm(parent) {
    CaptureSettings& settings = services.settings;
    UpdateControls& updates = services.updates;

    QFormLayout* product = addSection(tr("Zelo Vantis"));
    product->addRow(infoRow(tr("Version:"), appVersion(), "appVersion"));
    product->addRow(infoRow(tr("Build:"), appBuild(), "appBuild"));

    QFormLayout* updateSection = addSection(tr("Updates"));
    auto* check = new QPushButton(tr("Check for Updates..."));
    check->setObjectName(QStringLiteral("checkForUpdates"));
    check->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Read once here, when the tab is built; a later change in whether a check can run does not
    // reach the button.
    check->setEnabled(updates.canCheckForUpdates());
    connect(check, &QPushButton::clicked, this, [&updates] { updates.checkForUpdates(); });
    updateSection->addRow(check);
    auto* automatic = new QCheckBox(tr("Automatically check for updates"));
    automatic->setObjectName(QStringLiteral("automaticallyChecksForUpdates"));
    automatic->setChecked(updates.automaticallyChecksForUpdates());
    connect(automatic, &QCheckBox::toggled, this,
            [&updates](bool on) { updates.setAutomaticallyChecksForUpdates(on); });
    updateSection->addRow(automatic);

    QFormLayout* onboarding = addSection(tr("Onboarding"));
    auto* wizard = new QCheckBox(tr("Show setup wizard on next launch"));
    wizard->setObjectName(QStringLiteral("showSetupWizard"));
    wizard->setToolTip(tr("Enable this to show the first-launch setup wizard again."));
    // On exactly while setup counts as not completed.
    auto showWizard = [wizard, &settings] {
        // The blocker keeps this programmatic check from emitting toggled, which would otherwise
        // write the same value back into the settings.
        const QSignalBlocker blocker(wizard);
        wizard->setChecked(!settings.hasCompletedSetup());
    };
    showWizard();
    // Follows setup completion when it changes anywhere else; with the checkbox as context, the
    // connection ends when the checkbox goes.
    connect(&settings, &CaptureSettings::hasCompletedSetupChanged, wizard, showWizard);
    // Checking the box stores setup as not completed, and clearing it stores completed: on gives
    // setHasCompletedSetup(false).
    connect(wizard, &QCheckBox::toggled, &settings,
            [&settings](bool on) { settings.setHasCompletedSetup(!on); });
    onboarding->addRow(wizard);

    QFormLayout* links = addSection({});
    links->addRow(link(tr("Website"), kWebsite, "website"));
    links->addRow(link(tr("Documentation"), kDocumentation, "documentation"));

    QFormLayout* maker = addSection({});
    maker->addRow(
        makeCaption(tr("Made by Orrin Labs for colourists who grade in DaVinci Resolve.")));
    finish();
}

} // namespace zv
