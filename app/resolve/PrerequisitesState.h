#pragma once

#include "app/platform/PlatformPaths.h"
#include "app/resolve/PrereqStatus.h"

#include <QList>
#include <QObject>
#include <QString>
#include <chrono>
#include <functional>
#include <optional>

namespace zv {

// Whether this machine can drive the colour application: a Python 3 interpreter, an installed
// application with its scripting library, whether Python can load that library, and whether a
// running application answers. The setup wizard owns one, starts the checks and draws what they
// publish. Every check runs its child processes asynchronously on the owner's event loop, so the
// UI thread is never held; each probe has a time limit.
//
// Every outcome is a status plus an optional detail: nothing throws, alerts or logs.
class PrerequisitesState : public QObject {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds defaultProbeLimit{10000};
    static const QString timeoutDetail;

    // `paths` gives the interpreter and application candidates and the scripting library's place
    // inside an application; `probeLimit` bounds every probe. Starts no check.
    explicit PrerequisitesState(PlatformPaths paths = platformPaths(),
                                std::chrono::milliseconds probeLimit = defaultProbeLimit,
                                QObject* parent = nullptr);

    PrereqStatus pythonFound() const { return pythonFound_; }
    std::optional<QString> pythonPath() const { return pythonPath_; }
    std::optional<QString> pythonVersion() const { return pythonVersion_; }
    std::optional<QString> pythonArch() const { return pythonArch_; }
    PrereqStatus resolveAppFound() const { return resolveAppFound_; }
    std::optional<QString> resolveAppPath() const { return resolveAppPath_; }
    PrereqStatus resolveConnected() const { return resolveConnected_; }
    PrereqStatus scriptingWorks() const { return scriptingWorks_; }
    std::optional<QString> scriptingErrorDetail() const { return scriptingErrorDetail_; }
    std::optional<QList<qint64>> resolveVersion() const { return resolveVersion_; }
    std::optional<QString> resolveVersionString() const { return resolveVersionString_; }
    // 0 until a connection check reports a version; never reset afterwards.
    qint64 resolveVersionMajor() const { return resolveVersionMajor_; }

    // Puts the four statuses back to `checking` (nothing else) and returns at once; the
    // application, interpreter and connection checks then run one after the other.
    void runChecks();
    // Takes the application the user picked, without examining it, and re-runs only the
    // connection check.
    void setResolveAppPath(const QString& path);

signals:
    // After any published value was written.
    void changed();

private:
    void checkResolveApp();
    void checkPython(std::function<void()> then);
    void tryPythonCandidate(qsizetype index, std::function<void()> then);
    void checkResolveConnection();

    template <typename T> void publish(T& field, T value) {
        field = std::move(value);
        emit changed();
    }

    PlatformPaths paths_;
    std::chrono::milliseconds probeLimit_;

    PrereqStatus pythonFound_ = PrereqStatus::checking;
    std::optional<QString> pythonPath_;
    std::optional<QString> pythonVersion_;
    std::optional<QString> pythonArch_;
    PrereqStatus resolveAppFound_ = PrereqStatus::checking;
    std::optional<QString> resolveAppPath_;
    PrereqStatus resolveConnected_ = PrereqStatus::checking;
    PrereqStatus scriptingWorks_ = PrereqStatus::checking;
    std::optional<QString> scriptingErrorDetail_;
    std::optional<QList<qint64>> resolveVersion_;
    std::optional<QString> resolveVersionString_;
    qint64 resolveVersionMajor_ = 0;
};

} // namespace zv
