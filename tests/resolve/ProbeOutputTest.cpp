#include "app/resolve/ConnectionProbe.h"
#include "app/resolve/PythonStringLiteral.h"
#include "app/resolve/VersionProbe.h"
#include "tests/QtPrinting.h"
#include "tests/resolve/TestPython.h"

#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

namespace zv {
namespace {

TEST(VersionProbe, ReadsVersionAndMachine) {
    struct Case {
        QByteArray output;
        std::optional<QString> version;
        std::optional<QString> arch;
    };
    const Case cases[] = {
        {"3.11.4|x86_64\n", QStringLiteral("3.11.4"), QStringLiteral("x86_64")},
        {"  3.9.6|arm64 \r\n", QStringLiteral("3.9.6"), QStringLiteral("arm64")},
        {"3.12.1\n", QStringLiteral("3.12.1"), std::nullopt},
        {"3.12.1|arm64|extra", QStringLiteral("3.12.1"), QStringLiteral("arm64")},
        {"3|x86_64\n", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
        {"3.11.4|\xff\xfe", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<PythonInfo> info = parseVersionProbe(c.output);
        SCOPED_TRACE(c.output.toStdString());
        EXPECT_EQ(info.has_value(), c.version.has_value());
        if (info && c.version) {
            EXPECT_EQ(info->version, *c.version);
            EXPECT_EQ(info->arch, c.arch);
        }
    }
}

TEST(ConnectionProbe, ReadsTheResultObject) {
    const std::optional<ConnectionFindings> full = parseConnectionProbe(
        R"({"fusionscript": true, "connected": true, "version": [20, 1, 0, 5, ""],
            "version_string": "20.1.0.5", "error": null})");
    ASSERT_TRUE(full);
    EXPECT_TRUE(full->libraryLoaded);
    EXPECT_TRUE(full->connected);
    EXPECT_EQ(full->version, (QList<qint64>{20, 1, 0, 5}));
    EXPECT_EQ(full->versionString, QStringLiteral("20.1.0.5"));
    EXPECT_EQ(full->error, std::nullopt);

    // Only the Boolean true counts; a version without numbers is no version.
    const std::optional<ConnectionFindings> odd = parseConnectionProbe(
        R"({"fusionscript": 1, "connected": "true", "version": ["20", null], "version_string": 20,
            "error": "ImportError: bad ELF"})");
    ASSERT_TRUE(odd);
    EXPECT_FALSE(odd->libraryLoaded);
    EXPECT_FALSE(odd->connected);
    EXPECT_EQ(odd->version, std::nullopt);
    EXPECT_EQ(odd->versionString, std::nullopt);
    EXPECT_EQ(odd->error, QStringLiteral("ImportError: bad ELF"));

    for (const QByteArray& unreadable :
         {QByteArray("loading...\n[true]"), QByteArray(""), QByteArray("{\"error\": \"\xff\"}"),
          QByteArray("Connecting...{\"connected\": true}")})
        EXPECT_EQ(parseConnectionProbe(unreadable).has_value(), false) << unreadable.toStdString();
}

// The scripting library may write lines of its own, in any encoding, before and after the object.
TEST(ConnectionProbe, ReadsTheObjectAmongTheLibrarysLines) {
    for (const QByteArray& output :
         {QByteArray("loading...\n{\"connected\": true}"),
          QByteArray("Connecting...\n{\"connected\": true}\n"),
          QByteArray("caf\xe9\n{\"connected\": false}\n{\"connected\": true}\nbye \xe2\x82")}) {
        const std::optional<ConnectionFindings> findings = parseConnectionProbe(output);
        ASSERT_TRUE(findings) << output.toStdString();
        EXPECT_TRUE(findings->connected) << output.toStdString();
    }
}

TEST(PythonStringLiteral, NoTextCanEndItsLiteral) {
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
