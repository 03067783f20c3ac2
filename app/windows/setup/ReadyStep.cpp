/*
 * Builds the wizard's last page, which has a mock of the menu-bar item, two checkboxes and four
 * tips. The "Launch at login" checkbox sends each toggle through changeLoginItem. It writes the
 * result into the shared WizardChoices and then redraws itself from those choices, so the box
 * always shows what the system accepted. The shortcut tip is drawn from GlobalShortcuts at
 * construction and redrawn whenever the capture shortcut changes. The choices object is owned by
 * the caller and outlives the page, which only reads and writes its fields.
 */
#include "app/windows/setup/ReadyStep.h"

#include "app/platform/GlobalShortcuts.h"
#include "app/platform/SetupPlatformWords.h"
#include "app/windows/LoginItemControls.h"
#include "app/windows/setup/SetupWizardRules.h"
#include "app/windows/setup/WizardLook.h"
#include "app/windows/widgets/SystemSymbol.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace zv {

namespace {

// The shortcut name that the tip describes. Changes to other shortcuts are ignored.
const QString kCaptureLut = QStringLiteral("captureLut");

// The mock of the application's menu-bar item.
QWidget* menuBarIconCallout() {
    // A faint rounded panel 460 wide that imitates the menu-bar entry: an icon badge, the
    // application name and a platform-specific caption on the right.
    QFrame* callout = roundedBox(withOpacity(symbolColor(SymbolColor::secondary), 0.08), 10);
    callout->setObjectName(QStringLiteral("menuBarIconCallout"));
    callout->setFixedWidth(460);
    auto* row = new QHBoxLayout(callout);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(10);
    QFrame* badge = roundedBox(withOpacity(symbolColor(SymbolColor::primary), 0.08), 8);
    auto* badgeLayout = new QHBoxLayout(badge);
    badgeLayout->setContentsMargins(8, 8, 8, 8);
    badgeLayout->addWidget(
        symbolLabel(QStringLiteral("cube.transparent"), 18, symbolColor(SymbolColor::primary)));
    row->addWidget(badge);
    row->addWidget(
        wizardLabel(QStringLiteral("Zelo Vantis"), {TextStyle::headline, {}, 0, false, false}));
    row->addStretch();
    row->addWidget(
        wizardLabel(setupPlatformWords().menuBarMockCaption,
                    {TextStyle::caption, symbolColor(SymbolColor::secondary), 0, false, false}));
    return callout;
}

// One tip row: an accent symbol, then the text with stretch 1 so that it takes the remaining width
// and wraps there.
QWidget* tip(const QString& symbol, QLabel* text) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(symbolLabel(symbol, 12, symbolColor(SymbolColor::accent)));
    layout->addWidget(text, 1);
    return row;
}

QLabel* tipText(const QString& text) {
    return wizardLabel(text, {TextStyle::body, {}, 0, true, false});
}

} // namespace

ReadyStep::ReadyStep(WizardChoices& choices, GlobalShortcuts& shortcuts,
                     LoginItemControls& loginItem, QWidget* parent)
    : QWidget(parent), m_choices(choices), m_shortcuts(shortcuts), m_loginItem(loginItem) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    column->addWidget(
        symbolLabel(QStringLiteral("checkmark.seal.fill"), 44, symbolColor(SymbolColor::green)), 0,
        Qt::AlignHCenter);
    column->addWidget(wizardLabel(QStringLiteral("You're all set."), {TextStyle::title2}), 0,
                      Qt::AlignHCenter);
    column->addWidget(wizardLabel(setupPlatformWords().menuBarHint,
                                  {TextStyle::body, symbolColor(SymbolColor::secondary)}),
                      0, Qt::AlignHCenter);
    column->addWidget(menuBarIconCallout(), 0, Qt::AlignHCenter);

    // The choices come before the tips: in the wizard's fixed frame the step scrolls, and the
    // choice that brings the wizard back at every launch must be in sight without scrolling.
    auto* boxes = new QVBoxLayout;
    boxes->setSpacing(8);
    boxes->setContentsMargins(0, 6, 0, 0);
    m_launchAtLogin = new QCheckBox(QStringLiteral("Launch at login"));
    // Each toggle asks the system to change the login item. Whatever it settles on is stored in
    // the choices, and then the checkbox is reset from them. For example, if the user ticks the
    // box and the system refuses, shown is the system's current false. The box unticks itself, and
    // the red line below gives the reason.
    connect(m_launchAtLogin, &QCheckBox::toggled, this, [this](bool on) {
        const LoginItemChange change = changeLoginItem(m_loginItem, on);
        m_choices.launchAtLogin = change.shown;
        m_choices.loginItemProblem = change.problem;
        refreshLoginItem();
    });
    boxes->addWidget(m_launchAtLogin, 0, Qt::AlignHCenter);
    m_loginItemProblem =
        wizardLabel(QString(), {TextStyle::caption, symbolColor(SymbolColor::red), 460});
    m_loginItemProblem->setObjectName(QStringLiteral("loginItemProblem"));
    boxes->addWidget(m_loginItemProblem, 0, Qt::AlignHCenter);
    auto* showAgain = new QCheckBox(QStringLiteral("Show this wizard on next launch"));
    // The box is set before its connection is made, so giving it its starting value writes nothing
    // back into the choices.
    showAgain->setChecked(m_choices.showWizardOnNextLaunch);
    connect(showAgain, &QCheckBox::toggled, this,
            [this](bool on) { m_choices.showWizardOnNextLaunch = on; });
    boxes->addWidget(showAgain, 0, Qt::AlignHCenter);
    column->addLayout(boxes);

    auto* tips = new QWidget;
    tips->setObjectName(QStringLiteral("tips"));
    tips->setFixedWidth(460);
    auto* tipColumn = new QVBoxLayout(tips);
    tipColumn->setContentsMargins(0, 0, 0, 0);
    tipColumn->setSpacing(8);
    tipColumn->addWidget(
        tip(QStringLiteral("menubar.rectangle"), tipText(setupPlatformWords().menuBarTip)));
    // The shortcut tip starts empty and is filled by refreshShortcutTip at the end of the
    // constructor.
    m_shortcutTip = tipText(QString());
    m_shortcutTip->setObjectName(QStringLiteral("shortcutTip"));
    tipColumn->addWidget(tip(QStringLiteral("keyboard"), m_shortcutTip));
    tipColumn->addWidget(tip(QStringLiteral("exclamationmark.triangle"),
                             tipText(QStringLiteral("Disable spatial effects before capture (blur, "
                                                    "sharpen, grain, etc.)"))));
    tipColumn->addWidget(
        tip(QStringLiteral("gearshape"), tipText(setupPlatformWords().settingsTip)));
    column->addWidget(tips, 0, Qt::AlignHCenter);

    // Only a change to the capture shortcut rewrites the tip. The tip then shows the newly
    // recorded keys, or the platform default when none are recorded.
    connect(&m_shortcuts, &GlobalShortcuts::shortcutChanged, this, [this](const QString& name) {
        if (name == kCaptureLut)
            refreshShortcutTip();
    });
    // Both refreshes run last, once every widget they touch exists. This also gives the login
    // checkbox its first value, from the choices.
    refreshShortcutTip();
    refreshLoginItem();
}

void ReadyStep::refreshShortcutTip() {
    m_shortcutTip->setText(captureShortcutTip(m_shortcuts.shortcut(kCaptureLut)));
}

void ReadyStep::refreshLoginItem() {
    {
        // The blocker stops setChecked from emitting toggled. Without it, resetting the box after
        // a refused change would fire the handler again and send a second request to the system.
        const QSignalBlocker blocker(m_launchAtLogin);
        m_launchAtLogin->setChecked(m_choices.launchAtLogin);
    }
    m_loginItemProblem->setText(m_choices.loginItemProblem.value_or(QString()));
    m_loginItemProblem->setVisible(m_choices.loginItemProblem.has_value());
}

} // namespace zv
