// A module planted in the application's working folder (a home folder, for an application started
// at login) or in the programs' own working folder must never run inside our Python programs: not
// in the bridge's programs, not in the interpreter search, not in the prerequisite probes, and on
// no Python 3 (run the suite with ZV_TEST_PYTHON set to an old one as well).

#include "app/platform/PlatformPaths.h"
#include "app/resolve/ProbeProcess.h"
#include "app/resolve/PythonProcess.h"
#include "app/resolve/ResolveConnector.h"
#include "app/resolve/ScriptRunner.h"
#include "tests/QtPrinting.h"
#include "tests/resolve/TestPython.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QObject>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace zv {
namespace {

using namespace std::chrono_literals;

class PlantedModule : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_planted.isValid());
        // Each planted module leaves its name in the marker when it is imported.
        for (const char* name : {"base64", "json", "platform", "uuid", "signal"}) {
            QFile module(m_planted.filePath(QString::fromLatin1(name) + ".py"));
            ASSERT_TRUE(module.open(QIODevice::WriteOnly));
            module.write("open(" + marker() + ", 'a').write('" + name + "\\n')\n");
        }
        m_previous = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(m_planted.path()));
        // The folder is private to us, so it is also the one the programs start in.
        m_previousTmpdir = qgetenv("TMPDIR");
        m_hadTmpdir = qEnvironmentVariableIsSet("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(m_planted.path()));
        ASSERT_EQ(QDir(pythonWorkingFolder()).canonicalPath(),
                  QDir(m_planted.path()).canonicalPath());
    }

    void TearDown() override {
        QDir::setCurrent(m_previous);
        if (m_hadTmpdir)
            qputenv("TMPDIR", m_previousTmpdir);
        else
            qunsetenv("TMPDIR");
    }

    QByteArray marker() const {
        return "'" + m_planted.filePath(QStringLiteral("ran.txt")).toUtf8() + "'";
    }
    bool plantedRan() const { return QFile::exists(m_planted.filePath(QStringLiteral("ran.txt"))); }

    QTemporaryDir m_planted;
    QString m_previous;
    QByteArray m_previousTmpdir;
    bool m_hadTmpdir = false;
};

TEST_F(PlantedModule, NeverRunsInsideOurPrograms) {
    const auto result = ScriptRunner(QProcessEnvironment::systemEnvironment(), 1s)
                            .run(test::testPython(),
                                 QStringLiteral("import base64, json\n"
                                                "print(base64.b64decode('T0s=').decode())"),
                                 10s);
    ASSERT_TRUE(result.ok()) << result.error().errorDescription().toStdString();
    EXPECT_EQ(result.value(), QStringLiteral("OK"));

    EXPECT_TRUE(interpreterWorks(test::testPython(), 5s));

    QObject owner;
    bool done = false;
    QByteArray output;
    runProbe(&owner,
             {test::testPython(),
              {QStringLiteral("-c"), QStringLiteral("import platform, json; print(json.dumps(1))")},
              5s},
             [&](const ProbeOutcome& outcome) {
                 output = outcome.standardOutput;
                 done = true;
             });
    QDeadlineTimer deadline(10s);
    while (!done && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_TRUE(done);
    EXPECT_EQ(output.trimmed(), QByteArray("1"));

    EXPECT_FALSE(plantedRan());
}

// The generated programs import their modules before they load the scripting library; a
// library that is not there lets each run up to that point and fail there.
TEST_F(PlantedModule, NeverRunsInsideTheGeneratedPrograms) {
    PlatformPaths paths;
    paths.pythonCandidates = {test::testPython()};
    paths.scriptModulesPath = m_planted.path() + QStringLiteral("/Modules");
    ResolveConnector connector(paths);
    connector.findInterpreter(QString());
    const QString library = m_planted.filePath(QStringLiteral("missing/fusionscript.so"));

    const auto autoDisable =
        connector.captureWithAutoDisable(QStringLiteral("OUTPUT_PATH=/x.cube"),
                                         m_planted.filePath(QStringLiteral("request")), library);
    ASSERT_TRUE(autoDisable.has_value());
    EXPECT_EQ(autoDisable->kind(), ResolveError::Kind::fusionscriptLoadFailed)
        << autoDisable->errorDescription().toStdString();
    const auto drx = connector.exportDrx(m_planted.path(), QStringLiteral("x"), library);
    ASSERT_FALSE(drx.ok());
    EXPECT_EQ(drx.error().kind(), ResolveError::Kind::fusionscriptLoadFailed)
        << drx.error().errorDescription().toStdString();

    EXPECT_FALSE(plantedRan());
}

} // namespace
} // namespace zv
