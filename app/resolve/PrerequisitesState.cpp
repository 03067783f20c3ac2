/*
 * Runs the setup wizard's checks as a chain of asynchronous steps. It looks for the application by
 * file, probes each interpreter candidate in turn until one reports its version, then runs a
 * connection probe with the interpreter and application found. Every field goes through publish,
 * which emits changed, so the wizard redraws after each single value. runProbe's callbacks come
 * back on this object's event loop and carry the chain on. A connection check that lacks the
 * interpreter or the application publishes skip instead of running.
 */
#include "app/resolve/PrerequisitesState.h"

#include "app/resolve/ConnectionProbe.h"
#include "app/resolve/ProbeProcess.h"
#include "app/resolve/PythonFailureText.h"
#include "app/resolve/VersionProbe.h"

#include <QFileInfo>
#include <QTimer>

namespace zv {

const QString PrerequisitesState::timeoutDetail = QStringLiteral(
    "Timed out connecting to Resolve. If Resolve is playing back, stop playback and try again.");

namespace {

// What a probe that answered no readable result told instead: the text on its standard output and
// error (a traceback by its last line, each quoted by its end), else how it ended.
QString unreadableProbeDetail(const ProbeOutcome& outcome) {
    QStringList parts;
    for (const QByteArray& stream : {outcome.standardOutput, outcome.standardError}) {
        const QString text =
            quotedProgramText(withoutTraceback(QString::fromUtf8(stream).trimmed()));
        if (!text.isEmpty())
            parts.append(text);
    }
    if (!parts.isEmpty())
        return parts.join(QLatin1Char('\n'));
    // With no text left, a crash and an exit are told apart; an exit with status 1 reads "The
    // connection check printed no result (exit status 1)."
    if (outcome.end == ProbeOutcome::End::crashed)
        return QStringLiteral("The connection check crashed before it printed a result.");
    return QStringLiteral("The connection check printed no result (exit status %1).")
        .arg(outcome.exitCode);
}

} // namespace

PrerequisitesState::PrerequisitesState(PlatformPaths paths, std::chrono::milliseconds probeLimit,
                                       QObject* parent)
    : QObject(parent), paths_(std::move(paths)), probeLimit_(probeLimit) {}

void PrerequisitesState::runChecks() {
    // Paths, versions and the error detail keep their old values until a step overwrites them;
    // only these four statuses are reset.
    publish(pythonFound_, PrereqStatus::checking);
    publish(resolveAppFound_, PrereqStatus::checking);
    publish(resolveConnected_, PrereqStatus::checking);
    publish(scriptingWorks_, PrereqStatus::checking);
    // Queued with this object as context: when the state is gone before a step, the step and
    // everything after it are left out.
    QTimer::singleShot(0, this, [this] {
        // The application search is synchronous and runs first, so resolveAppPath_ is settled
        // before the interpreter probe's callback reaches the connection check.
        checkResolveApp();
        checkPython([this] { checkResolveConnection(); });
    });
}

void PrerequisitesState::setResolveAppPath(const QString& path) {
    // The pick is published as found without looking inside it; a missing scripting library shows
    // up in the connection probe's findings.
    publish(resolveAppPath_, std::optional<QString>(path));
    publish(resolveAppFound_, PrereqStatus::pass);
    publish(resolveConnected_, PrereqStatus::checking);
    publish(scriptingWorks_, PrereqStatus::checking);
    // Queued so the method returns before any probe starts, as in runChecks.
    QTimer::singleShot(0, this, [this] { checkResolveConnection(); });
}

void PrerequisitesState::checkResolveApp() {
    for (const QString& app : paths_.resolveAppCandidates) {
        // Candidates are tried in the platform table's order; the first with a file at the
        // candidate plus scriptLibrarySuffix wins.
        if (QFileInfo::exists(app + paths_.scriptLibrarySuffix)) {
            publish(resolveAppPath_, std::optional<QString>(app));
            publish(resolveAppFound_, PrereqStatus::pass);
            return;
        }
    }
    publish(resolveAppFound_, PrereqStatus::fail);
}

void PrerequisitesState::checkPython(std::function<void()> then) {
    tryPythonCandidate(0, std::move(then));
}

void PrerequisitesState::tryPythonCandidate(qsizetype index, std::function<void()> then) {
    // Past the last candidate all three interpreter fields are cleared, so checkResolveConnection
    // sees no interpreter and skips.
    if (index >= paths_.pythonCandidates.size()) {
        publish(pythonPath_, std::optional<QString>());
        publish(pythonVersion_, std::optional<QString>());
        publish(pythonArch_, std::optional<QString>());
        publish(pythonFound_, PrereqStatus::fail);
        then();
        return;
    }
    const QString candidate = paths_.pythonCandidates.at(index);
    const QFileInfo file(candidate);
    // A missing or non-executable candidate is passed over without starting a process; the next
    // attempt starts at once, in the same call.
    if (!file.isFile() || !file.isExecutable()) {
        tryPythonCandidate(index + 1, std::move(then));
        return;
    }
    runProbe(this, {candidate, versionProbeProgram(), probeLimit_, false},
             [this, index, candidate, then = std::move(then)](const ProbeOutcome& outcome) {
                 std::optional<PythonInfo> info;
                 // Only a finished run with exit status 0 is parsed; a crash, time-out or start
                 // failure moves on to the next candidate.
                 if (outcome.end == ProbeOutcome::End::finished && outcome.exitCode == 0)
                     info = parseVersionProbe(outcome.answers);
                 if (!info) {
                     tryPythonCandidate(index + 1, then);
                     return;
                 }
                 publish(pythonVersion_, std::optional<QString>(info->version));
                 publish(pythonArch_, info->arch);
                 publish(pythonPath_, std::optional<QString>(candidate));
                 publish(pythonFound_, PrereqStatus::pass);
                 then();
             });
}

void PrerequisitesState::checkResolveConnection() {
    // Both an interpreter and an application are needed; skip tells the wizard the check was not
    // tried rather than failed.
    if (!pythonPath_ || !resolveAppPath_) {
        publish(resolveConnected_, PrereqStatus::skip);
        publish(scriptingWorks_, PrereqStatus::skip);
        return;
    }
    // The probe loads the library at this path, so whichever application path was found or picked
    // decides which library is tried.
    const QString library = *resolveAppPath_ + paths_.scriptLibrarySuffix;
    // Standard error is collected here so unreadableProbeDetail can quote it.
    runProbe(this, {*pythonPath_, connectionProbeProgram(library), probeLimit_, true},
             [this](const ProbeOutcome& outcome) {
                 switch (outcome.end) {
                 // Without a started interpreter neither the library nor the connection could be
                 // tested, so both read fail and no detail is published.
                 case ProbeOutcome::End::failedToStart:
                     publish(scriptingWorks_, PrereqStatus::fail);
                     publish(resolveConnected_, PrereqStatus::fail);
                     return;
                 case ProbeOutcome::End::timedOut:
                     // The library loaded, or the probe would have ended: the application hangs.
                     publish(scriptingWorks_, PrereqStatus::pass);
                     publish(resolveConnected_, PrereqStatus::fail);
                     publish(scriptingErrorDetail_, std::optional<QString>(timeoutDetail));
                     return;
                 // A crash falls through to its answers, so a probe that answered before dying is
                 // judged on what it said.
                 case ProbeOutcome::End::finished:
                 case ProbeOutcome::End::crashed:
                     break;
                 }
                 const std::optional<ConnectionFindings> findings =
                     parseConnectionProbe(outcome.answers);
                 if (!findings) {
                     // A probe that crashed or answered nothing readable has still failed; left at
                     // `checking` the wizard would show it as running forever.
                     publish(scriptingWorks_, PrereqStatus::fail);
                     publish(resolveConnected_, PrereqStatus::fail);
                     publish(scriptingErrorDetail_,
                             std::optional<QString>(unreadableProbeDetail(outcome)));
                     return;
                 }
                 publish(scriptingWorks_,
                         findings->libraryLoaded ? PrereqStatus::pass : PrereqStatus::fail);
                 publish(resolveConnected_,
                         findings->connected ? PrereqStatus::pass : PrereqStatus::fail);
                 // Written even when the findings carry no error, which clears a detail left by an
                 // earlier run.
                 publish(scriptingErrorDetail_, findings->error);
                 // Version fields are written only when reported, so an earlier version stays
                 // after a probe that gave none; the major is the first part, 19 for [19, 1, 3].
                 if (findings->version) {
                     publish(resolveVersion_, findings->version);
                     publish(resolveVersionMajor_, findings->version->first());
                 }
                 if (findings->versionString)
                     publish(resolveVersionString_, findings->versionString);
             });
}

} // namespace zv
