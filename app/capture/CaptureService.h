#pragma once

#include "app/capture/CaptureAlerts.h"
#include "app/capture/CaptureExportOverride.h"
#include "app/capture/CaptureState.h"
#include "app/capture/TriggerFileManager.h"
#include "app/resolve/ProgramAnswers.h"
#include "app/resolve/ResolveConnector.h"
#include "app/resolve/ResolveError.h"

#include <QObject>
#include <QString>
#include <chrono>
#include <optional>

namespace zv {

class CaptureSettings;
class Notifier;
class ResolveConnector;
struct CapturePlan;

// Runs one LUT capture from start to end: checks the destination, asks before overwriting,
// connects to the colour application, optionally scans for spatial effects, writes the request,
// has one program inside the colour application switch the HALD node on, wait for the plug-in to
// consume the request and switch that node off, and finishes with the version bump, the optional
// DRX still (only of the captured clip) and LUT-list refresh, the final state and a notification.
//
// Everything happens on the thread that owns the service (the user interface's), in that order;
// each bridge program and the wait run on a worker thread meanwhile, with this thread's events
// still flowing, so the views stay live. A capture asked for while one runs does nothing.
//
// The plug-in's response file carries warnings and failure reasons alike, so what counts is
// whether the .cube file was published during the capture, looked at once the grade is back:
// a published LUT is the capture's outcome, also when a bridge program or the wait failed (the
// file came late); without one the capture fails with the plug-in's or the bridge's reason. A
// response left from an earlier capture is removed before a new request goes out. Every way out
// leaves the HALD node off and no request behind: whatever ended a program that may have switched
// the node on, the switch-off follows (on the auto-disable road, the put-back of the clip that
// carries the capture's temporary version, wherever the playhead is); a clean-up that failed is
// tried once more, and one that still fails ends the capture in an error that says what to put
// right, shown in a notification
// and an alert (a LUT written before it still moves the version number on).
class CaptureService : public QObject {
    Q_OBJECT

public:
    // How long the plug-in has to consume a request.
    static constexpr std::chrono::milliseconds kConsumptionTimeout = kRequestConsumptionTimeout;

    // The collaborators must outlive the service. triggerFiles must look in the same request
    // folder as the plug-in; the connector is handed its request path.
    CaptureService(ResolveConnector& connector, TriggerFileManager triggerFiles,
                   CaptureAlerts& alerts, Notifier& notifier,
                   std::chrono::milliseconds consumptionTimeout = kConsumptionTimeout,
                   QObject* parent = nullptr);
    ~CaptureService() override;

    // The application's instance: the shared bridge, the private temporary folder, message-box
    // alerts and desktop notifications. Defined by the application's composition root
    // (app/shell), which wires the notifier to the tray.
    static CaptureService& shared();

    CaptureState state() const { return m_state; }
    // The views set it back to idle (a banner's "Dismiss").
    void setState(const CaptureState& state);
    // The .cube file of the last capture that wrote one.
    std::optional<QString> lastCapturedFile() const { return m_lastCapturedFile; }
    void setLastCapturedFile(const std::optional<QString>& path);
    // Set once the user ticks "Don't warn again this session": no preflight scan runs from then
    // until the application quits.
    bool suppressPreflightWarning() const { return m_suppressPreflightWarning; }
    void setSuppressPreflightWarning(bool suppress) { m_suppressPreflightWarning = suppress; }
    // Whether the last capture ended leaving the grade changed (the HALD node on, the clip on a
    // temporary version): its error state says what to put right.
    bool lastCleanupFailed() const { return m_lastCleanupFailed; }

    // Runs a capture with these settings; a custom export's choices replace the destination and
    // LUT options for this capture only. Returns when the capture has ended and its notification
    // has been handed over; every failure ends in the error state with a notification.
    void capture(CaptureSettings& settings,
                 const std::optional<CaptureExportOverride>& exportOverride = std::nullopt);

    // Hands a notification to the desktop; asynchronous, never fails. Once at the end of every
    // capture that was not cancelled.
    void showNotification(const QString& title, const QString& body);

    // For an application that is ending: the open alert, and every one a capture would show from
    // now on, is answered "Cancel", since no one may be there to answer. A capture asking then
    // ends as a cancelled one does; one past its questions goes on to its end. A clean-up failure
    // is still told by its alert as well as the notification: the grade stays wrong until the
    // user puts it right.
    void cancelAlerts();

signals:
    void stateChanged(const zv::CaptureState& state);
    // A capture has ended and its outcome has been told (notification and alert), so an
    // application waiting to end may go now.
    void captureEnded();
    void lastCapturedFileChanged();

private:
    // How a capture ended, before it is shown.
    struct Outcome {
        CaptureState state;
        QString notificationTitle; // empty: no notification (cancelled)
        bool cleanupFailed = false;
    };
    // What every bridge call of one capture is given.
    struct Bridge {
        QString libPath;
        QString haldLabel;
        int graphType = 0;
    };
    // How a road to a consumed request ended, before the LUT is looked at.
    struct RoadEnd {
        // What to tell when no LUT was published.
        std::optional<Outcome> failure;
        // The grade left changed: told whatever the LUT.
        std::optional<Outcome> gradeChanged;
        // A temporary version left on a clip that is back on its own: what to delete.
        QString temporaryVersionLeft;
        // The clip captured, as the program said it: the DRX still must show that one.
        std::optional<ClipPlace> place;
    };

    Outcome run(CaptureSettings& settings,
                const std::optional<CaptureExportOverride>& exportOverride);
    // Each gets the request consumed and puts the grade back, or says what went wrong.
    // scanned: the clip the preflight scan looked at, when it ran; the capture must be of it.
    RoadEnd captureWithRequestFile(const CapturePlan& plan, const Bridge& bridge,
                                   const std::optional<ClipPlace>& scanned);
    // switchedNodes: how many nodes the scan flagged.
    RoadEnd captureWithAutoDisable(const CapturePlan& plan, const Bridge& bridge, int switchedNodes,
                                   const std::optional<ClipPlace>& scanned);
    // Switches off the node the capture switched on at `place`, tried again once; the failure
    // when it may still be on. Without a place said, nothing is switched: it is a failure.
    std::optional<ResolveError> switchOffWhereSwitchedOn(const std::optional<ClipPlace>& place,
                                                         const Bridge& bridge);
    // The alerts, or "Cancel" without asking once cancelAlerts() was called.
    bool askOverwrite(const QString& filename);
    PreflightAnswer askPreflight(const QList<PreflightWarning>& warnings);
    // A published LUT moves the version number on and is the last captured file, whatever else
    // the capture ends in, so the next capture never takes its name.
    void countWrittenLut(const CapturePlan& plan, CaptureSettings& settings);
    Outcome finishWrittenLut(const CapturePlan& plan, CaptureSettings& settings,
                             const QString& libPath, const std::optional<ClipPlace>& captured);
    static Outcome failure(const QString& description);
    static Outcome cleanupFailure(const QString& description);
    // place: where the node was switched on, when known.
    static Outcome haldLeftOn(const ResolveError& reason,
                              const std::optional<ClipPlace>& place = std::nullopt);

    ResolveConnector& m_connector;
    const TriggerFileManager m_triggerFiles;
    CaptureAlerts& m_alerts;
    Notifier& m_notifier;
    const std::chrono::milliseconds m_consumptionTimeout;

    CaptureState m_state;
    std::optional<QString> m_lastCapturedFile;
    bool m_suppressPreflightWarning = false;
    bool m_running = false;
    bool m_lastCleanupFailed = false;
    // Set by cancelAlerts(): the application is ending, and no one may be there to answer.
    bool m_applicationEnding = false;
};

} // namespace zv
