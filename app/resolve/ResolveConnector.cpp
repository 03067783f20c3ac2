#include "app/resolve/ResolveConnector.h"

#include "app/platform/ShortenedText.h"
#include "app/resolve/JsonStringText.h"
#include "app/resolve/ProgramTemplate.h"
#include "app/resolve/ScriptRunner.h"
#include "common/LutOutputPath.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcessEnvironment>
#include <QStringList>
#include <QUuid>
#include <algorithm>

namespace zv {

namespace {

// The text after `prefix` when the line begins with it.
std::optional<QString> after(const QString& line, QLatin1String prefix) {
    if (!line.startsWith(prefix))
        return std::nullopt;
    return line.mid(prefix.size());
}

// The program's outcome: the last of its lines that is one ("OK", "OK:…", "ERROR:…",
// "VERSION:…"); empty when it printed none. Other lines, such as a scripting library's greeting
// as it loads, are never an outcome and never hide one.
QString outcomeLine(const QString& output) {
    const QStringList lines = output.split(QLatin1Char('\n'));
    for (auto line = lines.crbegin(); line != lines.crend(); ++line) {
        if (*line == QLatin1String("OK") || line->startsWith(QLatin1String("OK:")) ||
            line->startsWith(QLatin1String("ERROR:")) ||
            line->startsWith(QLatin1String("VERSION:")))
            return *line;
    }
    return {};
}

// The run's failure, or the program's own "ERROR:" outcome.
std::optional<ResolveError> failureOf(const ResolveResult<QString>& result) {
    if (!result.ok())
        return result.error();
    if (const auto text = after(outcomeLine(result.value()), QLatin1String("ERROR:")))
        return ResolveError::scriptError(*text);
    return std::nullopt;
}

// The most characters of a version's name a message shows.
constexpr qsizetype kLongestShownVersionName = 255;

// What puts the clip back after an auto-disable capture, as its program said before it changed
// anything.
struct VersionRestore {
    QString previous;
    QString temporary;
    int type = 0;
};

// What the auto-disable program, or the program that puts the clip back, said of the clean-up.
struct CleanUpTold {
    // Its "RESTORE:" line; none when it changed nothing.
    std::optional<VersionRestore> restore;
    // "RESTORED": the clip is back on its own version and the temporary one is gone.
    bool restored = false;
    // "BACK", said as soon as the clip is on its own version, before the temporary version is
    // deleted; "RESTORED" and "RESTORED:TEMPORARY_LEFT" follow it.
    bool clipBack = false;
    // "RESTORED:TEMPORARY_LEFT": Resolve kept the temporary version.
    bool temporaryKept = false;
};

CleanUpTold cleanUpTold(const QString& printed) {
    CleanUpTold told;
    for (const QString& line : printed.split(QLatin1Char('\n'))) {
        if (line == QLatin1String("BACK"))
            told.clipBack = true;
        if (line == QLatin1String("RESTORED"))
            told.restored = told.clipBack = true;
        if (line == QLatin1String("RESTORED:TEMPORARY_LEFT"))
            told.clipBack = told.temporaryKept = true;
        const auto text = after(line, QLatin1String("RESTORE:"));
        if (!text)
            continue;
        const QJsonObject object = QJsonDocument::fromJson(text->toUtf8()).object();
        const QJsonValue previous = object.value(QLatin1String("version"));
        const QJsonValue temporary = object.value(QLatin1String("temporary"));
        const QJsonValue type = object.value(QLatin1String("type"));
        if (previous.isString() && temporary.isString() && type.isDouble())
            told.restore = VersionRestore{previous.toString(), temporary.toString(), type.toInt()};
    }
    return told;
}

// The auto-disable capture's outcome: its last outcome line decides; the clean-up's lines after it
// are not one. A program that ended without one did not capture, whatever it printed.
std::optional<ResolveError> captureOutcome(const ResolveResult<QString>& result) {
    if (!result.ok())
        return result.error();
    const QStringList lines = result.value().split(QLatin1Char('\n'));
    for (auto line = lines.crbegin(); line != lines.crend(); ++line) {
        if (const auto text = after(*line, QLatin1String("ERROR:")))
            return ResolveError::scriptError(*text);
        if (line->startsWith(QLatin1String("OK:CAPTURED")))
            return std::nullopt;
    }
    return ResolveError::scriptError(
        QStringLiteral("The capture inside Resolve ended without saying whether it captured."));
}

// A failure no program of the bridge could have changed anything by: none ran, or its scripting
// library did not load.
bool nothingRan(const ResolveError& failure) {
    switch (failure.kind()) {
    case ResolveError::Kind::pythonNotFound:
    case ResolveError::Kind::launchFailed:
    case ResolveError::Kind::fusionscriptLoadFailed:
        return true;
    default:
        return false;
    }
}

} // namespace

ResolveConnector::ResolveConnector(PlatformPaths paths, BridgeLimits limits)
    : m_paths(std::move(paths)), m_limits(limits) {}

ResolveConnector& ResolveConnector::shared() {
    static ResolveConnector instance(platformPaths());
    return instance;
}

std::optional<QString> ResolveConnector::pythonPath() const {
    std::lock_guard lock(m_pythonPathMutex);
    return m_pythonPath;
}

void ResolveConnector::findInterpreter(const QString&) {
    QString firstProblem;
    for (const QString& candidate : m_paths.pythonCandidates) {
        const QFileInfo file(candidate);
        // A candidate that is not there is the usual case, not a problem worth telling.
        if (!file.exists())
            continue;
        std::optional<QString> problem;
        {
            std::lock_guard lock(m_pythonPathMutex);
            const auto known = m_probed.find(candidate);
            if (known != m_probed.end() && known->second.modified == file.lastModified() &&
                known->second.size == file.size())
                problem = known->second.problem;
        }
        if (!problem) {
            problem = interpreterProblem(candidate, m_limits.probeTimeout);
            std::lock_guard lock(m_pythonPathMutex);
            m_probed[candidate] = ProbedInterpreter{file.lastModified(), file.size(), *problem};
        }
        if (problem->isEmpty()) {
            std::lock_guard lock(m_pythonPathMutex);
            m_pythonPath = candidate;
            m_searchProblem.clear();
            return;
        }
        if (firstProblem.isEmpty())
            firstProblem = candidate + QStringLiteral(": ") + *problem;
    }
    std::lock_guard lock(m_pythonPathMutex);
    m_searchProblem = firstProblem;
}

ResolveResult<QString> ResolveConnector::runPythonScript(const QString& program,
                                                         const QString& resolveLibPath,
                                                         std::chrono::milliseconds timeout,
                                                         QString* printed) const {
    const std::optional<QString> python = pythonPath();
    if (!python) {
        std::lock_guard lock(m_pythonPathMutex);
        return ResolveError::pythonNotFound(m_searchProblem);
    }

    // The scripting library finds its API through these; inherited values are replaced.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("RESOLVE_SCRIPT_API"), m_paths.scriptApiPath);
    environment.insert(QStringLiteral("RESOLVE_SCRIPT_LIB"), resolveLibPath);
    environment.insert(QStringLiteral("PYTHONPATH"), m_paths.scriptModulesPath);
    return ScriptRunner(environment, m_limits.terminateGrace)
        .run(*python, program, timeout, printed);
}

std::optional<ResolveError> ResolveConnector::connect(const QString& resolveLibPath,
                                                      const QString& resolveAppPath) {
    if (!pythonPath())
        findInterpreter(resolveAppPath);
    const QString program = ProgramTemplate::named(QStringLiteral("connect"))
                                .set(QStringLiteral("resolveLibPath"), resolveLibPath)
                                .render();
    const auto result = run(program, resolveLibPath);
    if (result.ok()) {
        if (const auto version = after(outcomeLine(result.value()), QLatin1String("VERSION:")))
            return ResolveError::unsupportedVersion(*version);
    }
    if (auto failure = failureOf(result))
        return failure;
    if (!m_isConnected.exchange(true))
        emit isConnectedChanged(true);
    return std::nullopt;
}

std::optional<EnableFailure> ResolveConnector::enableNode(const QString& label,
                                                          const QString& resolveLibPath, int) {
    const QString program = ProgramTemplate::named(QStringLiteral("enable_node"))
                                .set(QStringLiteral("resolveLibPath"), resolveLibPath)
                                .set(QStringLiteral("label"), label)
                                .render();
    QString printed;
    const auto result = run(program, resolveLibPath, &printed);
    std::optional<ResolveError> failed = failureOf(result);
    if (!failed) {
        if (outcomeLine(result.value()).startsWith(QLatin1String("OK:ENABLED")))
            return std::nullopt;
        failed = ResolveError::scriptError(
            QStringLiteral("The HALD node may not be on: the program that switches it on ended "
                           "without saying it did."));
    }
    // The program's own errors all come before the switch; whatever else ended it may have come
    // after.
    const bool refused = outcomeLine(printed).startsWith(QLatin1String("ERROR:"));
    return EnableFailure{*failed, !refused && !nothingRan(*failed)};
}

std::optional<ResolveError> ResolveConnector::disableNode(const QString& label,
                                                          const QString& resolveLibPath, int) {
    const QString program = ProgramTemplate::named(QStringLiteral("disable_node"))
                                .set(QStringLiteral("resolveLibPath"), resolveLibPath)
                                .set(QStringLiteral("label"), label)
                                .render();
    return failureOf(run(program, resolveLibPath));
}

ResolveResult<QList<PreflightWarning>>
ResolveConnector::preflightScan(const QString& resolveLibPath, int graphType) {
    const QString program = ProgramTemplate::named(QStringLiteral("preflight_scan"))
                                .set(QStringLiteral("resolveLibPath"), resolveLibPath)
                                .set(QStringLiteral("graphType"), graphType)
                                .render();
    const auto result = run(program, resolveLibPath);
    if (!result.ok())
        return result.error();
    return parsePreflightOutput(result.value());
}

AutoDisableOutcome ResolveConnector::captureWithAutoDisable(const QString& requestText,
                                                            const QString& requestPath,
                                                            const QString& resolveLibPath,
                                                            int switchedNodes) {
    const QString program = ProgramTemplate::named(QStringLiteral("capture_with_auto_disable"))
                                .set(QStringLiteral("resolveLibPath"), resolveLibPath)
                                .set(QStringLiteral("requestPath"), requestPath)
                                .set(QStringLiteral("requestText"), requestText)
                                .render();
    QString printed;
    const auto result = runPythonScript(
        program, resolveLibPath,
        m_limits.scriptTimeout + std::max(0, switchedNodes) * m_limits.perSwitchedNode, &printed);
    AutoDisableOutcome outcome{captureOutcome(result), {}, false};
    const CleanUpTold told = cleanUpTold(printed);
    const std::optional<VersionRestore>& restore = told.restore;
    if (!restore || told.restored)
        return outcome;

    const QString restoreProgram = ProgramTemplate::named(QStringLiteral("restore_version"))
                                       .set(QStringLiteral("resolveLibPath"), resolveLibPath)
                                       .set(QStringLiteral("previousName"), restore->previous)
                                       .set(QStringLiteral("tempName"), restore->temporary)
                                       .set(QStringLiteral("versionType"), restore->type)
                                       .render();
    QString restorePrinted;
    const auto restored = run(restoreProgram, resolveLibPath, &restorePrinted);
    const std::optional<ResolveError> failed = failureOf(restored);
    const bool restoredAll = !failed && outcomeLine(restored.value()) == QLatin1String("OK");
    const bool keptAgain =
        !failed && outcomeLine(restored.value()) == QLatin1String("OK:TEMPORARY_LEFT");
    const bool backAgain = cleanUpTold(restorePrinted).clipBack;
    // The node was only ever switched on in the temporary version: once the clip is known to be
    // on its own version again, it is not on where the clip is.
    outcome.haldMayBeOn = !told.clipBack && !backAgain;
    if (restoredAll)
        return outcome;
    // Back on its own version, the clip grades as it did; only a version of ours may stay in its
    // list. Whether it does is known when a program saw it there after the clip was back and no
    // deletion was tried since.
    if (told.clipBack || backAgain) {
        const QString temporary = QLatin1Char('"') +
                                  shortenedInMiddle(restore->temporary, kLongestShownVersionName) +
                                  QLatin1Char('"');
        if (keptAgain || (told.temporaryKept && !backAgain))
            outcome.temporaryVersionLeft =
                QStringLiteral("Resolve did not delete the temporary version ") + temporary +
                QStringLiteral(" that the capture made on the clip: delete it in Resolve's Color "
                               "page.");
        else
            outcome.temporaryVersionLeft =
                QStringLiteral("The clip is back on its own version, but Resolve may have kept "
                               "the temporary version ") +
                temporary +
                QStringLiteral(" that the capture made on it: if it is still in the clip's "
                               "versions, delete it in Resolve's Color page.");
        return outcome;
    }
    const QString why = failed ? failed->errorDescription()
                               : QStringLiteral("the program that puts the clip back ended "
                                                "without saying it did");
    outcome.failure = ResolveError::cleanupFailed(
        QStringLiteral("Resolve could not be put back as it was before the capture (") + why +
        QStringLiteral("). Before you render, load the clip's version \"") +
        shortenedInMiddle(restore->previous, kLongestShownVersionName) +
        QStringLiteral("\" in Resolve's Color page and delete the version \"") +
        shortenedInMiddle(restore->temporary, kLongestShownVersionName) +
        QStringLiteral("\": the capture switched the HALD node on and the spatial "
                       "effects off there."));
    return outcome;
}

void ResolveConnector::refreshLutList(const QString& resolveLibPath) {
    const QString program = ProgramTemplate::named(QStringLiteral("refresh_lut_list"))
                                .set(QStringLiteral("resolveLibPath"), resolveLibPath)
                                .render();
    run(program, resolveLibPath);
}

ResolveResult<std::optional<QString>> ResolveConnector::exportDrx(const QString& outputDir,
                                                                  const QString& desiredFilename,
                                                                  const QString& resolveLibPath) {
    // The program joins the name to the folder; a separator or a dot name would put the still,
    // and replace a file, elsewhere.
    if (!isPlainFileName(desiredFilename.toStdString()))
        return ResolveError::scriptError(QStringLiteral("Not a plain file name: ") +
                                         desiredFilename);
    // Resolve names exported stills only by a prefix; a fresh one per call finds this call's file
    // and never one an earlier, failed run left behind.
    const QString tempPrefix = QStringLiteral("VANTIS_TEMP_") +
                               QUuid::createUuid().toString(QUuid::WithoutBraces).left(8).toUpper();
    const QString program = ProgramTemplate::named(QStringLiteral("export_drx"))
                                .set(QStringLiteral("resolveLibPath"), resolveLibPath)
                                .set(QStringLiteral("outputDir"), outputDir)
                                .set(QStringLiteral("desiredFilename"), desiredFilename)
                                .set(QStringLiteral("tempPrefix"), tempPrefix)
                                .render();
    const auto result = run(program, resolveLibPath);
    if (auto failure = failureOf(result))
        return *failure;
    const std::optional<QString> written = after(outcomeLine(result.value()), QLatin1String("OK:"));
    if (!written)
        return std::optional<QString>();
    // The path comes as a JSON string, so that a line break or any other character of the folder's
    // name reaches us as the file was named.
    if (std::optional<QString> path = jsonStringText(*written))
        return path;
    return ResolveError::scriptError(
        QStringLiteral("The DRX export named its file in a form that cannot be read: ") +
        shortenedInMiddle(*written, kLongestQuotedOutput));
}

} // namespace zv
