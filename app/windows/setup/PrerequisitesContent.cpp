/*
 * Turns a snapshot of the prerequisite checks into what the step displays: five rows in a fixed
 * order and the notes below them. PrerequisitesSnapshot::of copies the state's values once.
 * prerequisiteRows and prerequisiteNotes then read only that copy, apart from the platform's
 * Python install caption. The helpers build the detail strings and help captions, and row drops
 * the caption from any passing row.
 */
#include "app/windows/setup/PrerequisitesContent.h"

#include "app/platform/SetupPlatformWords.h"
#include "app/resolve/PrerequisitesState.h"

namespace zv {

namespace {

// Python cannot load the library: an exact, case-sensitive look for the probe's prefix.
bool libraryImportFailed(const PrerequisitesSnapshot& results) {
    // Examples: a detail "ImportError: ..." gives true; "importerror" or a missing detail gives
    // false.
    return results.scriptingErrorDetail &&
           results.scriptingErrorDetail->contains(QLatin1String("ImportError"));
}

QString pythonDetail(const PrerequisitesSnapshot& results) {
    // Examples: path "/usr/bin/python3", version "3.11" and arch "arm64" give "/usr/bin/python3
    // (v3.11, arm64)". Without a version the path stands alone, and an arch without a version is
    // dropped.
    if (!results.pythonPath)
        return QStringLiteral("Not found");
    QString detail = *results.pythonPath;
    if (results.pythonVersion) {
        detail += QStringLiteral(" (v") + *results.pythonVersion;
        if (results.pythonArch)
            detail += QStringLiteral(", ") + *results.pythonArch;
        detail += QLatin1Char(')');
    }
    return detail;
}

std::optional<QString> scriptingApiHelp(const PrerequisitesSnapshot& results) {
    // Passing scripting needs no help; row would drop the caption anyway.
    if (results.scriptingWorks == PrereqStatus::pass)
        return std::nullopt;
    // The import failure is tested first, so an ImportError gets the architecture advice instead
    // of the Studio and preferences advice.
    if (libraryImportFailed(results))
        return QStringLiteral("Python cannot load fusionscript.so. This may be an architecture "
                              "mismatch \u2014 ensure your Python 3 matches the Resolve "
                              "architecture (arm64 vs x86_64).");
    return QStringLiteral("Check that Resolve is the Studio edition (free version doesn't support "
                          "scripting) and that External Scripting is enabled in Preferences > "
                          "System > General.");
}

PrerequisiteRow resolveAppRow(const PrerequisitesSnapshot& results) {
    // Starts as a text row with an empty detail and no caption; the switch fills in each status.
    PrerequisiteRow row{QStringLiteral("Resolve App"),
                        results.resolveAppFound,
                        PrerequisiteRow::Trailing::text,
                        QString(),
                        std::nullopt,
                        false};
    switch (results.resolveAppFound) {
    case PrereqStatus::pass:
        // A passing check without a path shows an empty detail.
        row.detail = results.resolveAppPath.value_or(QString());
        row.elideMiddle = true;
        break;
    case PrereqStatus::fail:
        // A failing search swaps the text for the Browse button; the detail stays empty.
        row.trailing = PrerequisiteRow::Trailing::browse;
        row.caption =
            QStringLiteral("Could not find DaVinci Resolve. Click Browse to locate it manually.");
        break;
    case PrereqStatus::skip:
    // Skip and checking both read "Searching...".
    case PrereqStatus::checking:
        row.detail = QStringLiteral("Searching...");
        break;
    }
    return row;
}

// Drops the caption of a passing row, which never shows one.
PrerequisiteRow row(QString title, PrereqStatus status, QString detail,
                    std::optional<QString> caption) {
    // Every row built here goes through this, so each caption passed in prerequisiteRows shows
    // only while its check does not pass.
    if (status == PrereqStatus::pass)
        caption.reset();
    return {std::move(title),   status, PrerequisiteRow::Trailing::text, std::move(detail),
            std::move(caption), false};
}

} // namespace

PrerequisitesSnapshot PrerequisitesSnapshot::of(const PrerequisitesState& state) {
    // Positional aggregate initialisation: the order must match the members' declaration in
    // PrerequisitesSnapshot, or same-typed values land in the wrong fields without any error.
    return {state.pythonFound(),          state.pythonPath(),         state.pythonVersion(),
            state.pythonArch(),           state.resolveAppFound(),    state.resolveAppPath(),
            state.resolveConnected(),     state.scriptingWorks(),     state.scriptingErrorDetail(),
            state.resolveVersionString(), state.resolveVersionMajor()};
}

QList<PrerequisiteRow> prerequisiteRows(const PrerequisitesSnapshot& results) {
    const bool connected = results.resolveConnected == PrereqStatus::pass;
    const bool scripting = results.scriptingWorks == PrereqStatus::pass;
    // The list order is the row order callers receive.
    return {
        row(QStringLiteral("Python 3"), results.pythonFound, pythonDetail(results),
            setupPlatformWords().pythonInstallCaption),
        resolveAppRow(results),
        row(QStringLiteral("DaVinci Resolve"), results.resolveConnected,
            connected ? QStringLiteral("Connected")
                      : QStringLiteral("Not running or scripting disabled"),
            QStringLiteral("Launch Resolve, then enable: Preferences > System > General > "
                           "External Scripting Using: Local")),
        row(QStringLiteral("Resolve Version"),
            results.resolveVersionMajor > 0 ? PrereqStatus::pass : PrereqStatus::skip,
            results.resolveVersionString.value_or(QStringLiteral("Unknown")), std::nullopt),
        row(QStringLiteral("Scripting API"), results.scriptingWorks,
            scripting ? QStringLiteral("Working")
                      : QStringLiteral("Cannot load fusionscript module"),
            scriptingApiHelp(results)),
    };
}

PrerequisiteNotes prerequisiteNotes(const PrerequisitesSnapshot& results) {
    PrerequisiteNotes notes;
    notes.pythonNotFoundBox = results.pythonFound == PrereqStatus::fail;
    // Only majors 1 to 19 warn: 18 names 18, while 20 or an unknown 0 gives no warning.
    if (results.resolveVersionMajor > 0 && results.resolveVersionMajor <= 19)
        notes.oldVersionWarning = results.resolveVersionMajor;
    // Only a failed check caused by ImportError shows the box; checking or skip never does.
    notes.compatibilityBox =
        results.scriptingWorks == PrereqStatus::fail && libraryImportFailed(results);
    return notes;
}

QString oldVersionWarningText(qint64 major) {
    // Example: major 18 gives "Resolve 18 detected. ...".
    return QStringLiteral("Resolve %1 detected. Auto-discovery of Vantis nodes and spatial effect "
                          "warnings require Resolve 20+. You'll need to label your HALD node "
                          "manually.")
        .arg(major);
}

} // namespace zv
