/*
 * Checks that ProgramTemplate splices values into Python source so that they reach a real
 * interpreter unchanged, that the helpers pythonLiteralText and base64Utf8 give fixed expected
 * text, and that every named program renders completely and parses. The splicing test runs each
 * rendered program through runPython and compares what it prints. The last test only asks the
 * interpreter to parse each program with ast.parse, so no program body is run.
 */
#include "app/resolve/ProgramTemplate.h"

#include "BridgeTestSupport.h"
#include "app/resolve/ScriptRunner.h"

#include <QProcessEnvironment>
#include <gtest/gtest.h>

namespace zv {
namespace {

using namespace std::chrono_literals;

// The limit is for a program that hangs; no busy machine needs that long.
ProgramRun runPython(const QString& program) {
    return ScriptRunner(QProcessEnvironment::systemEnvironment(), 1s)
        .run(test::testPython(), program, 60s);
}

// Each value must arrive in the program byte for byte, through every splicing form and both kinds
// of literal quote, and nothing in it may end the literal or be read as a marker.
TEST(ProgramTemplate, EveryTextArrivesUnchanged) {
    // Each value aims at one way splicing can go wrong: both quote kinds plus a backslash, a lone
    // backslash that could escape the closing quote, a trailing quote, triple quotes, all three
    // line endings, and escape-like text that must stay literal. Then come non-BMP characters, a
    // tab, an embedded NUL, the marker syntax itself (which must not be expanded again), a path
    // with spaces, and the empty string.
    const QString values[] = {
        QStringLiteral("a'b\"c\\"),
        QStringLiteral("\\"),
        QStringLiteral("ends with a quote\""),
        QStringLiteral("'''\"\"\" triple quotes"),
        QStringLiteral("line one\nline two\r\nline three\rend"),
        QStringLiteral("\\n is not a line feed, nor \\x41 an A, nor \\N{DASH} a dash"),
        QStringLiteral("Ébauche 漢字 🎨 café"),
        QStringLiteral("tab\there"),
        QString::fromUtf16(u"nul\u0000inside"),
        QStringLiteral("{{literal:value}} {{int:number}}"),
        QStringLiteral(
            "/Applications/DaVinci Resolve.app/Contents/Libraries/Fusion/fusionscript.so"),
        QString(),
    };
    for (const QString& value : values) {
        // The program prints each copy as hex of its UTF-8 bytes. The output is then plain ASCII,
        // so the interpreter's output encoding cannot change what is compared.
        const QString program = ProgramTemplate(QStringLiteral(R"(import base64
double = "{{literal:value}}"
single = '{{literal:value}}'
decoded = base64.b64decode("{{base64:value}}").decode("utf-8")
number = {{int:number}}
for text in (double, single, decoded):
    print("[" + text.encode("utf-8").hex() + "]")
print(number)
)"))
                                    .set(QStringLiteral("value"), value)
                                    .set(QStringLiteral("number"), -42)
                                    .render();
        const auto result = runPython(program);
        ASSERT_FALSE(result.failure) << result.failure->errorDescription().toStdString();
        // The brackets make an empty value show as "[]" rather than a blank line. For example, "é"
        // is UTF-8 c3 a9, so the expected line is "[c3a9]".
        const QString hex =
            QLatin1Char('[') + QString::fromLatin1(value.toUtf8().toHex()) + QLatin1Char(']');
        // All three forms (double-quoted, single-quoted, base64-decoded) must give the same bytes,
        // followed by the int marker rendered as -42.
        EXPECT_EQ(result.output, QStringList({hex, hex, hex, QStringLiteral("-42")}).join('\n'))
            << value.toStdString();
    }
}

TEST(ProgramTemplate, EscapesAndEncodesAsDocumented) {
    // Single quote, double quote and backslash each gain a backslash, and a line feed and carriage
    // return become \n and \r.
    EXPECT_EQ(pythonLiteralText(QStringLiteral("a'b\"c\\\n\r")),
              QStringLiteral(R"(a\'b\"c\\\n\r)"));
    // Non-ASCII text, including a character outside the BMP, passes through unescaped.
    EXPECT_EQ(pythonLiteralText(QStringLiteral("é 🎨")), QStringLiteral("é 🎨"));
    // "é" is the UTF-8 bytes C3 A9, which encode in base64 as "w6k=".
    EXPECT_EQ(base64Utf8(QStringLiteral("é")), QStringLiteral("w6k="));
}

// Every program renders with the values its operation gives it, and is valid Python.
TEST(ProgramTemplate, EveryProgramRendersToValidPython) {
    const QString names[] = {
        QStringLiteral("connect"),
        QStringLiteral("capture_with_hald_node"),
        QStringLiteral("disable_node"),
        QStringLiteral("switch_hald_off_at"),
        QStringLiteral("refresh_lut_list"),
        QStringLiteral("preflight_scan"),
        QStringLiteral("capture_with_auto_disable"),
        QStringLiteral("export_drx"),
        QStringLiteral("connection_probe"),
        QStringLiteral("version_probe"),
    };
    for (const QString& name : names) {
        // Every program gets the same full set of values, including ones it does not use.
        const QString program = ProgramTemplate::named(name)
                                    .set(QStringLiteral("resolveLibPath"), QStringLiteral("/l"))
                                    .set(QStringLiteral("libraryPath"), QStringLiteral("/l"))
                                    .set(QStringLiteral("label"), QStringLiteral("HALD"))
                                    .set(QStringLiteral("graphType"), 1)
                                    .set(QStringLiteral("requestPath"), QStringLiteral("/r"))
                                    .set(QStringLiteral("requestText"), QStringLiteral("t"))
                                    .set(QStringLiteral("outputDir"), QStringLiteral("/o"))
                                    .set(QStringLiteral("desiredFilename"), QStringLiteral("f"))
                                    .set(QStringLiteral("tempPrefix"), QStringLiteral("p"))
                                    .set(QStringLiteral("consumptionMilliseconds"), 5000)
                                    .set(QStringLiteral("expectedPlace"), QString())
                                    .set(QStringLiteral("capturedPlace"), QString())
                                    .set(QStringLiteral("place"), QStringLiteral("{}"))
                                    .render();
        // Any "{{" left over means a marker was given no value.
        EXPECT_FALSE(program.contains(QStringLiteral("{{"))) << name.toStdString();
        // The rendered program goes in as base64 so its own quotes and newlines cannot break the
        // wrapper's string literal.
        const auto parsed = runPython(QStringLiteral("import ast, base64\nast.parse(base64."
                                                     "b64decode(\"%1\").decode(\"utf-8\"))")
                                          .arg(base64Utf8(program)));
        EXPECT_FALSE(parsed.failure)
            << name.toStdString() << ": " << parsed.failure->errorDescription().toStdString();
    }
}

} // namespace
} // namespace zv
