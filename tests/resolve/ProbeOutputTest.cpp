/*
 * Tests the parts PrerequisitesState is built from, each on its own: reading the version and
 * connection answers out of a ProgramAnswers record, running a probe process while the event loop
 * turns, and quoting text as a Python string literal. The parsers read only the answer channel,
 * built here by said(); standard output plays no part. The quoting test checks its output against
 * a real interpreter when one is installed.
 */
#include "app/resolve/ConnectionProbe.h"
#include "app/resolve/ProbeProcess.h"
#include "app/resolve/PythonStringLiteral.h"
#include "app/resolve/VersionProbe.h"
#include "tests/QtPrinting.h"
#include "tests/resolve/TestPython.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <gtest/gtest.h>

namespace zv {
namespace {

// What a probe that said `line` answered.
ProgramAnswers said(const QString& line) {
    // The compact JSON array ["said", line] is the record a probe leaves on its answer channel.
    return ProgramAnswers(
        QJsonDocument(QJsonArray{QStringLiteral("said"), line}).toJson(QJsonDocument::Compact));
}

TEST(VersionProbe, ReadsVersionAndMachine) {
    struct Case {
        std::optional<QString> said; // the outcome, none for a probe that said none
        std::optional<QString> version;
        std::optional<QString> arch;
    };
    // Traced: leading spaces and a trailing CRLF are trimmed; a third '|' part is ignored; "3"
    // with no minor part, an empty answer, an ERROR: prefix and no answer at all each give no
    // PythonInfo.
    const Case cases[] = {
        {QStringLiteral("OK:3.11.4|x86_64"), QStringLiteral("3.11.4"), QStringLiteral("x86_64")},
        {QStringLiteral("OK:  3.9.6|arm64 \r\n"), QStringLiteral("3.9.6"), QStringLiteral("arm64")},
        {QStringLiteral("OK:3.12.1"), QStringLiteral("3.12.1"), std::nullopt},
        {QStringLiteral("OK:3.12.1|arm64|extra"), QStringLiteral("3.12.1"),
         QStringLiteral("arm64")},
        {QStringLiteral("OK:3|x86_64"), std::nullopt, std::nullopt},
        {QStringLiteral("OK:"), std::nullopt, std::nullopt},
        {QStringLiteral("ERROR:3.11.4|x86_64"), std::nullopt, std::nullopt},
        {std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said.value_or(QStringLiteral("(nothing said)")).toStdString());
        const std::optional<PythonInfo> info =
            parseVersionProbe(c.said ? said(*c.said) : ProgramAnswers());
        EXPECT_EQ(info.has_value(), c.version.has_value());
        if (info && c.version) {
            EXPECT_EQ(info->version, *c.version);
            EXPECT_EQ(info->arch, c.arch);
        }
    }
}

TEST(ConnectionProbe, ReadsTheResultObject) {
    const std::optional<ConnectionFindings> full = parseConnectionProbe(
        said(R"(OK:{"fusionscript": true, "connected": true, "version": [20, 1, 0, 5, ""],
            "version_string": "20.1.0.5", "error": null})"));
    ASSERT_TRUE(full);
    EXPECT_TRUE(full->libraryLoaded);
    EXPECT_TRUE(full->connected);
    EXPECT_EQ(full->version, (QList<qint64>{20, 1, 0, 5}));
    EXPECT_EQ(full->versionString, QStringLiteral("20.1.0.5"));
    EXPECT_EQ(full->error, std::nullopt);

    // Only the Boolean true counts; a version without numbers is no version.
    const std::optional<ConnectionFindings> odd = parseConnectionProbe(
        said(R"(OK:{"fusionscript": 1, "connected": "true", "version": ["20", null],
            "version_string": 20, "error": "ImportError: bad ELF"})"));
    ASSERT_TRUE(odd);
    EXPECT_FALSE(odd->libraryLoaded);
    EXPECT_FALSE(odd->connected);
    EXPECT_EQ(odd->version, std::nullopt);
    EXPECT_EQ(odd->versionString, std::nullopt);
    EXPECT_EQ(odd->error, QStringLiteral("ImportError: bad ELF"));

    // Each of these fails to parse: an array instead of an object, nothing after the colon, no
    // colon at all, the ERROR: prefix, and text in front of the object.
    for (const QString& unreadable :
         {QStringLiteral("OK:[true]"), QStringLiteral("OK:"), QStringLiteral("OK"),
          QStringLiteral("ERROR:{\"connected\": true}"),
          QStringLiteral("OK:Connecting...{\"connected\": true}")})
        EXPECT_EQ(parseConnectionProbe(said(unreadable)).has_value(), false)
            << unreadable.toStdString();
    EXPECT_EQ(parseConnectionProbe(ProgramAnswers()).has_value(), false);
}

// A probe's answer larger than a pipe holds arrives whole, read while the event loop runs.
TEST(ProbeProcess, AnAnswerLargerThanAPipeArrivesWhole) {
    QObject owner;
    std::optional<ProbeOutcome> probe;
    runProbe(&owner,
             {test::testPython(), QStringLiteral("__answer__('said', 'OK:' + 'x' * 300000)"),
              std::chrono::seconds(60), true},
             [&](const ProbeOutcome& outcome) { probe = outcome; });
    // Longer than the probe's 60 s limit, so a hang ends as a probe outcome rather than as this
    // loop running out.
    QDeadlineTimer deadline(std::chrono::seconds(70));
    while (!probe && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_TRUE(probe);
    EXPECT_EQ(probe->end, ProbeOutcome::End::finished);
    const std::optional<ProgramOutcome>& outcome = probe->answers.outcome();
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->text, QString(300000, QLatin1Char('x')));
}

TEST(PythonStringLiteral, NoTextCanEndItsLiteral) {
    // Wrapped in double quotes, with the backslash doubled, both quote kinds escaped, and newline
    // and carriage return written as escapes.
    EXPECT_EQ(pythonStringLiteral(QStringLiteral("a\\b'c\"d\ne\rf")),
              QStringLiteral(R"("a\\b\'c\"d\ne\rf")"));
    if (!QFileInfo(test::testPython()).isExecutable())
        GTEST_SKIP() << "no " << test::testPython().toStdString();
    // Python itself must read each literal back as exactly the text.
    for (const QString& text :
         {QStringLiteral("/Apps/Editor's \"Resolve\"\\x\ny\rz \u00e9\u4e2d"),
          QStringLiteral("\"); import os; os.system('touch pwned'); (\""), QString()}) {
        QProcess python;
        python.start(test::testPython(),
                     {QStringLiteral("-c"),
                      QStringLiteral("import sys; sys.stdout.buffer.write((") +
                          pythonStringLiteral(text) + QStringLiteral(").encode('utf-8'))")});
        ASSERT_TRUE(python.waitForFinished());
        EXPECT_EQ(QString::fromUtf8(python.readAllStandardOutput()), text);
    }
}

} // namespace
} // namespace zv
