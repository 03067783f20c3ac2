#pragma once

#include "app/capture/PreflightChoice.h"
#include "app/resolve/PreflightWarning.h"

#include <QList>
#include <QString>

// The two questions a capture may put to the user, and the one failure they must see at once. An
// interface so that tests answer them without a display; the application shows them as modal
// message boxes.
namespace zv {

struct PreflightAnswer {
    PreflightChoice choice = PreflightChoice::cancel;
    // "Don't warn again this session" was ticked, whichever button closed the alert.
    bool dontWarnAgain = false;

    bool operator==(const PreflightAnswer&) const = default;
};

class CaptureAlerts {
public:
    virtual ~CaptureAlerts() = default;

    // filename includes ".cube". True to overwrite.
    virtual bool showOverwriteConfirmation(const QString& filename) = 0;
    // warnings is the scan's non-empty list.
    virtual PreflightAnswer showPreflightWarning(const QList<PreflightWarning>& warnings) = 0;
    // Tells that a capture left the grade changed (the HALD node on, the clip on a temporary
    // version) and what to put right; returns once it was read. Every implementation shows it
    // somewhere: a notification may pass unseen, and until put right every render is wrong.
    virtual void showCleanupFailure(const QString& description) = 0;
    // Answers the alert that is open, if any, as "Cancel" would, and returns at once; its show
    // call then returns that answer. For when no one may be there to answer: the application is
    // ending (a logout, a signal). Alerts that answer at once have none open; alerts that wait
    // for a user must end the wait here.
    virtual void cancelOpenAlert() {}
};

} // namespace zv
