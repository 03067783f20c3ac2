#include "app/capture/CaptureService.h"

#include "app/capture/CapturePlan.h"
#include "app/capture/CaptureSettings.h"
#include "app/capture/FileStamp.h"
#include "app/capture/RunOffThread.h"
#include "app/platform/Notifier.h"
#include "app/resolve/ResolveConnector.h"

#include <QFileInfo>
#include <QSet>
#include <QTextStream>
#include <variant>

namespace zv {

namespace {

// The nodes among the scan's findings: a node with several flagged tools is one switch.
int distinctNodes(const QList<PreflightWarning>& warnings) {
    QSet<QString> nodes;
    for (const PreflightWarning& warning : warnings)
        nodes.insert(warning.location);
    return static_cast<int>(nodes.size());
}

} // namespace

CaptureService::CaptureService(ResolveConnector& connector, TriggerFileManager triggerFiles,
                               CaptureAlerts& alerts, Notifier& notifier,
                               std::chrono::milliseconds consumptionTimeout, QObject* parent)
    : QObject(parent), m_connector(connector), m_triggerFiles(std::move(triggerFiles)),
      m_alerts(alerts), m_notifier(notifier), m_consumptionTimeout(consumptionTimeout) {}

CaptureService::~CaptureService() = default;

void CaptureService::setState(const CaptureState& state) {
    if (m_state == state)
        return;
    m_state = state;
    emit stateChanged(m_state);
}

void CaptureService::setLastCapturedFile(const std::optional<QString>& path) {
    if (m_lastCapturedFile == path)
        return;
    m_lastCapturedFile = path;
    emit lastCapturedFileChanged();
}

void CaptureService::capture(CaptureSettings& settings,
                             const std::optional<CaptureExportOverride>& exportOverride) {
    // The views keep running during a capture and may ask again (or set the state back to idle),
    // so the guard does not rest on the state alone.
    if (m_running || m_state.kind() == CaptureState::Kind::capturing)
        return;
    m_running = true;
    setState(CaptureState::capturing());
    const Outcome outcome = run(settings, exportOverride);
    m_lastCleanupFailed = outcome.cleanupFailed;
    setState(outcome.state);
    m_running = false;
    if (!outcome.notificationTitle.isEmpty())
        showNotification(outcome.notificationTitle, outcome.state.message());
    // Not only a notification, which may pass unseen: until put right, every render is wrong.
    if (outcome.cleanupFailed)
        m_alerts.showCleanupFailure(outcome.state.message());
    emit captureEnded();
}

void CaptureService::showNotification(const QString& title, const QString& body) {
    m_notifier.notify(title, body);
}

void CaptureService::cancelAlerts() {
    m_applicationEnding = true;
    m_alerts.cancelOpenAlert();
}

bool CaptureService::askOverwrite(const QString& filename) {
    return !m_applicationEnding && m_alerts.showOverwriteConfirmation(filename);
}

PreflightAnswer CaptureService::askPreflight(const QList<PreflightWarning>& warnings) {
    return m_applicationEnding ? PreflightAnswer{} : m_alerts.showPreflightWarning(warnings);
}

CaptureService::Outcome CaptureService::failure(const QString& description) {
    return {CaptureState::error(description), QStringLiteral("Capture Failed")};
}

CaptureService::Outcome CaptureService::cleanupFailure(const QString& description) {
    return {CaptureState::error(description), QStringLiteral("Grade Not Restored"), true};
}

CaptureService::Outcome CaptureService::haldLeftOn(const ResolveError& reason,
                                                   const std::optional<ClipPlace>& place) {
    // What to do comes first: the reason may carry the scripting library's text.
    QString node = QStringLiteral("Switch off the HALD node");
    if (place && !place->nodeText().isEmpty())
        node += QStringLiteral(" (") + place->nodeText() + QLatin1Char(')');
    const QString clip = place ? place->clipText()
                               : QStringLiteral("the clip that was under the playhead when the "
                                                "capture began");
    return cleanupFailure(node + QStringLiteral(" of ") + clip +
                          QStringLiteral(" in Resolve's Color page before you render: while it is "
                                         "on, every render shows the pattern. It could not be "
                                         "switched off: ") +
                          reason.errorDescription());
}

CaptureService::Outcome
CaptureService::run(CaptureSettings& settings,
                    const std::optional<CaptureExportOverride>& exportOverride) {
    const std::variant<CapturePlan, CaptureError> planned = planCapture(settings, exportOverride);
    if (const CaptureError* error = std::get_if<CaptureError>(&planned))
        return failure(errorDescription(*error));
    const CapturePlan& plan = std::get<CapturePlan>(planned);

    if (plan.askBeforeOverwrite && QFileInfo::exists(plan.outputPath) &&
        !askOverwrite(plan.filename + QStringLiteral(".cube")))
        return {CaptureState::idle(), {}};

    // Held to the end of the capture: a capture of another of the user's processes would replace
    // this one's request or take its answer.
    const std::variant<CaptureLock, QString> locked = m_triggerFiles.lockCapture();
    if (const QString* error = std::get_if<QString>(&locked))
        return failure(*error);

    // Read once: the settings may change while the capture runs, and the node switched on must
    // be the one switched off.
    const Bridge bridge{settings.resolveScriptLibPath(), settings.haldNodeLabel(),
                        rawValue(settings.nodeGraphType())};
    const QString appPath = settings.resolveAppPath();
    runOffThread([&] { m_connector.findInterpreter(appPath); });
    if (const auto failed =
            runOffThread([&] { return m_connector.connect(bridge.libPath, appPath); }))
        return failure(failed->errorDescription());

    bool autoDisable = false;
    int flaggedNodes = 0;
    // The clip scanned: what the user was told about, so the one captured.
    std::optional<ClipPlace> scanned;
    if (settings.preflightScanEnabled() && !m_suppressPreflightWarning) {
        const auto scan = runOffThread(
            [&] { return m_connector.preflightScan(bridge.libPath, bridge.graphType, &scanned); });
        if (!scan.ok())
            return failure(scan.error().errorDescription());
        if (!scan.value().isEmpty()) {
            const PreflightAnswer answer = askPreflight(scan.value());
            if (answer.dontWarnAgain)
                m_suppressPreflightWarning = true;
            switch (answer.choice) {
            case PreflightChoice::cancel:
                return {CaptureState::idle(), {}};
            case PreflightChoice::continueAnyway:
                break;
            case PreflightChoice::autoDisable:
                autoDisable = true;
                flaggedNodes = distinctNodes(scan.value());
                break;
            }
        }
    }

    // Told apart afterwards: a consumed request with no new file is a failed capture.
    const FileStamp before = FileStamp::of(plan.outputPath);
    // An answer left by an earlier capture (one given up after the time-out) must never be
    // shown for this one.
    m_triggerFiles.readAndDeleteResponseFile();

    const RoadEnd road = autoDisable ? captureWithAutoDisable(plan, bridge, flaggedNodes, scanned)
                                     : captureWithRequestFile(plan, bridge, scanned);

    // The plug-in answers a failed capture as it answers warnings; what tells them apart is
    // whether the LUT was published. Looked at after the switch-off, so a LUT the plug-in
    // published while the road gave up (under load, past a time limit) is seen and counted.
    const FileStamp after = FileStamp::of(plan.outputPath);
    const bool published = after.exists() && after != before;
    if (road.gradeChanged) {
        if (published)
            countWrittenLut(plan, settings);
        return *road.gradeChanged;
    }
    if (!published) {
        Outcome failed = road.failure.value_or(Outcome{});
        if (!road.failure) {
            const std::optional<QString> reason = m_triggerFiles.readAndDeleteResponseFile();
            failed = failure(reason && !reason->isEmpty()
                                 ? *reason
                                 : errorDescription(CaptureError::noLutWritten));
        }
        if (road.temporaryVersionLeft.isEmpty())
            return failed;
        return failure(failed.state.message() + QStringLiteral("\n\n") + road.temporaryVersionLeft);
    }
    const Outcome written = finishWrittenLut(plan, settings, bridge.libPath, road.place);
    if (road.temporaryVersionLeft.isEmpty())
        return written;
    const QString lut = written.state.kind() == CaptureState::Kind::warning
                            ? written.state.message()
                            : written.state.message() + QStringLiteral(" was captured.");
    return {CaptureState::warning(lut + QStringLiteral("\n\n") + road.temporaryVersionLeft),
            QStringLiteral("LUT Saved (Warning)")};
}

CaptureService::RoadEnd
CaptureService::captureWithRequestFile(const CapturePlan& plan, const Bridge& bridge,
                                       const std::optional<ClipPlace>& scanned) {
    const TriggerFileManager::FileStatus written = m_triggerFiles.writeTriggerFile(plan.content);
    if (!written.ok())
        return {failure(written.error), {}, {}, {}};
    const TriggerFileManager::FilePath request = m_triggerFiles.requestFilePath();
    if (!request.ok()) {
        m_triggerFiles.deleteTriggerFile();
        return {failure(request.error), {}, {}, {}};
    }
    // One program holds the node from the switch-on to the switch-off, so both act on the same
    // node whatever the playhead does meanwhile.
    const HaldCapture ended = runOffThread([&] {
        return m_connector.captureWithHaldNode(bridge.haldLabel, request.path, m_consumptionTimeout,
                                               bridge.libPath, scanned);
    });
    RoadEnd end;
    end.place = ended.place;
    if (ended.failure || !ended.consumed) {
        // Taken back before any switch-off that follows: switching the node off makes the host
        // render again, and a LUT Generator that found the request then would capture a frame
        // without the pattern and publish a wrong LUT over the output file.
        m_triggerFiles.deleteTriggerFile();
        end.failure = failure(ended.failure ? ended.failure->errorDescription()
                                            : errorDescription(CaptureError::timeout));
    }
    // The LUT may be written, but the grade with the pattern on comes first: it is in every render.
    if (ended.nodeMayBeOn) {
        if (const auto left = switchOffWhereSwitchedOn(ended.place, bridge))
            end.gradeChanged = haldLeftOn(*left, ended.place);
    }
    return end;
}

CaptureService::RoadEnd
CaptureService::captureWithAutoDisable(const CapturePlan& plan, const Bridge& bridge,
                                       int switchedNodes, const std::optional<ClipPlace>& scanned) {
    const QString requestText = TriggerFileManager::buildTriggerString(plan.content);
    const TriggerFileManager::FilePath request = m_triggerFiles.requestFilePath();
    if (!request.ok())
        return {failure(request.error), {}, {}, {}};
    const AutoDisableOutcome ended = runOffThread([&] {
        return m_connector.captureWithAutoDisable(requestText, request.path, bridge.libPath,
                                                  switchedNodes, scanned, m_consumptionTimeout);
    });
    RoadEnd end;
    end.temporaryVersionLeft = ended.temporaryVersionLeft;
    end.place = ended.place;
    if (ended.failure) {
        // The program takes its request back itself; killed before it could, it leaves it.
        m_triggerFiles.deleteTriggerFile();
        if (ended.failure->kind() == ResolveError::Kind::cleanupFailed)
            end.gradeChanged = cleanupFailure(ended.failure->errorDescription());
        else
            end.failure = failure(ended.failure->errorDescription());
    }
    // The bridge switched back what the program switched, on the clip that carries the capture's
    // temporary version; where it could not, its failure says what to put right. A switch-off of
    // the node found again by the playhead could act on another clip.
    return end;
}

std::optional<ResolveError>
CaptureService::switchOffWhereSwitchedOn(const std::optional<ClipPlace>& place,
                                         const Bridge& bridge) {
    // A node found again by the playhead may be another clip's: without the place the program
    // said, nothing is switched and the user is told what to check.
    if (!place || !place->node)
        return ResolveError::scriptError(
            QStringLiteral("the capture did not say which node it switched on, so none was "
                           "switched off for fear of switching another"));
    const auto attempt = [&] {
        return runOffThread([&] { return m_connector.switchHaldOffAt(*place, bridge.libPath); });
    };
    // Once more when the program failed or was killed: the node must not stay on for a passing
    // fault.
    if (attempt())
        return attempt();
    return std::nullopt;
}

void CaptureService::countWrittenLut(const CapturePlan& plan, CaptureSettings& settings) {
    if (plan.incrementIndex && settings.autoIncrementVersion())
        settings.incrementVersion();
    setLastCapturedFile(plan.outputPath);
}

CaptureService::Outcome CaptureService::finishWrittenLut(const CapturePlan& plan,
                                                         CaptureSettings& settings,
                                                         const QString& libPath,
                                                         const std::optional<ClipPlace>& captured) {
    countWrittenLut(plan, settings);
    const std::optional<QString> response = m_triggerFiles.readAndDeleteResponseFile();

    bool drxExported = false;
    // Why the still asked for was not taken, in the user's words; empty when it was or failed.
    QString stillSkipped;
    const QString drxFolder = settings.drxOutputDirectory();
    const bool wantsDrx = plan.exportDrx.value_or(settings.exportDrx());
    const std::optional<CaptureError> unusable = folderRefusal(CaptureFolder::drx, drxFolder);
    if (wantsDrx && unusable) {
        // The LUT stands; only the still is skipped.
        QTextStream(stdout) << "DRX export failed: " << errorDescription(*unusable) << Qt::endl;
    } else if (wantsDrx && !drxFolder.isEmpty() && !captured) {
        stillSkipped = QStringLiteral("the clip the LUT was captured from is not known");
    } else if (wantsDrx && !drxFolder.isEmpty()) {
        const auto drx = runOffThread([&] {
            return m_connector.exportDrx(drxFolder, plan.filename, libPath, captured,
                                         &stillSkipped);
        });
        if (!drx.ok())
            QTextStream(stdout) << "DRX export failed: " << drx.error().errorDescription()
                                << Qt::endl;
        else
            drxExported = drx.value().has_value();
    }
    if (!stillSkipped.isEmpty())
        QTextStream(stdout) << "DRX export skipped: " << stillSkipped << Qt::endl;
    if (settings.refreshLutListAfterCapture())
        runOffThread([&] { m_connector.refreshLutList(libPath); });

    // A still skipped would save another clip's grade: the user asked for one and is told why
    // there is none, beside the LUT.
    const QString skippedText =
        stillSkipped.isEmpty()
            ? QString()
            : QStringLiteral("\n\nThe DRX still was not saved: ") + stillSkipped +
                  QStringLiteral(". Save it from the captured clip in Resolve's Color page.");
    if (response && settings.warnOnSpatialCorruption())
        return {CaptureState::warning(*response + skippedText),
                QStringLiteral("LUT Saved (Warning)")};
    const QString message =
        plan.filename + (drxExported ? QStringLiteral(".cube + DRX") : QStringLiteral(".cube"));
    if (!skippedText.isEmpty())
        return {CaptureState::warning(message + QStringLiteral(" was captured.") + skippedText),
                QStringLiteral("LUT Saved (Warning)")};
    return {CaptureState::success(message), QStringLiteral("LUT Captured")};
}

} // namespace zv
