/*
 * Runs the eight-step setup wizard inside a fixed 560 by 460 frame. Above the frame are progress
 * dots and a title; below it are Back and forward buttons. showStep updates the dots, title and
 * buttons, then builds a fresh step widget through stepContent and places it in the scroll area,
 * replacing the previous one. PrerequisitesState is owned here and shared by the prerequisites,
 * setup and graph steps. While step 1 is shown, a connection copies a changed application path
 * into the settings. The completion flag is saved on "Get Started" and on every non-spontaneous
 * hide, so closing the window also stores it.
 */
#include "app/windows/setup/SetupWizardView.h"

#include "app/capture/CaptureSettings.h"
#include "app/resolve/PluginManager.h"
#include "app/resolve/PrerequisitesState.h"
#include "app/windows/setup/GraphStep.h"
#include "app/windows/setup/OutputDirectoryStep.h"
#include "app/windows/setup/PluginStep.h"
#include "app/windows/setup/PrerequisitesStep.h"
#include "app/windows/setup/ResolveSetupStep.h"
#include "app/windows/setup/ScreenshotLookup.h"
#include "app/windows/setup/SetupWizardRules.h"
#include "app/windows/setup/WelcomeStep.h"
#include "app/windows/setup/WizardLook.h"
#include "app/windows/widgets/SystemSymbol.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QVBoxLayout>

namespace zv {

namespace {

// Steps 3 and 4 are the two in-application setup pages. They are numbered 1 and 2 for
// resolveSetupPage.
constexpr int kResolveSetupFirst = 3;
constexpr int kResolveSetupSecond = 4;

QPixmap dot(const QColor& colour, qreal ratio) {
    // The pixmap is 8 by 8 times the pixel ratio in device pixels, for example 16 by 16 at ratio
    // 2. Setting the ratio lets the circle be drawn in 8 by 8 logical units and stay sharp.
    QPixmap pixmap(QSize(8, 8) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawEllipse(QRectF(0, 0, 8, 8));
    return pixmap;
}

QFrame* divider() {
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

} // namespace

SetupWizardView::SetupWizardView(const WindowServices& services, QWidget* parent)
    : SetupWizardView(services, std::make_unique<PrerequisitesState>(), parent) {}

SetupWizardView::SetupWizardView(const WindowServices& services,
                                 std::unique_ptr<PrerequisitesState> checks, QWidget* parent)
    : QWidget(parent), m_services(services), m_prereqState(std::move(checks)) {
    setWindowTitle(QStringLiteral("Setup"));
    // The login checkbox starts from what the system reports now, not from any stored setting.
    m_choices.launchAtLogin = m_services.loginItem.isEnabled();

    // The content has a fixed frame; the window takes its size from it.
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* frame = new QWidget;
    // The fixed frame sets the window's size. Content taller than the frame scrolls inside the
    // area instead of growing the window.
    frame->setFixedSize(560, 460);
    outer->addWidget(frame);
    auto* column = new QVBoxLayout(frame);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* dots = new QHBoxLayout;
    dots->setSpacing(8);
    dots->setContentsMargins(0, 20, 0, 0);
    dots->addStretch();
    for (int i = 0; i < wizardStepCount; ++i) {
        auto* dotLabel = new QLabel;
        dotLabel->setObjectName(QStringLiteral("stepDot"));
        dotLabel->setFixedSize(8, 8);
        m_dots.append(dotLabel);
        dots->addWidget(dotLabel);
    }
    dots->addStretch();
    column->addLayout(dots);

    m_title = wizardLabel(QString(), {TextStyle::headline, {}, 0, false});
    m_title->setObjectName(QStringLiteral("stepTitle"));
    m_title->setContentsMargins(0, 12, 0, 14);
    column->addWidget(m_title);
    column->addWidget(divider());

    m_area = new QScrollArea;
    m_area->setFrameShape(QFrame::NoFrame);
    m_area->setWidgetResizable(true);
    m_area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setThumbOnlyLook(m_area->verticalScrollBar());
    // The scroll area takes all the height left over by the dots, title and navigation.
    column->addWidget(m_area, 1);
    column->addWidget(divider());

    auto* navigation = new QHBoxLayout;
    navigation->setContentsMargins(20, 20, 20, 20);
    m_back = new QPushButton(QStringLiteral("Back"));
    m_back->setAutoDefault(false);
    connect(m_back, &QPushButton::clicked, this, &SetupWizardView::goBack);
    navigation->addWidget(m_back);
    navigation->addStretch();
    m_forward = new QPushButton;
    m_forward->setObjectName(QStringLiteral("forward"));
    m_forward->setAutoDefault(false);
    makeProminent(m_forward);
    // On the last step, the forward button finishes the wizard instead of advancing.
    connect(m_forward, &QPushButton::clicked, this, [this] {
        if (m_currentStep < wizardStepCount - 1)
            goNext();
        else
            getStarted();
    });
    navigation->addWidget(m_forward);
    column->addLayout(navigation);

    // Building step 0 here means the page, title and buttons are filled before the view is first
    // shown.
    showStep(0);
}

SetupWizardView::~SetupWizardView() {
    // The steps observe the checks; they go before the checks do.
    disconnect(m_pathWatch);
    // Step widgets connect to m_prereqState, which is destroyed when this destructor body ends,
    // before QWidget deletes the children. Deleting the scroll area here removes the page and its
    // steps first, and the path watch is cut for the same reason.
    delete m_area;
    m_area = nullptr;
}

void SetupWizardView::goBack() {
    if (m_currentStep > 0)
        showStep(m_currentStep - 1);
}

void SetupWizardView::goNext() {
    if (m_currentStep < wizardStepCount - 1)
        showStep(m_currentStep + 1);
}

void SetupWizardView::getStarted() {
    storeCompletionFlag();
    window()->close();
}

void SetupWizardView::storeCompletionFlag() {
    m_services.settings.setHasCompletedSetup(completedSetupFlag(m_choices.showWizardOnNextLaunch));
}

void SetupWizardView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Spontaneous show events, such as the window being restored, are skipped, and m_onScreen
    // stops a second show from running this again. That way the plugin check and the reading of
    // the stored flag happen once per appearance.
    if (event->spontaneous() || m_onScreen)
        return;
    m_onScreen = true;
    m_services.pluginManager.checkPluginStatus();
    // The checkbox starts ticked exactly when setup has not been completed before.
    m_choices.showWizardOnNextLaunch = !m_services.settings.hasCompletedSetup();
    // A page built before the wizard came on screen shows the choice as it is now.
    if (m_currentStep == wizardStepCount - 1)
        showStep(m_currentStep);
}

void SetupWizardView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (event->spontaneous() || !m_onScreen)
        return;
    m_onScreen = false;
    // Every real hide saves the flag, so closing the window without "Get Started" still records
    // the user's choice.
    storeCompletionFlag();
}

void SetupWizardView::showStep(int step) {
    m_currentStep = step;
    // The copy of a found path exists only while the prerequisites are on screen.
    disconnect(m_pathWatch);

    const QColor accent = symbolColor(SymbolColor::accent);
    const QColor passive = withOpacity(symbolColor(SymbolColor::grey), 0.3);
    for (int i = 0; i < m_dots.size(); ++i) {
        // The current step's dot is drawn in the accent colour and the others in faint grey. The
        // "current" property marks the current one on the widget.
        m_dots.at(i)->setPixmap(dot(i == step ? accent : passive, devicePixelRatioF()));
        m_dots.at(i)->setProperty("current", i == step);
    }
    m_title->setText(stepTitle());
    const WizardButtons buttons = wizardButtons(step);
    m_back->setVisible(buttons.showsBack);
    m_forward->setText(buttons.forward);

    // The step inside a column widened to the area, with its padding.
    auto* page = new QWidget;
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(24, 24, 24, 24);
    QWidget* content = stepContent();
    content->setObjectName(QStringLiteral("step"));
    content->setParent(page);
    pageLayout->addWidget(content);
    pageLayout->addStretch();
    // setWidget replaces and deletes the previous page, so each visit builds its step from scratch
    // and discards the old step's state and connections.
    m_area->setWidget(page);

    if (step == 1) {
        // Every time the step comes on screen: the checks run again, and a path they (or the
        // user) settle on afterwards is copied into the settings, a change only.
        m_watchedPath = m_prereqState->resolveAppPath();
        // The path is recorded before connecting, so only a later change is written. For example,
        // if no path becomes a found path, the settings are written once, and repeated changed
        // signals with that same path are ignored. A path that disappears updates the record but
        // leaves the settings alone.
        m_pathWatch = connect(m_prereqState.get(), &PrerequisitesState::changed, this, [this] {
            const std::optional<QString> path = m_prereqState->resolveAppPath();
            if (path == m_watchedPath)
                return;
            m_watchedPath = path;
            if (path)
                m_services.settings.setResolveAppPath(*path);
        });
        // The checks run after the watch is connected, so a path found by this run is copied as
        // well.
        m_prereqState->runChecks();
    }
}

QString SetupWizardView::stepTitle() const {
    return wizardStepTitle(m_currentStep);
}

QWidget* SetupWizardView::stepContent() {
    const int step = m_currentStep;
    switch (step) {
    case 0:
        return new WelcomeStep;
    case 1:
        return new PrerequisitesStep(*m_prereqState, m_services.panels);
    case 2:
        return new PluginStep(m_services.pluginManager);
    case kResolveSetupFirst:
    case kResolveSetupSecond: {
        // Maps step 3 to page 1 and step 4 to page 2.
        const int pageNumber = step - kResolveSetupFirst + 1;
        const ResolveSetupPage page =
            resolveSetupPage(pageNumber, needsManualLabel(m_prereqState->resolveVersionMajor()));
        auto* view = new ResolveSetupStep(page.title, page.details,
                                          loadScreenshot(page.imageNames, {}), page.expectedFile);
        // The details follow later check results, because the label rule depends on the reported
        // version. Using the view as context ends this connection when the page is replaced.
        connect(m_prereqState.get(), &PrerequisitesState::changed, view, [this, view, pageNumber] {
            view->setDetails(
                resolveSetupPage(pageNumber, needsManualLabel(m_prereqState->resolveVersionMajor()))
                    .details);
        });
        return view;
    }
    case 5:
        return new GraphStep(m_services.settings, *m_prereqState);
    case 6:
        return new OutputDirectoryStep(m_services.settings, m_services.panels);
    default:
        return new ReadyStep(m_choices, m_services.shortcuts, m_services.loginItem);
    }
}

} // namespace zv
