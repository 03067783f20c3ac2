// The capture service up to the point where it needs the colour application: the checks, the
// overwrite question, a bridge that cannot run, and one capture at a time.

#include "app/capture/CaptureService.h"

#include "CaptureFakes.h"
#include "SettingsStore.h"
#include "app/resolve/ResolveConnector.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zv;
using test::Notification;

namespace {

// A service whose bridge finds no Python, so any capture that reaches the bridge fails there.
class CaptureServiceChecks : public ::testing::Test {
protected:
    CaptureServiceChecks() {
        m_settings = m_store.open(m_paths);
        m_settings->setOutputDirectory(m_dir.path());
        QObject::connect(&m_service, &CaptureService::stateChanged,
                         [this](const CaptureState& state) { m_states.append(state); });
    }

    QString request() const { return m_dir.filePath(QStringLiteral("mireth_request.tmp")); }
    QString cubeFor(const QString& name) const { return m_dir.filePath(name + ".cube"); }

    void put(const QString& path) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("old");
    }

    static PlatformPaths withoutPython(const QTemporaryDir& dir) {
        PlatformPaths paths = linuxPlatformPaths();
        paths.pythonCandidates = {dir.filePath(QStringLiteral("no-python"))};
        return paths;
    }

    QTemporaryDir m_dir;
    SettingsStore m_store;
    PlatformPaths m_paths = withoutPython(m_dir);
    std::unique_ptr<CaptureSettings> m_settings;
    ResolveConnector m_connector{m_paths};
    test::ScriptedCaptureAlerts m_alerts;
    test::RecordingNotifier m_notifier;
    CaptureService m_service{m_connector, TriggerFileManager(m_dir.path()), m_alerts, m_notifier};
    QList<CaptureState> m_states;
};

const QString kNoOutput = QStringLiteral("No output directory configured");

} // namespace

TEST_F(CaptureServiceChecks, RefusalsEndInErrorWithANotificationAndTouchNothing) {
    CaptureExportOverride noFolder;
    noFolder.filename = QStringLiteral("Look");
    CaptureExportOverride badName;
    badName.outputDirectory = m_dir.path();
    badName.filename = QStringLiteral("a:b");
    CaptureExportOverride wantsDrx = badName;
    wantsDrx.filename = QStringLiteral("Look");
    wantsDrx.exportDrx = true;
    const struct {
        std::optional<CaptureExportOverride> choices;
        QString message;
    } cases[] = {
        {std::nullopt, kNoOutput},
        {noFolder, kNoOutput},
        {badName, QStringLiteral("Enter a valid filename")},
        {wantsDrx, QStringLiteral("No DRX output directory configured")},
    };
    for (const auto& c : cases) {
        if (!c.choices)
            m_settings->setOutputDirectory({});
        m_states.clear();
        m_notifier.shown.clear();
        m_service.capture(*m_settings, c.choices);
        EXPECT_EQ(m_states,
                  QList<CaptureState>({CaptureState::capturing(), CaptureState::error(c.message)}));
        EXPECT_EQ(m_notifier.shown,
                  QList<Notification>({{QStringLiteral("Capture Failed"), c.message}}));
        m_settings->setOutputDirectory(m_dir.path());
    }
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList());
    EXPECT_EQ(m_settings->versionNumber(), 1);
    EXPECT_EQ(m_service.lastCapturedFile(), std::nullopt);
}

TEST_F(CaptureServiceChecks, CancelledOverwriteEndsIdleWithoutAnyTrace) {
    const QString name = m_settings->generateFilename();
    put(cubeFor(name));
    m_alerts.answerOverwrite(false);
    m_service.capture(*m_settings);
    EXPECT_EQ(m_alerts.overwriteQuestions, QStringList({name + ".cube"}));
    EXPECT_EQ(m_states, QList<CaptureState>({CaptureState::capturing(), CaptureState::idle()}));
    EXPECT_TRUE(m_notifier.shown.isEmpty());
    EXPECT_FALSE(QFile::exists(request()));
    EXPECT_EQ(m_settings->versionNumber(), 1);
}

// Once the application is ending, no one may be there to answer: the question is not put, and
// the capture ends as a cancelled one.
TEST_F(CaptureServiceChecks, AfterCancelAlertsNoQuestionIsPut) {
    put(cubeFor(m_settings->generateFilename()));
    m_service.cancelAlerts();
    m_service.capture(*m_settings);
    EXPECT_TRUE(m_alerts.overwriteQuestions.isEmpty());
    EXPECT_EQ(m_states, QList<CaptureState>({CaptureState::capturing(), CaptureState::idle()}));
    EXPECT_TRUE(m_notifier.shown.isEmpty());
    EXPECT_FALSE(QFile::exists(request()));
}

// A custom export asks even with the question switched off; a normal capture then does not ask
// and goes on to the bridge, whose failure ends it.
TEST_F(CaptureServiceChecks, WhoAsksBeforeOverwriting) {
    m_settings->setWarnBeforeOverwrite(false);
    put(cubeFor(QStringLiteral("Grade")));
    CaptureExportOverride choices;
    choices.outputDirectory = m_dir.path();
    choices.filename = QStringLiteral(" Grade.CUBE ");
    m_alerts.answerOverwrite(false);
    m_service.capture(*m_settings, choices);
    EXPECT_EQ(m_alerts.overwriteQuestions, QStringList({QStringLiteral("Grade.cube")}));
    EXPECT_EQ(m_service.state(), CaptureState::idle());

    put(cubeFor(m_settings->generateFilename()));
    m_service.capture(*m_settings);
    EXPECT_EQ(m_alerts.overwriteQuestions.size(), 1);
    EXPECT_EQ(m_service.state(),
              CaptureState::error(ResolveError::pythonNotFound().errorDescription()));
    EXPECT_EQ(m_notifier.shown.size(), 1);
    EXPECT_FALSE(QFile::exists(request()));
}

// Asked again while the first capture waits on the user (the views stay live), the service does
// nothing, even when a view has set the state back to idle meanwhile.
TEST_F(CaptureServiceChecks, OneCaptureAtATime) {
    put(cubeFor(m_settings->generateFilename()));
    m_alerts.answerOverwrite(false);
    m_alerts.whileAsking([this] {
        m_service.capture(*m_settings);
        m_service.setState(CaptureState::idle());
        m_service.capture(*m_settings);
    });
    QSignalSpy states(&m_service, &CaptureService::stateChanged);
    m_service.capture(*m_settings);
    EXPECT_EQ(m_alerts.overwriteQuestions.size(), 1);
    // capturing, then idle from the view; the cancelled capture's own idle changes nothing.
    EXPECT_EQ(states.size(), 2);
    EXPECT_TRUE(m_notifier.shown.isEmpty());
}
