/*
 * Drives the setup wizard onto its prerequisites step against a harness that serves a scriptable
 * application, then checks what each row and note shows once the background checks settle, and
 * which found application path is copied into the settings. Each test builds PlatformPaths with
 * chosen candidates and opens the wizard with a PrerequisitesState bounded by kProbeLimit. It
 * clicks Next to reach the step, then waits in settle until both slow checks leave the checking
 * state. Rows and notes are read back from the widgets by object name and by their title, status
 * and fullText properties, so the tests see what the user sees rather than the state's own values.
 */
#include "app/resolve/PrerequisitesState.h"
#include "app/windows/setup/PrerequisitesContent.h"
#include "app/windows/setup/SetupWizardView.h"
#include "testing/resolve-sim/ResolveSimHarness.h"
#include "tests/QtPrinting.h"
#include "tests/windows/WizardTestSupport.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

// The prerequisites step as it shows the real checks run against the stand-in for the colour
// application, and what it copies into the settings.
namespace zv {
namespace {

using sim::ResolveSimHarness;
using namespace std::chrono_literals;

// Probes against a stand-in are quick; the limit is for one that hangs, with room for a machine
// running several suites at once. The wait for the checks allows a little more.
constexpr auto kProbeLimit = 60s;
// 200000 ms is 200 s, set against the 60 s limit on a single probe.
constexpr int kSettleLimitMs = 200000;

// What one prerequisite row shows: the status icon's value, the detail text while it is visible,
// whether any of its buttons is visible, and whether its caption is visible.
struct RowShown {
    PrereqStatus status = PrereqStatus::checking;
    QString detail;
    bool browse = false;
    bool caption = false;
};

class PrerequisitesStepSimTest : public testing::Test {
protected:
    // The checks with `apps` as the installed candidates and the tests' interpreter, or none.
    PlatformPaths paths(const QStringList& apps, bool python = true) {
        // Starts from the Linux defaults and replaces only the application and interpreter
        // candidates, so the probes look only where the test puts things.
        PlatformPaths p = linuxPlatformPaths();
        p.resolveAppCandidates = apps;
        // Without an interpreter, the single candidate is a path inside the fixture folder that
        // nothing here creates, so the Python check cannot find one.
        p.pythonCandidates = {python ? ResolveSimHarness::pythonPath()
                                     : fixture.dir().filePath(QStringLiteral("no-python"))};
        return p;
    }
    // A path in the fixture folder with no application in it, standing for nothing found at the
    // usual places.
    QString missingApp() const { return fixture.dir().filePath(QStringLiteral("no-resolve")); }

    std::unique_ptr<SetupWizardView> open(const PlatformPaths& p) {
        // The wizard takes fixture.services(), so the settings and the open-panel answers the test
        // sets are the ones the wizard uses.
        auto wizard = std::make_unique<SetupWizardView>(
            fixture.services(), std::make_unique<PrerequisitesState>(p, kProbeLimit));
        wizard->show();
        return wizard;
    }
    // The connection and scripting checks finish in the background. settle returns once neither
    // reports checking, and records a fatal failure if that has not happened within
    // kSettleLimitMs.
    static void settle(SetupWizardView& wizard) {
        PrerequisitesState& state = wizard.prerequisites();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return state.resolveConnected() != PrereqStatus::checking &&
                       state.scriptingWorks() != PrereqStatus::checking;
            },
            kSettleLimitMs));
    }
    // Clicks the first visible button labelled Next; when none is visible it does nothing.
    static void next(SetupWizardView& wizard) {
        for (QAbstractButton* b : wizard.findChildren<QAbstractButton*>())
            if (b->text() == QStringLiteral("Next") && b->isVisibleTo(&wizard))
                return b->click();
    }
    // Returns null when no visible button carries the text.
    static QAbstractButton* button(SetupWizardView& wizard, const QString& text) {
        for (QAbstractButton* b : wizard.findChildren<QAbstractButton*>())
            if (b->text() == text && b->isVisibleTo(&wizard))
                return b;
        return nullptr;
    }
    // Matches rows by their title property. The status is read from the icon label's status
    // property as an integer. The detail comes from the fullText property, and only while the
    // detail label is visible; otherwise it is an empty string.
    static RowShown row(SetupWizardView& wizard, const QString& title) {
        for (QWidget* r : wizard.findChildren<QWidget*>(QStringLiteral("prerequisiteRow"))) {
            if (r->property("title").toString() != title)
                continue;
            RowShown shown;
            shown.status = static_cast<PrereqStatus>(
                r->findChild<QLabel*>(QStringLiteral("statusIcon"))->property("status").toInt());
            auto* detail = r->findChild<QLabel*>(QStringLiteral("detail"));
            shown.detail =
                detail->isVisibleTo(&wizard) ? detail->property("fullText").toString() : QString();
            // browse ends up true if any button in the row is visible, whatever its text.
            for (QAbstractButton* b : r->findChildren<QAbstractButton*>())
                shown.browse = shown.browse || b->isVisibleTo(&wizard);
            shown.caption = r->findChild<QLabel*>(QStringLiteral("caption"))->isVisibleTo(&wizard);
            return shown;
        }
        // An unknown title fails the test but still returns a default RowShown, whose status is
        // checking.
        ADD_FAILURE() << "no row " << title.toStdString();
        return {};
    }
    // Builds the notes from which named widgets are visible. The old-version number is the second
    // space-separated word of the warning's text: a second word of 19 gives 19, and a non-numeric
    // word gives 0 from toLongLong.
    static PrerequisiteNotes notes(SetupWizardView& wizard) {
        PrerequisiteNotes shown;
        auto isShown = [&](const char* name) {
            return wizard.findChild<QWidget*>(QString::fromLatin1(name))->isVisibleTo(&wizard);
        };
        shown.pythonNotFoundBox = isShown("pythonNotFoundBox");
        shown.compatibilityBox = isShown("compatibilityBox");
        if (isShown("oldVersionWarning")) {
            const QString text =
                wizard.findChild<QLabel*>(QStringLiteral("oldVersionWarning"))->text();
            shown.oldVersionWarning = text.section(QLatin1Char(' '), 1, 1).toLongLong();
        }
        return shown;
    }

    test::WizardServices fixture;
};

// Runs five outcomes through the same path: a working app at version 20 or 19, no interpreter, the
// app stopped, and an app whose library does not load. For each one it checks the rows, the notes
// and the stored path, then walks on to see whether a node label is asked for.
TEST_F(PrerequisitesStepSimTest, EachOutcomeShowsItsRowsAndNotes) {
    enum class App { standIn, broken, none };
    struct Case {
        const char* name;
        const char* version;
        bool python;
        App app;
        bool stopped;
        PrereqStatus connected;
        PrereqStatus scripting;
        PrereqStatus versionRow;
        // The notes are written as aggregate initialisers; the middle member is the optional
        // old-version number, given only in the version 19 case.
        PrerequisiteNotes notes;
    };
    const Case cases[] = {
        {"all passed on 20",
         "20.2.0",
         true,
         App::standIn,
         false,
         PrereqStatus::pass,
         PrereqStatus::pass,
         PrereqStatus::pass,
         {}},
        {"version 19",
         "19.1.3",
         true,
         App::standIn,
         false,
         PrereqStatus::pass,
         PrereqStatus::pass,
         PrereqStatus::pass,
         {false, 19, false}},
        {"Python missing",
         "20.2.0",
         false,
         App::standIn,
         false,
         PrereqStatus::skip,
         PrereqStatus::skip,
         PrereqStatus::skip,
         {true, std::nullopt, false}},
        {"not running",
         "20.2.0",
         true,
         App::standIn,
         true,
         PrereqStatus::fail,
         PrereqStatus::pass,
         PrereqStatus::skip,
         {}},
        {"library does not load",
         "20.2.0",
         true,
         App::broken,
         false,
         PrereqStatus::fail,
         PrereqStatus::fail,
         PrereqStatus::skip,
         {false, std::nullopt, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts its own harness reporting c.version, so no running state carries from
        // one case to the next.
        ResolveSimHarness sim(QJsonObject{{"version", c.version}});
        ASSERT_TRUE(sim.ok()) << sim.error().toStdString();
        // Stopping after start leaves the app path in place, so the app row still passes while the
        // connection row fails.
        if (c.stopped)
            sim.stop();
        // Only App::standIn selects the working app path; any other value probes the broken one.
        const QString app = c.app == App::standIn ? sim.appPath() : sim.brokenAppPath();
        auto wizard = open(paths({app}, c.python));
        next(*wizard);
        settle(*wizard);
        // Without an interpreter the Python row fails, while the connection, scripting and version
        // rows are skipped rather than failed.
        EXPECT_EQ(row(*wizard, QStringLiteral("Python 3")).status,
                  c.python ? PrereqStatus::pass : PrereqStatus::fail);
        EXPECT_EQ(row(*wizard, QStringLiteral("Resolve App")).status, PrereqStatus::pass);
        EXPECT_EQ(row(*wizard, QStringLiteral("Resolve App")).detail, app);
        EXPECT_EQ(row(*wizard, QStringLiteral("DaVinci Resolve")).status, c.connected);
        EXPECT_EQ(row(*wizard, QStringLiteral("Scripting API")).status, c.scripting);
        const RowShown version = row(*wizard, QStringLiteral("Resolve Version"));
        EXPECT_EQ(version.status, c.versionRow);
        // The version row shows the version text only when it passes; any other status shows
        // Unknown.
        EXPECT_EQ(version.detail, c.versionRow == PrereqStatus::pass
                                      ? QString::fromLatin1(c.version)
                                      : QStringLiteral("Unknown"));
        EXPECT_EQ(notes(*wizard), c.notes);
        // This holds in every case, including those where the connection fails, because the app
        // row itself passes.
        EXPECT_EQ(fixture.settings->resolveAppPath(), app) << "the found application is stored";

        // What the later steps make of the version found.
        next(*wizard);
        next(*wizard);
        next(*wizard);
        // A label is needed when the version row did not pass or the version starts with 19. For
        // example, not running (skip) and 19.1.3 need it, while 20.2.0 passing does not.
        const bool labelNeeded = c.versionRow != PrereqStatus::pass ||
                                 QString::fromLatin1(c.version).startsWith(QLatin1String("19"));
        EXPECT_EQ(wizard->findChild<QLabel*>(QStringLiteral("details"))
                      ->text()
                      .startsWith(QLatin1String("Label the HALD node")),
                  labelNeeded);
        next(*wizard);
        EXPECT_EQ(wizard->findChild<QLineEdit*>(QStringLiteral("haldNodeLabel"))
                      ->isVisibleTo(wizard.get()),
                  labelNeeded);
    }
}

// With nothing at the usual places, the app row fails and shows a browse button and caption, and
// the connection row is skipped. A cancelled panel changes nothing. Choosing the harness app
// passes the row at once, stores the path and starts the connection check again.
TEST_F(PrerequisitesStepSimTest, ResolveLocatedByHandIsCheckedAndStored) {
    ResolveSimHarness sim(QJsonObject{{"version", "20.2.0"}});
    ASSERT_TRUE(sim.ok()) << sim.error().toStdString();
    // A stored path sets where the open panel starts: /opt/resolve leads to /opt, as checked
    // below.
    fixture.settings->setResolveAppPath(QStringLiteral("/opt/resolve"));
    auto wizard = open(paths({missingApp()}));
    next(*wizard);
    settle(*wizard);
    RowShown app = row(*wizard, QStringLiteral("Resolve App"));
    EXPECT_EQ(app.status, PrereqStatus::fail);
    EXPECT_TRUE(app.browse);
    EXPECT_TRUE(app.caption);
    EXPECT_EQ(row(*wizard, QStringLiteral("DaVinci Resolve")).status, PrereqStatus::skip);

    // Answers are used in order: the first click gets a cancel (nullopt), the second gets the
    // harness app.
    fixture.panels.answers = {std::nullopt, sim.appPath()};
    button(*wizard, QStringLiteral("Browse..."))->click();
    EXPECT_EQ(row(*wizard, QStringLiteral("Resolve App")).status, PrereqStatus::fail);
    // The cancelled panel leaves the stored path untouched.
    EXPECT_EQ(fixture.settings->resolveAppPath(), QStringLiteral("/opt/resolve"));

    button(*wizard, QStringLiteral("Browse..."))->click();
    app = row(*wizard, QStringLiteral("Resolve App"));
    EXPECT_EQ(app.status, PrereqStatus::pass) << "at once, before the connection check";
    EXPECT_EQ(app.detail, sim.appPath());
    EXPECT_FALSE(app.caption);
    // The connection row is back to checking, so choosing a path starts a new run of the checks.
    EXPECT_EQ(row(*wizard, QStringLiteral("DaVinci Resolve")).status, PrereqStatus::checking);
    EXPECT_EQ(fixture.settings->resolveAppPath(), sim.appPath());
    settle(*wizard);
    EXPECT_EQ(row(*wizard, QStringLiteral("DaVinci Resolve")).status, PrereqStatus::pass);
    EXPECT_EQ(row(*wizard, QStringLiteral("Resolve Version")).detail, QStringLiteral("20.2.0"));

    // Two clicks make two panel requests; only the first is checked in detail.
    ASSERT_EQ(fixture.panels.requests.size(), 2);
    EXPECT_EQ(fixture.panels.requests[0].kind, OpenPanelRequest::Kind::application);
    EXPECT_EQ(fixture.panels.requests[0].message,
              QStringLiteral("Select DaVinci Resolve application"));
    EXPECT_EQ(fixture.panels.requests[0].startDirectory, QStringLiteral("/opt"));

    // Checking again: nothing at the usual places, but the chosen application is still probed.
    button(*wizard, QStringLiteral("Re-check"))->click();
    settle(*wizard);
    // The candidate list still holds only the missing app, so the app row fails again.
    EXPECT_EQ(row(*wizard, QStringLiteral("Resolve App")).status, PrereqStatus::fail);
    EXPECT_EQ(row(*wizard, QStringLiteral("DaVinci Resolve")).status, PrereqStatus::pass);
}

// A found path reaches the settings only while the prerequisites step is shown and only when it
// differs from the path the state already holds. The stored /opt/resolve makes any copy visible.
TEST_F(PrerequisitesStepSimTest, AFoundPathIsCopiedOnlyWhileTheStepIsShown) {
    ResolveSimHarness sim(QJsonObject{{"version", "20.2.0"}});
    ASSERT_TRUE(sim.ok()) << sim.error().toStdString();
    const QString stored = QStringLiteral("/opt/resolve");
    fixture.settings->setResolveAppPath(stored);
    auto wizard = open(paths({sim.appPath()}));

    // Checks that find the application while the wizard shows another step copy nothing.
    wizard->prerequisites().runChecks();
    settle(*wizard);
    EXPECT_EQ(wizard->prerequisites().resolveAppPath(), sim.appPath());
    EXPECT_EQ(fixture.settings->resolveAppPath(), stored);

    // Nor does a run on the step that settles on the path already held: only a change copies.
    next(*wizard);
    settle(*wizard);
    EXPECT_EQ(fixture.settings->resolveAppPath(), stored);
    // Setting the path the state already holds is no change, so nothing is copied.
    wizard->prerequisites().setResolveAppPath(sim.appPath());
    settle(*wizard);
    EXPECT_EQ(fixture.settings->resolveAppPath(), stored);

    // A different path is copied at once, before the checks settle.
    wizard->prerequisites().setResolveAppPath(sim.brokenAppPath());
    EXPECT_EQ(fixture.settings->resolveAppPath(), sim.brokenAppPath());
    settle(*wizard);

    // Gone on to the next step: a new find is not copied.
    next(*wizard);
    wizard->prerequisites().setResolveAppPath(sim.appPath());
    settle(*wizard);
    // Still the broken path copied earlier.
    EXPECT_EQ(fixture.settings->resolveAppPath(), sim.brokenAppPath());
}

} // namespace
} // namespace zv
