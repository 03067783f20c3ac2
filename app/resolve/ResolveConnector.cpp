#include "app/resolve/ResolveConnector.h"

#include "app/platform/ShortenedText.h"
#include "app/resolve/JsonStringText.h"
#include "app/resolve/NodeSwitchText.h"
#include "app/resolve/ProgramTemplate.h"
#include "app/resolve/ScriptRunner.h"
#include "common/LutOutputPath.h"

#include <QFileInfo>
#include <QProcessEnvironment>
#include <QStringList>
#include <QUuid>
#include <algorithm>

namespace zv {

namespace {

using Kind = ProgramOutcome::Kind;

// The run's failure, or the program's own "ERROR:" or "VERSION:" outcome.
std::optional<ResolveError> failureOf(const ProgramRun& run) {
    if (run.failure)
        return run.failure;
    if (const std::optional<ProgramOutcome>& outcome = run.answers.outcome()) {
        if (outcome->kind == Kind::error)
            return ResolveError::scriptError(outcome->text);
        if (outcome->kind == Kind::version)
            return ResolveError::unsupportedVersion(outcome->text);
    }
    return std::nullopt;
}

// Whether the program said this outcome (of this kind, its text beginning with `start`).
bool said(const ProgramRun& run, Kind kind, QLatin1String start = {}) {
    const std::optional<ProgramOutcome>& outcome = run.answers.outcome();
    return outcome && outcome->is(kind, start);
}

// A switch-off program's outcome. "OK" is said once Resolve answered that the node is off: whatever
// ends the program after it changes nothing. Without it, the node may be on.
std::optional<ResolveError> switchOffFailure(const ProgramRun& ran) {
    if (said(ran, Kind::ok))
        return std::nullopt;
    if (auto failure = failureOf(ran))
        return failure;
    return ResolveError::scriptError(
        QStringLiteral("The program that switches the HALD node off ended without saying it "
                       "did."));
}

// The most characters of a version's name a message shows.
constexpr qsizetype kLongestShownVersionName = 255;

// The auto-disable capture's outcome. A program that ended without one did not capture, whatever
// it printed.
std::optional<ResolveError> captureFailure(const ProgramRun& run) {
    if (auto failure = failureOf(run))
        return failure;
    if (said(run, Kind::ok, QLatin1String("CAPTURED")))
        return std::nullopt;
    return ResolveError::scriptError(
        QStringLiteral("The capture inside Resolve ended without saying whether it captured."));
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

ProgramRun ResolveConnector::runPythonScript(const QString& program, const QString& resolveLibPath,
                                             std::chrono::milliseconds timeout) const {
    const std::optional<QString> python = pythonPath();
    if (!python) {
        std::lock_guard lock(m_pythonPathMutex);
        return {ProgramAnswers(), QString(), ResolveError::pythonNotFound(m_searchProblem)};
    }

    // The scripting library finds its API through these; inherited values are replaced.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("RESOLVE_SCRIPT_API"), m_paths.scriptApiPath);
    environment.insert(QStringLiteral("RESOLVE_SCRIPT_LIB"), resolveLibPath);
    environment.insert(QStringLiteral("PYTHONPATH"), m_paths.scriptModulesPath);
    return ScriptRunner(environment, m_limits.terminateGrace).run(*python, program, timeout);
}

std::optional<ResolveError> ResolveConnector::connect(const QString& resolveLibPath,
                                                      const QString& resolveAppPath) {
    if (!pythonPath())
        findInterpreter(resolveAppPath);
    const QString program = ProgramTemplate::named(QStringLiteral("connect"))
                                .set(QStringLiteral("resolveLibPath"), resolveLibPath)
                                .render();
    const ProgramRun ran = run(program, resolveLibPath);
    if (auto failure = failureOf(ran))
        return failure;
    if (!said(ran, Kind::ok))
        return ResolveError::scriptError(
            QStringLiteral("The connection check ended without saying whether Resolve answered."));
    if (!m_isConnected.exchange(true))
        emit isConnectedChanged(true);
    return std::nullopt;
}

HaldCapture ResolveConnector::captureWithHaldNode(const QString& label, const QString& requestPath,
                                                  std::chrono::milliseconds consumptionTimeout,
                                                  const QString& resolveLibPath,
                                                  const std::optional<ClipPlace>& scanned) {
    const QString program =
        ProgramTemplate::named(QStringLiteral("capture_with_hald_node"))
            .set(QStringLiteral("resolveLibPath"), resolveLibPath)
            .set(QStringLiteral("label"), label)
            .set(QStringLiteral("requestPath"), requestPath)
            .set(QStringLiteral("consumptionMilliseconds"),
                 static_cast<int>(std::clamp<qint64>(consumptionTimeout.count(), 0, 1 << 30)))
            .set(QStringLiteral("expectedPlace"), scanned ? scanned->json : QString())
            .render();
    const ProgramRun ran =
        runPythonScript(program, resolveLibPath, m_limits.scriptTimeout + consumptionTimeout);
    const ProgramAnswers& told = ran.answers;
    HaldCapture end;
    end.place = told.place();
    end.failure = failureOf(ran);
    if (!end.failure) {
        end.consumed = said(ran, Kind::ok, QLatin1String("CONSUMED"));
        if (!end.consumed && !said(ran, Kind::ok, QLatin1String("NOT_CONSUMED")))
            end.failure = ResolveError::scriptError(
                QStringLiteral("The capture inside Resolve ended without saying whether the "
                               "plug-in took the request."));
    }
    // The program says which node it switches before it switches; its refusals all come before
    // that, and an error after it (Resolve refusing the switch-off) leaves the node as it may be,
    // on. Its answers are heard once it said the library loaded: from then on, a program that
    // never named the node never switched it. Without that word, the library may have broken the
    // channel as it loaded, and the program may have switched the node unheard.
    const bool nodeSaid = end.place && end.place->node;
    const bool refused = said(ran, Kind::error) && !nodeSaid;
    const bool neverRan =
        ran.failure && (ran.failure->kind() == ResolveError::Kind::pythonNotFound ||
                        ran.failure->kind() == ResolveError::Kind::launchFailed);
    end.nodeMayBeOn = !told.switchedOff() && !refused && !told.libraryFailed() && !neverRan &&
                      (nodeSaid || !told.libraryLoaded());
    return end;
}

std::optional<ResolveError> ResolveConnector::switchHaldOffAt(const ClipPlace& place,
                                                              const QString& resolveLibPath) {
    const QString program = ProgramTemplate::named(QStringLiteral("switch_hald_off_at"))
                                .set(QStringLiteral("resolveLibPath"), resolveLibPath)
                                .set(QStringLiteral("place"), place.json)
                                .render();
    return switchOffFailure(run(program, resolveLibPath));
}

std::optional<ResolveError> ResolveConnector::disableNode(const QString& label,
                                                          const QString& resolveLibPath, int) {
    const QString program = ProgramTemplate::named(QStringLiteral("disable_node"))
                                .set(QStringLiteral("resolveLibPath"), resolveLibPath)
                                .set(QStringLiteral("label"), label)
                                .render();
    // Or, here, that nothing is there to switch.
    return switchOffFailure(run(program, resolveLibPath));
}

ResolveResult<QList<PreflightWarning>>
ResolveConnector::preflightScan(const QString& resolveLibPath, int graphType,
                                std::optional<ClipPlace>* scanned) {
    const QString program = ProgramTemplate::named(QStringLiteral("preflight_scan"))
                                .set(QStringLiteral("resolveLibPath"), resolveLibPath)
                                .set(QStringLiteral("graphType"), graphType)
                                .set(QStringLiteral("expectedPlace"), QString())
                                .render();
    const ProgramRun ran = run(program, resolveLibPath);
    if (scanned)
        *scanned = ran.answers.place();
    if (auto failure = failureOf(ran))
        return *failure;
    return preflightFindings(ran.answers.outcome(), ran.output);
}

AutoDisableOutcome
ResolveConnector::captureWithAutoDisable(const QString& requestText, const QString& requestPath,
                                         const QString& resolveLibPath, int switchedNodes,
                                         const std::optional<ClipPlace>& scanned,
                                         std::chrono::milliseconds consumptionTimeout) {
    consumptionTimeout = std::clamp(consumptionTimeout, std::chrono::milliseconds{0},
                                    std::chrono::milliseconds{1 << 30});
    const QString program =
        ProgramTemplate::named(QStringLiteral("capture_with_auto_disable"))
            .set(QStringLiteral("resolveLibPath"), resolveLibPath)
            .set(QStringLiteral("requestPath"), requestPath)
            .set(QStringLiteral("requestText"), requestText)
            .set(QStringLiteral("expectedPlace"), scanned ? scanned->json : QString())
            .set(QStringLiteral("consumptionMilliseconds"),
                 static_cast<int>(consumptionTimeout.count()))
            .render();
    // The program's usual limit holds the usual wait; a longer one is added to it.
    const ProgramRun ran = runPythonScript(
        program, resolveLibPath,
        m_limits.scriptTimeout + std::max(0, switchedNodes) * m_limits.perSwitchedNode +
            std::max(std::chrono::milliseconds{0},
                     consumptionTimeout - kRequestConsumptionTimeout));
    AutoDisableOutcome outcome{captureFailure(ran), {}, false, ran.answers.place()};
    const ProgramAnswers& told = ran.answers;
    const std::optional<VersionRestore>& restore = told.restore();
    if (!restore)
        return outcome;
    const QString temporary = QLatin1Char('"') +
                              shortenedInMiddle(restore->temporary, kLongestShownVersionName) +
                              QLatin1Char('"');
    const QString previous = QLatin1Char('"') +
                             shortenedInMiddle(restore->previous, kLongestShownVersionName) +
                             QLatin1Char('"');
    const QString clip = restore->clip.isEmpty()
                             ? QStringLiteral("the clip")
                             : QStringLiteral("the clip \"") +
                                   shortenedInMiddle(restore->clip, kLongestShownVersionName) +
                                   QLatin1Char('"');
    // A HALD node in a graph that no version holds keeps its switch when the clip goes back to its
    // own version: only Resolve's answer that a program switched it off ("OFF") says it is off.
    const std::optional<NodeSwitch> sharedHald = sharedHaldSwitch(told.switches());
    bool haldOff = !sharedHald || told.switchedOff();
    // The clip grades as it did but for that node, in every clip that shares its graph.
    const auto sharedHaldLeftOn = [&] {
        outcome.haldMayBeOn = true;
        QString text = QStringLiteral("Before you render, switch off ") +
                       haldNodeText(*sharedHald) +
                       QStringLiteral(" in Resolve's Color page: it lies in a graph that ") + clip +
                       QStringLiteral(" shares with other clips, which keeps its switch whatever "
                                      "version is loaded, and Resolve did not confirm that the "
                                      "capture switched it off again. While it is on, every render "
                                      "of those clips shows the pattern.");
        if (!outcome.temporaryVersionLeft.isEmpty())
            text += QLatin1Char(' ') + outcome.temporaryVersionLeft;
        outcome.failure = ResolveError::cleanupFailed(text);
        return outcome;
    };
    if (told.restored())
        return haldOff ? outcome : sharedHaldLeftOn();

    // Back on its own version, the program had undone its switches first, all but a HALD node of a
    // shared graph that Resolve did not answer as switched off.
    QList<NodeSwitch> toUndo = told.switches();
    if (told.clipBack())
        toUndo = haldOff ? QList<NodeSwitch>() : QList<NodeSwitch>{*sharedHald};
    const QString restoreProgram = ProgramTemplate::named(QStringLiteral("restore_version"))
                                       .set(QStringLiteral("resolveLibPath"), resolveLibPath)
                                       .set(QStringLiteral("previousName"), restore->previous)
                                       .set(QStringLiteral("tempName"), restore->temporary)
                                       .set(QStringLiteral("versionType"), restore->type)
                                       .set(QStringLiteral("switched"), nodeSwitchesJson(toUndo))
                                       .render();
    const auto putBack = [&] {
        return runPythonScript(restoreProgram, resolveLibPath,
                               m_limits.scriptTimeout +
                                   static_cast<int>(toUndo.size()) * m_limits.perSwitchedNode);
    };
    ProgramRun restored = putBack();
    // Once more when it failed before the clip was seen back: a passing fault, or a load that
    // Resolve carried out after the program was stopped, must not leave the grade told as lost.
    if (!restored.answers.clipBack() && (restored.failure || !said(restored, Kind::ok)))
        restored = putBack();
    const std::optional<ResolveError> failed = failureOf(restored);
    const bool restoredAll =
        !failed && said(restored, Kind::ok) && restored.answers.outcome()->text.isEmpty();
    const bool keptAgain = !failed && said(restored, Kind::ok, QLatin1String("TEMPORARY_LEFT"));
    const bool noClip = !failed && said(restored, Kind::ok, QLatin1String("NO_CLIP"));
    const bool backAgain = restored.answers.clipBack();
    haldOff = haldOff || restored.answers.switchedOff();
    if (noClip) {
        // Back on its own version before, the clip carries the temporary version no more: the
        // program's own deletion went through.
        if (told.clipBack())
            return haldOff ? outcome : sharedHaldLeftOn();
        if (toUndo.isEmpty()) {
            // Nothing was switched: wherever the clip is, it grades as before. Only a version
            // that was made may be left somewhere.
            if (told.temporaryMade())
                outcome.temporaryVersionLeft =
                    QStringLiteral("No clip of the timeline carries the temporary version ") +
                    temporary + QStringLiteral(" that the capture made on ") + clip +
                    QStringLiteral(": if a clip still does, load its version ") + previous +
                    QStringLiteral(" and delete ") + temporary +
                    QStringLiteral(" in Resolve's Color page.");
            return outcome;
        }
        outcome.haldMayBeOn = true;
        outcome.failure = ResolveError::cleanupFailed(
            QStringLiteral("Before you render, find ") + clip +
            QStringLiteral(" in Resolve's Color page, load its version ") + previous +
            QStringLiteral(" and delete its version ") + temporary + QStringLiteral(", then ") +
            nodesToCheck(toUndo) + QStringLiteral(". ") +
            switchedIn(told, QStringLiteral("in that version,")) +
            QStringLiteral(" but no clip of the timeline carries that version now, so the capture "
                           "could not put it back."));
        return outcome;
    }
    // A node of the clip's own grade was switched on in the temporary version: once the clip is
    // known to be on its own version again, it is not on where the clip is.
    outcome.haldMayBeOn = !told.clipBack() && !backAgain && !told.switches().isEmpty();
    if (restoredAll)
        return haldOff ? outcome : sharedHaldLeftOn();
    // Back on its own version, the clip grades as it did; only a version of ours may stay in its
    // list. Whether it does is known when a program saw it there after the clip was back and no
    // deletion was tried since.
    if (told.clipBack() || backAgain) {
        if (keptAgain || (told.temporaryKept() && !backAgain))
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
        return haldOff ? outcome : sharedHaldLeftOn();
    }
    // What to do first; why, which may hold the scripting library's text, after it.
    const QString why = failed ? failed->errorDescription()
                               : QStringLiteral("the program that puts the clip back ended "
                                                "without saying it did");
    QString switches = switchedIn(told, QStringLiteral("there"));
    if (!switches.isEmpty())
        switches = QLatin1Char(' ') + switches + QLatin1Char('.');
    if (!haldOff) {
        outcome.haldMayBeOn = true;
        switches += QStringLiteral(" Switch off ") + haldNodeText(*sharedHald) +
                    QStringLiteral(" as well: it lies in a graph that the clip shares with other "
                                   "clips, and Resolve did not confirm that it was switched off.");
    }
    outcome.failure = ResolveError::cleanupFailed(
        QStringLiteral("Before you render, load the version ") + previous + QStringLiteral(" of ") +
        clip + QStringLiteral(" in Resolve's Color page and delete its version ") + temporary +
        QLatin1Char('.') + switches +
        QStringLiteral(" Resolve could not be put back as it was before the capture: ") + why);
    return outcome;
}

void ResolveConnector::refreshLutList(const QString& resolveLibPath) {
    const QString program = ProgramTemplate::named(QStringLiteral("refresh_lut_list"))
                                .set(QStringLiteral("resolveLibPath"), resolveLibPath)
                                .render();
    run(program, resolveLibPath);
}

ResolveResult<std::optional<QString>>
ResolveConnector::exportDrx(const QString& outputDir, const QString& desiredFilename,
                            const QString& resolveLibPath, const std::optional<ClipPlace>& captured,
                            QString* skipped) {
    // The program joins the name to the folder; a separator or a dot name would put the still,
    // and replace a file, elsewhere.
    if (!isPlainFileName(desiredFilename.toStdString()))
        return ResolveError::scriptError(QStringLiteral("Not a plain file name: ") +
                                         desiredFilename);
    // Resolve names exported stills only by a prefix; a fresh one per call finds this call's file
    // and never one an earlier, failed run left behind.
    const QString tempPrefix = QStringLiteral("VANTIS_TEMP_") +
                               QUuid::createUuid().toString(QUuid::WithoutBraces).left(8).toUpper();
    const QString program =
        ProgramTemplate::named(QStringLiteral("export_drx"))
            .set(QStringLiteral("resolveLibPath"), resolveLibPath)
            .set(QStringLiteral("outputDir"), outputDir)
            .set(QStringLiteral("desiredFilename"), desiredFilename)
            .set(QStringLiteral("tempPrefix"), tempPrefix)
            .set(QStringLiteral("capturedPlace"), captured ? captured->json : QString())
            .render();
    const ProgramRun ran = run(program, resolveLibPath);
    if (skipped && ran.answers.skipped())
        *skipped = *ran.answers.skipped();
    if (auto failure = failureOf(ran))
        return *failure;
    const std::optional<ProgramOutcome>& outcome = ran.answers.outcome();
    if (!outcome || outcome->kind != Kind::ok || outcome->text.isEmpty())
        return std::optional<QString>();
    const QString& written = outcome->text;
    // The path comes as a JSON string, so that a line break or any other character of the folder's
    // name reaches us as the file was named.
    if (std::optional<QString> path = jsonStringText(written))
        return path;
    return ResolveError::scriptError(
        QStringLiteral("The DRX export named its file in a form that cannot be read: ") +
        shortenedInMiddle(written, kLongestQuotedOutput));
}

} // namespace zv
