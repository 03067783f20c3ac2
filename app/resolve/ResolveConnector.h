#pragma once

#include "app/platform/PlatformPaths.h"
#include "app/resolve/PreflightWarning.h"
#include "app/resolve/ProgramAnswers.h"
#include "app/resolve/ResolveError.h"
#include "app/resolve/ResolveResult.h"
#include "app/resolve/ScriptRunner.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <optional>

namespace zv {

// How long the plug-in has to take a capture's request, unless the caller says otherwise.
inline constexpr std::chrono::milliseconds kRequestConsumptionTimeout{5000};

// The bridge's time limits; tests shorten them.
struct BridgeLimits {
    // Every program's time limit.
    std::chrono::milliseconds scriptTimeout{15000};
    // How long a program sent SIGTERM at its limit may take to put Resolve back as it was.
    std::chrono::milliseconds terminateGrace{3000};
    // How long the interpreter search waits for one candidate.
    std::chrono::milliseconds probeTimeout{5000};
    // What the auto-disable capture's limit grows by for each node it switches off and on again:
    // every switch makes Resolve render.
    std::chrono::milliseconds perSwitchedNode{1000};
};

// How a capture on the request file ended inside Resolve (ResolveConnector::captureWithHaldNode).
struct HaldCapture {
    // Why it did not capture: its refusal (all come before the switch), how the program ended
    // (killed, crashed, its time limit, a load failure), or that it said no outcome. None when it
    // said whether the plug-in took the request.
    std::optional<ResolveError> failure;
    // The program said the plug-in took the request before its time ran out.
    bool consumed = false;
    // The program did not say it switched the node off, and may have switched it on: it named the
    // node it switches (it does so before the switch) and did not say it switched it off again;
    // or it said nothing heard after its start, not even that its scripting library loaded (a
    // library that breaks the answer channel as it loads leaves no answer at all), and neither
    // said why it would not switch nor that the library failed to load. Only what the program
    // said decides, never a word the library wrote.
    bool nodeMayBeOn = false;
    // Where the program switches (said before the switch), or the clip it was on when it said
    // no more. The clean-up acts there and nowhere else.
    std::optional<ClipPlace> place;
};

// How an auto-disable capture ended inside Resolve.
struct AutoDisableOutcome {
    // Why it did not capture: the program's own error, how it ended (killed, crashed, its time
    // limit, no outcome), or a clip left off its own version, or not found again after the
    // capture switched its nodes (Kind::cleanupFailed, saying what to put right). None when the
    // program said it captured.
    std::optional<ResolveError> failure;
    // When the clip grades as it did but the temporary version was kept, or may have been (a
    // program stopped after the clip was back, a clip no longer found that was never switched):
    // which one to delete, in the user's words. Empty otherwise.
    QString temporaryVersionLeft;
    // The HALD node may be on where the clip is now, and a failure says what to put right: the
    // program may have changed the grade and neither it nor the program that puts the clip back
    // saw the clip on its own version again (a node of the clip's own grade is switched on in the
    // temporary version), or the node lies in a graph that no version holds (the colour group's,
    // the timeline's) and Resolve did not answer that it was switched off again.
    bool haldMayBeOn = false;
    // The clip the program captured, as it said before it changed anything.
    std::optional<ClipPlace> place;
};

// The bridge to the colour application. Every operation writes one short Python program that
// loads Resolve's scripting library, runs it in a fresh interpreter process and reads what it
// answered (ProgramAnswers.h). Operations block their caller until the program ends or its time
// limit passes; they may be called from any thread (the child process lives only inside the call),
// one program per call.
class ResolveConnector : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isConnected READ isConnected NOTIFY isConnectedChanged)

public:
    // paths: where the interpreters and the scripting API are.
    explicit ResolveConnector(PlatformPaths paths, BridgeLimits limits = {});

    // The one instance the application uses.
    static ResolveConnector& shared();

    // Set by the first successful connect(); never reset.
    bool isConnected() const { return m_isConnected; }

    // The chosen interpreter; absent until a search finds one.
    std::optional<QString> pythonPath() const;

    // Picks the first candidate interpreter that runs; when none does, the earlier choice stays.
    // Each candidate is started once while the application runs and again only when its file
    // changes, so that a capture does not pay for the probe. resolveAppPath has no effect.
    void findInterpreter(const QString& resolveAppPath);

    // Checks that Resolve runs, is version 19 or later and has a project open. Searches for an
    // interpreter first when none is chosen yet. resolveAppPath has no effect.
    std::optional<ResolveError> connect(const QString& resolveLibPath,
                                        const QString& resolveAppPath = {});

    // Holds the HALD node on for one capture on the request file the caller wrote at requestPath:
    // finds the clip (the current video item, else the first of video track 1) and its HALD node
    // (the node labelled `label`, or from Resolve 20 on the first of at least two plug-in nodes),
    // says where, switches it on, waits up to consumptionTimeout for the plug-in to take the
    // request (one left is removed), and switches that same node off, whatever ends the wait (not
    // when another version of the clip was loaded meanwhile: that one's node is another).
    // Refuses, switching nothing, when `scanned` names a clip that is not the one under the
    // playhead. The program's time limit grows by the wait.
    HaldCapture captureWithHaldNode(const QString& label, const QString& requestPath,
                                    std::chrono::milliseconds consumptionTimeout,
                                    const QString& resolveLibPath,
                                    const std::optional<ClipPlace>& scanned = std::nullopt);

    // Switches off the node a capture switched on at `place`, found there and nowhere else: the
    // same clip (by its unique id, else its track, position and name) on the same version, the
    // graph by name, the node by number and label. Where it cannot be told for sure that the node
    // is the one (Resolve, the project or the timeline out of reach, the clip or node not found,
    // another version loaded) it switches nothing and fails; only Resolve's answer that it
    // switched the node off is a success.
    std::optional<ResolveError> switchHaldOffAt(const ClipPlace& place,
                                                const QString& resolveLibPath);

    // Switches off the HALD node of the clip under the playhead, found as captureWithHaldNode
    // finds it. Resolve, a project or a timeline out of reach is a failure (the node may be on);
    // a timeline without clips or a clip without the node is not (nothing there draws the
    // pattern). Only Resolve's answer that it switched the node off, or that there is none, is a
    // success: a program that ended without saying so failed.
    std::optional<ResolveError> disableNode(const QString& label, const QString& resolveLibPath,
                                            int graphType);

    // The suspected spatial effects in the clip's node graphs, in the program's order. graphType
    // (1 clip, 2 group pre-clip, 3 group post-clip, 4 timeline) picks the graph below Resolve 20.
    // `scanned`, when given, is set to the place of the clip that was scanned.
    ResolveResult<QList<PreflightWarning>>
    preflightScan(const QString& resolveLibPath, int graphType,
                  std::optional<ClipPlace>* scanned = nullptr);

    // Runs a whole capture inside Resolve on a temporary grade version with the flagged nodes
    // switched off: writes requestText at requestPath, waits for the plug-in to consume it and
    // puts the clip back on its previous version, whatever happened; when the program could not,
    // or did not say it did, a second program (made again once should it fail) finds the clip by
    // the temporary version, which only this capture made, wherever the playhead is, undoes the
    // switches there and puts it back. requestPath is the one the request
    // files of every other capture use (the caller's trigger-file manager knows it), so the
    // plug-in reads it. switchedNodes: how many nodes it switches off and on again, which its
    // time limit allows for, as it does for the wait of up to consumptionTimeout. Refuses,
    // changing nothing, when `scanned` names a clip that is not the one under the playhead.
    AutoDisableOutcome captureWithAutoDisable(
        const QString& requestText, const QString& requestPath, const QString& resolveLibPath,
        int switchedNodes = 0, const std::optional<ClipPlace>& scanned = std::nullopt,
        std::chrono::milliseconds consumptionTimeout = kRequestConsumptionTimeout);

    // Asks Resolve to re-read its LUTs. Never fails.
    void refreshLutList(const QString& resolveLibPath);

    // Saves the current grade as outputDir/desiredFilename.drx and adds the still to the user's
    // current album. Yields the file's path as written (every character of the folder's name
    // kept, line breaks included), or nothing when the program reported no outcome.
    // A name that is not a plain file name (common/LutOutputPath.h) fails before any program runs.
    // With `captured`, the still is taken only while the clip under the playhead is that one; else
    // nothing is taken and `skipped` (when given) is set to why.
    ResolveResult<std::optional<QString>>
    exportDrx(const QString& outputDir, const QString& desiredFilename,
              const QString& resolveLibPath,
              const std::optional<ClipPlace>& captured = std::nullopt, QString* skipped = nullptr);

signals:
    void isConnectedChanged(bool isConnected);

private:
    ProgramRun runPythonScript(const QString& program, const QString& resolveLibPath,
                               std::chrono::milliseconds timeout) const;
    ProgramRun run(const QString& program, const QString& resolveLibPath) const {
        return runPythonScript(program, resolveLibPath, m_limits.scriptTimeout);
    }

    const PlatformPaths m_paths;
    const BridgeLimits m_limits;
    std::atomic<bool> m_isConnected{false};
    // A candidate's answer to the interpreter probe, and the file it was given by.
    struct ProbedInterpreter {
        QDateTime modified;
        qint64 size = 0;
        QString problem; // empty: it works
    };

    mutable std::mutex m_pythonPathMutex;
    std::optional<QString> m_pythonPath;
    std::map<QString, ProbedInterpreter> m_probed; // guarded by m_pythonPathMutex
    // Why the last search found none: the first candidate that is there but does not run, and
    // its problem; empty when none is there at all. Guarded by m_pythonPathMutex.
    QString m_searchProblem;
};

} // namespace zv
