/*
 * Checks the user-facing text ResolveError gives for each failure kind, and that the
 * missing-Python text comes from the platform's words rather than one fixed string. The first test
 * pins every description exactly. The second compares the macOS and Linux word sets, and outside
 * macOS ties the default error to the Linux set.
 */
#include "app/resolve/ResolveError.h"

#include "BridgeTestSupport.h"
#include "app/platform/PlatformWords.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

// The texts the user reads, each in full.
TEST(ResolveError, DescribesEachFailure) {
    // Payloads are shown differently by kind. scriptError and launchFailed show theirs unchanged.
    // unsupportedVersion puts the version into a sentence. fusionscriptLoadFailed, and
    // pythonNotFound with details, append "\n\nDetails: " and the payload to their fixed text.
    const std::pair<ResolveError, QString> cases[] = {
        {ResolveError::scriptError(QStringLiteral("No project open")),
         QStringLiteral("No project open")},
        {ResolveError::fusionscriptLoadFailed(QStringLiteral("ImportError: fusionscript")),
         QStringLiteral("Cannot load Resolve scripting library (fusionscript.so). Ensure the "
                        "correct Resolve app path is set in Settings → General and that your "
                        "Python architecture matches Resolve.\n\nDetails: ImportError: "
                        "fusionscript")},
        {ResolveError::unsupportedVersion(QStringLiteral("18.6.4")),
         QStringLiteral("DaVinci Resolve 18.6.4 is not supported. Zelo Vantis requires DaVinci "
                        "Resolve 19 or later.")},
        {ResolveError::pythonNotFound(), platformWords().pythonNotFound},
        {ResolveError::pythonNotFound(QStringLiteral("/usr/bin/python3: Fatal Python error")),
         platformWords().pythonNotFound +
             QStringLiteral("\n\nDetails: /usr/bin/python3: Fatal Python error")},
        {ResolveError::timeout(), QStringLiteral("Resolve scripting timed out. If Resolve is "
                                                 "playing back, stop playback and try again.")},
        {ResolveError::launchFailed(QStringLiteral("execve: No such file or directory")),
         QStringLiteral("execve: No such file or directory")},
    };
    // EXPECT_EQ rather than ASSERT_EQ, so one wrong text does not hide the cases after it.
    for (const auto& [error, text] : cases)
        EXPECT_EQ(error.errorDescription(), text);
}

// How to get Python differs by platform: macOS names Homebrew and the Command Line Tools, which
// no other system has.
TEST(ResolveError, PythonNotFoundSpeaksThePlatformsWords) {
    EXPECT_EQ(macPlatformWords().pythonNotFound,
              QStringLiteral("Python 3 not found. Install Python 3 via Homebrew (brew install "
                             "python3) or ensure Xcode Command Line Tools are installed "
                             "(xcode-select --install)."));
    // Linux wording is checked only by its prefix and by the words it must lack, so the rest of it
    // may change without breaking this test.
    const QString linuxText = linuxPlatformWords().pythonNotFound;
    EXPECT_TRUE(linuxText.startsWith(QStringLiteral("Python 3 not found.")))
        << linuxText.toStdString();
    for (const char* macOnly : {"Homebrew", "brew ", "Xcode", "xcode-select"})
        EXPECT_FALSE(linuxText.contains(QLatin1String(macOnly))) << macOnly;
#ifndef Q_OS_MACOS
    // Runs only on builds without Q_OS_MACOS, where pythonNotFound() with no details must equal
    // the Linux words exactly.
    EXPECT_EQ(ResolveError::pythonNotFound().errorDescription(), linuxText);
#endif
}

} // namespace
} // namespace zv
