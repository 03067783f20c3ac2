#include "app/shell/AppShell.h"

#include "ShellFixture.h"
#include "app/platform/KeyGrabber.h"
#include "app/platform/TerminationSignals.h"
#include "app/shell/MenuBarView.h"
#include "app/shell/PanelBanner.h"
#include "app/windows/settings/PresetsTab.h"
#include "app/windows/settings/SettingsView.h"
#include "tests/TimerFence.h"

#include <QAbstractButton>
#include <QAction>
#include <QEventLoop>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <csignal>
#include <gtest/gtest.h>

namespace zv {
namespace {

using namespace std::chrono_literals;

// How long a queued step may take before the test gives up on it: nothing a busy machine reaches.
constexpr int kEventLimitMs = 60000;

class AppShellTest : public ::testing::Test {
protected:
    std::unique_ptr<AppShell> makeShell() {
        return makeShell(*f.captureService, [this](int exitStatus) {
            ++terminations;
            exitStatuses.append(exitStatus);
        });
    }
    std::unique_ptr<AppShell> makeShell(CaptureService& captureService,
                                        std::function<void(int)> terminate) {
        return std::make_unique<AppShell>(
            ShellServices{*f.settings, captureService, *f.pluginManager, *f.shortcuts, f.updates,
                          f.panels, f.revealer, [this] { ++customExports; }, std::move(terminate)},
            QStringLiteral("1.0.0"), QStringLiteral("/home/ana"), TrayPanel::Mode::window);
    }

    test::ShellFixture f;
    int customExports = 0;
    int terminations = 0;
    QList<int> exitStatuses;
};

TEST_F(AppShellTest, FirstLaunchDeclaresBothShortcutsAndOpensSetupOnce) {
    auto shell = makeShell();
    const auto setupWindow = [&] {
        return shell->windows().window(QStringLiteral("setup"));
    };
    // Started before the shell's delay, a timer of half its length falls due first.
    bool openHalfway = true;
    test::TimerFence halfway(SetupLaunchMenuBarIcon::kSetupDelay / 2,
                             [&] { openHalfway = setupWindow() != nullptr; });
    shell->start();

    const auto raw = f.store();
    EXPECT_EQ(raw->value("KeyboardShortcuts_captureLut").toString(),
              QStringLiteral(R"({"carbonKeyCode":37,"carbonModifiers":768})"));
    EXPECT_EQ(raw->value("KeyboardShortcuts_customExport").toString(),
              QStringLiteral(R"({"carbonKeyCode":40,"carbonModifiers":768})"));

    EXPECT_EQ(setupWindow(), nullptr);
    ASSERT_TRUE(halfway.wait());
    EXPECT_FALSE(openHalfway) << "0.2 s later only";
    ASSERT_TRUE(test::TimerFence(SetupLaunchMenuBarIcon::kSetupDelay).wait());
    QWidget* setup = setupWindow();
    ASSERT_NE(setup, nullptr) << "open once its delay has passed";
    EXPECT_TRUE(setup->isVisible());
    EXPECT_EQ(setup->windowTitle(), QStringLiteral("Setup"));

    // Once per run: showing the icon again, or closing the window, opens nothing more.
    setup->close();
    shell->trayPanel().show();
    ASSERT_TRUE(test::TimerFence(SetupLaunchMenuBarIcon::kSetupDelay).wait());
    EXPECT_FALSE(setup->isVisible());
    EXPECT_EQ(setupWindow(), setup);
}

TEST_F(AppShellTest, CompletedSetupOpensNoWindowAtLaunch) {
    f.settings->setHasCompletedSetup(true);
    auto shell = makeShell();
    shell->start();
    f.settings->setHasCompletedSetup(false); // only the next launch would look again
    ASSERT_TRUE(test::TimerFence(SetupLaunchMenuBarIcon::kSetupDelay).wait());
    EXPECT_EQ(shell->windows().window(QStringLiteral("setup")), nullptr);
    EXPECT_EQ(shell->windows().window(QStringLiteral("settings")), nullptr);
}

TEST_F(AppShellTest, ShortcutsAlreadyStoredAreKept) {
    f.shortcuts->setShortcut(AppShell::captureLutName, std::nullopt);
    f.settings->setHasCompletedSetup(true);
    makeShell()->start();
    EXPECT_EQ(f.shortcuts->shortcut(AppShell::captureLutName), std::nullopt);
    EXPECT_EQ(f.shortcuts->shortcut(AppShell::customExportName), AppShell::customExportDefault());
}

// Takes every key it is asked for and keeps the list of what it holds.
class HeldKeys : public KeyGrabber {
public:
    std::optional<QString> grab(const Shortcut& shortcut) override {
        held.append(shortcut);
        return std::nullopt;
    }
    void ungrab(const Shortcut& shortcut) override { held.removeAll(shortcut); }
    QList<Shortcut> held;
};

// The icon on screen tells the user (and a test driving the desktop) that the application is
// ready: a shortcut pressed as soon as the icon shows must not go by unseen.
TEST_F(AppShellTest, ShortcutsAreHeldOnceTheIconShows) {
    auto grabber = std::make_unique<HeldKeys>();
    const HeldKeys& keys = *grabber;
    GlobalShortcuts shortcuts(f.store(), std::move(grabber));
    f.settings->setHasCompletedSetup(true);
    AppShell shell(ShellServices{*f.settings, *f.captureService, *f.pluginManager, shortcuts,
                                 f.updates, f.panels, f.revealer, [] {},
                                 [](int) {
                                 }},
                   QStringLiteral("1.0.0"), QStringLiteral("/home/ana"), TrayPanel::Mode::window);
    std::optional<QList<Shortcut>> heldAtIcon;
    QObject::connect(&shell.trayPanel(), &TrayPanel::iconShown, &shell,
                     [&] { heldAtIcon = keys.held; });
    shell.start();
    ASSERT_TRUE(heldAtIcon.has_value());
    EXPECT_EQ(*heldAtIcon,
              (QList<Shortcut>{AppShell::captureLutDefault(), AppShell::customExportDefault()}));
}

TEST_F(AppShellTest, StoredResolvePathIsCheckedAtStart) {
    const QString installed = f.paths.resolveAppCandidates.first();
    const QString other = f.dir.filePath(QStringLiteral("elsewhere.txt"));
    QFile(other).open(QIODevice::WriteOnly);
    QDir().mkpath(installed);

    struct Case {
        QString stored;
        QString after;
    };
    const Case cases[] = {
        {QString(), installed},
        {f.dir.filePath(QStringLiteral("removed")), installed},
        {other, other}, // anything that exists stays
    };
    for (const Case& c : cases) {
        f.settings->setResolveAppPath(c.stored);
        checkResolveAppPath(*f.settings);
        EXPECT_EQ(f.settings->resolveAppPath(), c.after) << c.stored.toStdString();
    }
}

TEST_F(AppShellTest, WindowsOpenOnceAndComeBackToTheFront) {
    auto shell = makeShell();
    QWidget* settings = shell->openWindow(QStringLiteral("settings"));
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->windowTitle(), QStringLiteral("Zelo Vantis Settings"));
    EXPECT_TRUE(settings->isVisible());
    EXPECT_EQ(shell->openWindow(QStringLiteral("settings")), settings);
    EXPECT_TRUE(settings->isVisible());
    QWidget* setup = shell->openWindow(QStringLiteral("setup"));
    EXPECT_NE(setup, settings);
    setup->close();
    EXPECT_EQ(shell->openWindow(QStringLiteral("setup")), setup) << "the wizard keeps its step";
    EXPECT_EQ(shell->openWindow(QStringLiteral("other")), nullptr);
}

// Closing the settings window discards its view: the next opening shows General with no preset
// selected, whatever the last window showed, also when it opens again before the closed one is
// gone.
TEST_F(AppShellTest, TheSettingsWindowStartsAfreshEachTimeItOpens) {
    auto shell = makeShell();
    for (bool deletedMeanwhile : {true, false}) {
        auto* first = qobject_cast<SettingsView*>(shell->openWindow(QStringLiteral("settings")));
        ASSERT_NE(first, nullptr);
        first->tabs()->setCurrentIndex(2);
        first->presetsTab()->selectPreset(f.settings->savedPresets().first().id);
        QPointer<QWidget> closed(first);
        first->close();
        if (deletedMeanwhile)
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        auto* again = qobject_cast<SettingsView*>(shell->openWindow(QStringLiteral("settings")));
        ASSERT_NE(again, nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(closed.isNull()) << "deleted meanwhile: " << deletedMeanwhile;
        EXPECT_TRUE(again->isVisible());
        EXPECT_EQ(again->tabs()->currentIndex(), 0);
        EXPECT_EQ(again->presetsTab()->selectedPresetId(), std::nullopt);
        again->close();
    }
}

TEST_F(AppShellTest, CaptureStartsAfterTheClickHandlerHasReturned) {
    auto shell = makeShell();
    shell->panel().captureButton()->click();
    // Nothing ran inside the click.
    EXPECT_EQ(f.captureService->state(), CaptureState::idle());
    // No output folder: the capture fails at once, with its notification.
    (void)QTest::qWaitFor(
        [&] { return f.captureService->state().kind() == CaptureState::Kind::error; },
        kEventLimitMs);
    ASSERT_EQ(f.captureService->state().kind(), CaptureState::Kind::error);
    EXPECT_EQ(f.notifier.titles, QStringList{QStringLiteral("Capture Failed")});
    EXPECT_FALSE(shell->panel().captureBanner()->isHidden());

    shell->panel().captureBanner()->dismissButton()->click();
    EXPECT_EQ(f.captureService->state(), CaptureState::idle());
    EXPECT_TRUE(shell->panel().captureBanner()->isHidden());
}

TEST_F(AppShellTest, CaptureButtonsAreOffWhileCapturing) {
    auto shell = makeShell();
    MenuBarView& panel = shell->panel();
    f.captureService->setState(CaptureState::capturing());
    EXPECT_FALSE(panel.captureButton()->isEnabled());
    EXPECT_FALSE(panel.customExportButton()->isEnabled());
    f.captureService->setState(CaptureState::success(QStringLiteral("A.cube")));
    EXPECT_TRUE(panel.captureButton()->isEnabled());
    EXPECT_TRUE(panel.customExportButton()->isEnabled());
}

TEST_F(AppShellTest, WindowActionsRunAMomentAfterTheClick) {
    auto shell = makeShell();
    MenuBarView& panel = shell->panel();
    panel.settingsButton()->click();
    EXPECT_EQ(shell->windows().window(QStringLiteral("settings")), nullptr);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return shell->windows().window(QStringLiteral("settings")) != nullptr; },
        kEventLimitMs));

    panel.customExportButton()->click();
    EXPECT_EQ(customExports, 0);
    (void)QTest::qWaitFor([&] { return customExports == 1; }, kEventLimitMs);
    EXPECT_EQ(customExports, 1);

    QAction* updates = panel.pluginMenu()->actions().last();
    ASSERT_EQ(updates->text(), QStringLiteral("Check for Updates..."));
    updates->trigger();
    EXPECT_EQ(f.updates.checks, 0);
    (void)QTest::qWaitFor([&] { return f.updates.checks == 1; }, kEventLimitMs);
    EXPECT_EQ(f.updates.checks, 1);
}

TEST_F(AppShellTest, WithoutAnUpdateFeedCheckForUpdatesIsOff) {
    f.updates.canCheck = false;
    auto shell = makeShell();
    QAction* updates = shell->panel().pluginMenu()->actions().last();
    ASSERT_EQ(updates->text(), QStringLiteral("Check for Updates..."));
    EXPECT_FALSE(updates->isEnabled());
}

TEST_F(AppShellTest, InstallFromTheBannerLinksTheCarriedBundle) {
    auto shell = makeShell();
    MenuBarView& panel = shell->panel();
    ASSERT_FALSE(panel.pluginBanner()->isHidden());
    EXPECT_EQ(panel.pluginMenu()->actions().first()->text(), QStringLiteral("Install OFX Plugin"));
    panel.pluginBanner()->installButton()->click();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return f.pluginManager->isPluginInstalled(); }, kEventLimitMs));
    EXPECT_TRUE(panel.pluginBanner()->isHidden());
    QStringList items;
    for (QAction* action : panel.pluginMenu()->actions())
        items << action->text();
    EXPECT_EQ(items, (QStringList{"Plugin Installed", "Show in Files", "", "Reinstall Plugin", "",
                                  "Check for Updates..."}));
}

TEST_F(AppShellTest, ShowInFilesAppearsOnceALutWasWritten) {
    auto shell = makeShell();
    MenuBarView& panel = shell->panel();
    EXPECT_TRUE(panel.showLastCaptureButton()->isHidden());
    f.captureService->setLastCapturedFile(f.dir.filePath(QStringLiteral("luts/A.cube")));
    ASSERT_FALSE(panel.showLastCaptureButton()->isHidden());
    EXPECT_EQ(panel.showLastCaptureButton()->text(), QStringLiteral("Show in Files"));
    panel.showLastCaptureButton()->click();
    (void)QTest::qWaitFor([&] { return !f.revealer.revealed.isEmpty(); }, kEventLimitMs);
    EXPECT_EQ(f.revealer.revealed, QStringList{f.dir.filePath(QStringLiteral("luts/A.cube"))});
}

TEST_F(AppShellTest, QuitEndsTheApplicationAfterARunningCapture) {
    auto shell = makeShell();
    shell->panel().quitButton()->click();
    (void)QTest::qWaitFor([&] { return terminations == 1; }, kEventLimitMs);
    ASSERT_EQ(terminations, 1);

    f.captureService->setState(CaptureState::capturing());
    shell->quit();
    shell->quit();
    // Whatever the two calls queued has run.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(terminations, 1);
    // Meanwhile the panel says why the application is still there.
    EXPECT_EQ(shell->panel().quitButton()->text(), QStringLiteral("Quits when the capture ends"));
    EXPECT_FALSE(shell->panel().quitButton()->isEnabled());
    // The state changes before the outcome is told: the application waits until it has been.
    f.captureService->setState(CaptureState::success(QStringLiteral("A.cube")));
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(terminations, 1);
    emit f.captureService->captureEnded();
    (void)QTest::qWaitFor([&] { return terminations == 2; }, kEventLimitMs);
    EXPECT_EQ(terminations, 2);
    EXPECT_EQ(exitStatuses, QList<int>({EXIT_SUCCESS, EXIT_SUCCESS}));
}

// Alerts that wait for an answer as a modal alert does, in an event loop of their own, until
// they are cancelled: no user answers here. One still waiting after a minute (far more than any
// busy machine needs) fails the test and answers "Cancel" itself.
class WaitingAlerts : public CaptureAlerts {
public:
    bool showOverwriteConfirmation(const QString&) override {
        waitForCancel();
        return false;
    }
    PreflightAnswer showPreflightWarning(const QList<PreflightWarning>&) override {
        waitForCancel();
        return {};
    }
    // Told, not asked: nothing to wait for.
    void showCleanupFailure(const QString&) override {}
    void cancelOpenAlert() override {
        if (m_open)
            m_open->exit(1);
    }

    // Runs inside the alert, once it waits.
    std::function<void()> whileOpen;
    int shown = 0;
    int cancelled = 0;

private:
    void waitForCancel() {
        ++shown;
        QEventLoop loop;
        m_open = &loop;
        QTimer::singleShot(0, &loop, whileOpen);
        QTimer::singleShot(kEventLimitMs, &loop, [&loop] {
            ADD_FAILURE() << "the alert was never cancelled";
            loop.exit(0);
        });
        cancelled += loop.exec();
        m_open = nullptr;
    }

    QEventLoop* m_open = nullptr;
};

// A logout's SIGTERM while "File Already Exists" waits: the alert is answered "Cancel", the
// capture ends as a cancelled one (nothing written, no notification, the colour application never
// asked: its bridge here finds no Python, so any call would end in an error), and the application
// ends with status 0.
TEST_F(AppShellTest, ASignalWhileAnAlertWaitsAnswersItCancelAndEndsTheApplication) {
    WaitingAlerts alerts;
    const QString requests = f.dir.filePath(QStringLiteral("requests"));
    CaptureService captureService(*f.connector, TriggerFileManager(requests), alerts, f.notifier);
    auto shell =
        makeShell(captureService, [](int exitStatus) { QCoreApplication::exit(exitStatus); });
    // Wired as the application wires them.
    TerminationSignals termination;
    ASSERT_TRUE(termination.error().isEmpty()) << termination.error().toStdString();
    QObject::connect(&termination, &TerminationSignals::received, shell.get(), &AppShell::quit);

    const QString luts = f.dir.filePath(QStringLiteral("luts"));
    ASSERT_TRUE(QDir().mkpath(luts));
    f.settings->setOutputDirectory(luts);
    QFile existing(QDir(luts).filePath(f.settings->generateFilename() + QStringLiteral(".cube")));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("an older LUT");
    existing.close();

    alerts.whileOpen = [] {
        ::raise(SIGTERM);
    };
    shell->requestCapture();
    QTimer limit;
    limit.callOnTimeout([] { QCoreApplication::exit(1); });
    limit.start(2 * kEventLimitMs);
    EXPECT_EQ(QCoreApplication::exec(), 0) << "the application ends, with status 0";

    EXPECT_EQ(alerts.shown, 1);
    EXPECT_EQ(alerts.cancelled, 1) << "the open alert was cancelled";
    EXPECT_EQ(captureService.state(), CaptureState::idle());
    EXPECT_TRUE(f.notifier.titles.isEmpty());
    ASSERT_TRUE(existing.open(QIODevice::ReadOnly));
    EXPECT_EQ(existing.readAll(), QByteArray("an older LUT"));
    EXPECT_TRUE(QDir(requests).isEmpty()) << "no request is left";
}

TEST(PopupPositionTest, NextToTheIconAndInsideTheScreen) {
    const QRect screen(0, 0, 1920, 1080);
    const QSize panel(500, 700);
    struct Case {
        QRect icon;
        QPoint place;
    };
    const Case cases[] = {
        {QRect(1000, 0, 24, 24), QPoint(761, 28)},     // top bar: below, centred
        {QRect(1000, 1056, 24, 24), QPoint(761, 352)}, // bottom bar: above
        {QRect(1890, 0, 24, 24), QPoint(1420, 28)},    // near the right edge: kept inside
        {QRect(), QPoint(1416, 4)},                    // no place known: top right
    };
    for (const Case& c : cases)
        EXPECT_EQ(popupPosition(c.icon, panel, screen), c.place);
}

} // namespace
} // namespace zv
