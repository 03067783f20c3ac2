// The real ZeloVantis executable as a process, on the offscreen platform with a settings store and
// a temporary folder of its own: the termination signals from its start to its end, a start with
// standard streams closed, and a second launch that no running copy answers.

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

// How long a step waits for the program: nothing a busy machine reaches.
constexpr int kWait = 60000;

class AppRun {
public:
    AppRun() {
        EXPECT_TRUE(m_config.isValid() && m_temp.isValid());
        QDir().mkpath(m_config.filePath(QStringLiteral("ZeloVantis")));
        QSettings(storePath(), QSettings::IniFormat)
            .setValue(QStringLiteral("hasCompletedSetup"), true);
    }
    ~AppRun() {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(kWait);
        }
    }

    QString storePath() const {
        return m_config.filePath(QStringLiteral("ZeloVantis/ZeloVantis.conf"));
    }
    QString tempFolder() const { return m_temp.path(); }
    QProcess& process() { return m_process; }
    pid_t pid() const { return static_cast<pid_t>(m_process.processId()); }

    // Starts the program; closed: the standard descriptors (0, 1, 2) it starts without, as a
    // launcher that closed them hands it over.
    bool launch(const QList<int>& closed = {}) {
        m_process.setChildProcessModifier([closed] {
            for (const int descriptor : closed)
                ::close(descriptor);
        });
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_config.path());
        environment.insert(QStringLiteral("TMPDIR"), m_temp.path());
        // No desktop's notification service hears these runs.
        environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        m_process.setProcessEnvironment(environment);
        m_process.setProgram(QStringLiteral(ZV_APP_EXECUTABLE));
        m_process.start();
        return m_process.waitForStarted(kWait);
    }

    // Once the program is building its application object: the platform plug-in is mapped.
    bool waitUntilBuilding() {
        return QTest::qWaitFor(
            [&] {
                QFile maps(QStringLiteral("/proc/%1/maps").arg(pid()));
                return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("qoffscreen");
            },
            kWait);
    }

    // Once the program has run its start-up steps: both shortcuts are in the store.
    bool waitUntilStarted() {
        return QTest::qWaitFor(
            [&] {
                QFile::remove(m_config.filePath(QStringLiteral("read.ini")));
                QFile::copy(storePath(), m_config.filePath(QStringLiteral("read.ini")));
                return QSettings(m_config.filePath(QStringLiteral("read.ini")),
                                 QSettings::IniFormat)
                    .contains(QStringLiteral("KeyboardShortcuts_customExport"));
            },
            kWait);
    }

    // Sends the signal again and again until the program has ended.
    bool signalUntilEnded(int signal) {
        const QDeadlineTimer limit(kWait);
        while (!m_process.waitForFinished(1)) {
            if (limit.hasExpired())
                return false;
            ::kill(pid(), signal);
        }
        return true;
    }

private:
    QTemporaryDir m_config;
    QTemporaryDir m_temp;
    QProcess m_process;
};

// A signal while the application is being built ends it as "Quit" does, with status 0, rather
// than at once with the signal's default action.
TEST(ZeloVantisProcess, ASignalDuringStartUpEndsItWithStatusZero) {
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        AppRun app;
        ASSERT_TRUE(app.launch());
        ASSERT_TRUE(app.waitUntilBuilding());
        ASSERT_EQ(::kill(app.pid(), signal), 0);
        ASSERT_TRUE(app.process().waitForFinished(kWait));
        EXPECT_EQ(app.process().exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(app.process().exitCode(), 0);
    }
}

// A user who sends SIGTERM again while the application ends: every one is taken until the
// process is gone.
TEST(ZeloVantisProcess, SignalsWhileItEndsStillEndItWithStatusZero) {
    for (int run = 0; run < 5; ++run) {
        SCOPED_TRACE(run);
        AppRun app;
        ASSERT_TRUE(app.launch());
        ASSERT_TRUE(app.waitUntilStarted());
        ASSERT_TRUE(app.signalUntilEnded(SIGTERM));
        EXPECT_EQ(app.process().exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(app.process().exitCode(), 0);
    }
}

// A launcher may start the program with standard input, output or error closed. It runs as
// any other: what it writes on a stream that is not there (Qt's notes at start-up, our own) goes
// nowhere, and it ends only when asked. (A closed standard error once became the descriptor the
// termination signals are told through, so the first note at start-up ended the program.)
TEST(ZeloVantisProcess, ItRunsUntilAskedWhateverStandardStreamsItStartsWithout) {
    const struct {
        const char* what;
        QList<int> closed;
    } cases[] = {
        {"standard error closed", {2}},
        {"output and error closed", {1, 2}},
        {"standard input closed", {0}},
        {"all three closed", {0, 1, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AppRun app;
        ASSERT_TRUE(app.launch(c.closed));
        ASSERT_TRUE(app.waitUntilStarted() || app.process().state() == QProcess::NotRunning);
        // A second launch is answered by the running copy, which then shows its panel (and says
        // on standard error that this platform cannot raise it).
        QProcess second;
        second.setProcessEnvironment(app.process().processEnvironment());
        second.setProgram(QStringLiteral(ZV_APP_EXECUTABLE));
        second.start();
        ASSERT_TRUE(second.waitForStarted(kWait));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return second.state() == QProcess::NotRunning ||
                       app.process().state() == QProcess::NotRunning;
            },
            kWait));
        ASSERT_EQ(app.process().state(), QProcess::Running)
            << "it ended by itself with status " << app.process().exitCode();
        EXPECT_EQ(second.exitCode(), 0) << "the running copy answered the second launch";
        ASSERT_TRUE(app.signalUntilEnded(SIGTERM));
        EXPECT_EQ(app.process().exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(app.process().exitCode(), 0);
        if (second.state() != QProcess::NotRunning) {
            second.kill();
            second.waitForFinished(kWait);
        }
    }
}

// A running copy that holds the lock but never answers: the launch says so on standard error and
// in a box, which a logout's SIGTERM closes, and it ends with a failure status.
TEST(ZeloVantisProcess, ALaunchThatNoRunningCopyAnswersFails) {
    AppRun app;
    QLockFile held(QDir(app.tempFolder()).filePath(QStringLiteral("ZeloVantis.lock")));
    ASSERT_TRUE(held.tryLock(0));
    ASSERT_TRUE(app.launch());
    const QByteArray said = "ZeloVantis: Zelo Vantis is already running but does not answer\n";
    QByteArray printed;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            printed += app.process().readAllStandardError();
            return printed.contains(said);
        },
        kWait))
        << printed.toStdString();
    ASSERT_EQ(app.process().state(), QProcess::Running) << "the box waits for the user";
    ASSERT_EQ(::kill(app.pid(), SIGTERM), 0);
    ASSERT_TRUE(app.process().waitForFinished(kWait)) << "the box goes at a signal";
    EXPECT_EQ(app.process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(app.process().exitCode(), EXIT_FAILURE);
}

} // namespace
