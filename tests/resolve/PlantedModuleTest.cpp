// A module planted in the application's working folder (a home folder, for an application started
// at login), in the programs' own working folder, or reached through an empty or relative
// PYTHONPATH entry must never run inside our Python programs: not in the bridge's programs, not
// in the interpreter search, not in the prerequisite probes, and on no Python 3. Python imports
// `site` (so any sitecustomize.py it finds) and `encodings` before a program's first line, so
// this holds only when the interpreter itself never looks there. The scripting modules folder,
// an absolute PYTHONPATH entry, still reaches the programs.

#include "app/platform/PlatformPaths.h"
#include "app/resolve/ProbeProcess.h"
#include "app/resolve/PythonProcess.h"
#include "app/resolve/ResolveConnector.h"
#include "app/resolve/ScriptRunner.h"
#include "tests/QtPrinting.h"
#include "tests/ScopedEnvironment.h"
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

// How the environment may lead Python to the planted modules.
struct Leak {
    const char* name;
    const char* pythonPath; // "<extra>" stands for an absolute folder of the test's own
    const char* pythonHome; // nullptr: unset
};

const Leak kLeaks[] = {
    {"empty entry, as export PYTHONPATH=$PYTHONPATH:<folder> gives", ":<extra>", nullptr},
    {"relative entry", ".", nullptr},
    {"relative entry after an absolute one", "<extra>:planted-below", nullptr},
    {"a PYTHONHOME that does not exist", "", "/nonexistent"},
};

class PlantedModule : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_planted.isValid());
        ASSERT_TRUE(m_extra.isValid());
        // Each planted module leaves its name in the marker when it is imported; the planted
        // encodings package also stops the interpreter, as a broken one would.
        for (const QString& folder :
             {m_planted.path(), m_planted.filePath(QStringLiteral("planted-below")),
              m_extra.path()}) {
            for (const char* name :
                 {"sitecustomize", "usercustomize", "base64", "json", "platform", "uuid", "signal"})
                plant(folder + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".py"),
                      name);
            plant(folder + QStringLiteral("/encodings/__init__.py"), "encodings",
                  "raise SystemExit('planted encodings')\n");
        }
        // The scripting modules folder of the bridge, which the programs may import from.
        plant(m_extra.filePath(QStringLiteral("Modules/zv_scripting_probe.py")), nullptr,
              "ANSWER = 'OK'\n");

        ASSERT_TRUE(
            m_environment.changeDirectory(QFile::encodeName(m_planted.path()).toStdString()));
        // The folder is private to us, so it is also the one the programs start in.
        m_environment.set("TMPDIR", QFile::encodeName(m_planted.path()).toStdString());
        ASSERT_EQ(QDir(pythonWorkingFolder()).canonicalPath(),
                  QDir(m_planted.path()).canonicalPath());
    }

    void plant(const QString& path, const char* name, const QByteArray& tail = {}) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile module(path);
        ASSERT_TRUE(module.open(QIODevice::WriteOnly));
        if (name != nullptr)
            module.write("open(" + marker() + ", 'a').write('" + name + "\\n')\n");
        module.write(tail);
    }

    QByteArray marker() const {
        return "'" + m_planted.filePath(QStringLiteral("ran.txt")).toUtf8() + "'";
    }
    QString plantedRan() const {
        QFile file(m_planted.filePath(QStringLiteral("ran.txt")));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    void leak(const Leak& leak) {
        QString pythonPath = QString::fromUtf8(leak.pythonPath);
        pythonPath.replace(QStringLiteral("<extra>"), m_extra.path());
        m_environment.set("PYTHONPATH", pythonPath.toStdString());
        if (leak.pythonHome != nullptr)
            m_environment.set("PYTHONHOME", leak.pythonHome);
        else
            m_environment.unset("PYTHONHOME");
    }

    // Every way the application starts Python: the interpreter search, a prerequisite probe, a
    // program of the runner, and the bridge's generated programs.
    void expectNothingPlantedRuns(const QString& python) {
        for (const Leak& leak : kLeaks) {
            SCOPED_TRACE(leak.name);
            this->leak(leak);
            const QProcessEnvironment inherited = QProcessEnvironment::systemEnvironment();

            EXPECT_TRUE(interpreterWorks(python, 60s));

            QObject owner;
            std::optional<ProbeOutcome> probe;
            runProbe(
                &owner,
                {python, QStringLiteral("import platform, json; print(json.dumps(1))"), 60s, true},
                [&](const ProbeOutcome& outcome) { probe = outcome; });
            QDeadlineTimer deadline(70s);
            while (!probe && !deadline.hasExpired())
                QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            ASSERT_TRUE(probe.has_value());
            EXPECT_EQ(probe->standardOutput.trimmed(), QByteArray("1"))
                << probe->standardError.toStdString();

            // The bridge replaces PYTHONPATH with the scripting modules folder; the programs
            // still import from it.
            QProcessEnvironment bridge = inherited;
            bridge.insert(QStringLiteral("PYTHONPATH"),
                          m_extra.filePath(QStringLiteral("Modules")));
            const auto result = ScriptRunner(bridge, 1s)
                                    .run(python,
                                         QStringLiteral("import base64, json, zv_scripting_probe\n"
                                                        "print(zv_scripting_probe.ANSWER + "
                                                        "base64.b64decode('IOKckw==').decode())"),
                                         60s);
            ASSERT_FALSE(result.failure) << result.failure->errorDescription().toStdString();
            EXPECT_EQ(result.output, QStringLiteral("OK \u2713"));

            // The generated programs import their modules before they load the scripting
            // library; a library that is not there lets each run up to that point and fail there.
            PlatformPaths paths;
            paths.pythonCandidates = {python};
            paths.scriptModulesPath = m_extra.filePath(QStringLiteral("Modules"));
            ResolveConnector connector(paths);
            connector.findInterpreter(QString());
            ASSERT_EQ(connector.pythonPath(), std::optional<QString>(python));
            const QString library = m_planted.filePath(QStringLiteral("missing/fusionscript.so"));
            const auto autoDisable =
                connector
                    .captureWithAutoDisable(QStringLiteral("OUTPUT_PATH=/x.cube"),
                                            m_planted.filePath(QStringLiteral("request")), library)
                    .failure;
            ASSERT_TRUE(autoDisable.has_value());
            EXPECT_EQ(autoDisable->kind(), ResolveError::Kind::fusionscriptLoadFailed)
                << autoDisable->errorDescription().toStdString();
            const auto drx = connector.exportDrx(m_planted.path(), QStringLiteral("x"), library);
            ASSERT_FALSE(drx.ok());
            EXPECT_EQ(drx.error().kind(), ResolveError::Kind::fusionscriptLoadFailed)
                << drx.error().errorDescription().toStdString();

            EXPECT_EQ(plantedRan(), QString());
        }
    }

    QTemporaryDir m_planted;
    QTemporaryDir m_extra;
    // The next test must find the folder, TMPDIR, PYTHONPATH and PYTHONHOME it had.
    test::ScopedEnvironment m_environment;
};

TEST_F(PlantedModule, NeverRunsInsideOurPrograms) {
    expectNothingPlantedRuns(test::testPython());
}

// Isolation rests on what each interpreter understands, so it is proven on the oldest one the
// programs are written for as well.
TEST_F(PlantedModule, NeverRunsInsideOurProgramsOnTheOldestPython) {
    const std::optional<QString> oldest = test::oldestInstalledPython();
    if (!oldest)
        GTEST_SKIP() << "no Python 3.6 or later installed beside the build's";
    SCOPED_TRACE(oldest->toStdString());
    expectNothingPlantedRuns(*oldest);
}

} // namespace
} // namespace zv
