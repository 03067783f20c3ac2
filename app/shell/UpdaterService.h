#pragma once

#include "app/platform/UpdateChecker.h"
#include "app/windows/UpdateControls.h"

#include <QDateTime>
#include <QObject>
#include <QTimer>
#include <QVersionNumber>
#include <memory>
#include <optional>

class QSettings;

// The application's update service. It only checks: it reads the update feed named in the
// settings store, compares the newest version with ours and tells the user; it never downloads
// or runs anything. A check the user asks for always answers; the automatic ones (at start and
// once a day while running, when switched on) speak only when there is something new.
namespace zv {

class UpdateNotice;

class UpdaterService : public QObject, public UpdateControls {
    Q_OBJECT
public:
    using Clock = std::function<QDateTime()>;

    // The store holds the feed's address, the automatic-check switch and the date of the last
    // check. Automatic checks start from the event loop once the service exists.
    UpdaterService(std::unique_ptr<QSettings> store, UpdateNotice& notice,
                   QVersionNumber currentVersion = applicationVersion(),
                   std::chrono::milliseconds timeLimit = UpdateChecker::kTimeLimit,
                   QObject* parent = nullptr);
    ~UpdaterService() override;

    // The application's instance over the user's store and message boxes; made on first use.
    static UpdaterService& shared();
    // This build's version, as CMake sets it.
    static QVersionNumber applicationVersion();

    void checkForUpdates() override;
    bool automaticallyChecksForUpdates() const override;
    void setAutomaticallyChecksForUpdates(bool enabled) override;

    // False while no feed is configured: there is nothing to check, and nothing is shown.
    bool canCheckForUpdates() const override { return !feedUrl().isEmpty(); }
    // A check (the user's or an automatic one) is waiting for the server.
    bool isChecking() const { return m_checker.isChecking(); }
    // Taken once when the service was made.
    std::optional<QDateTime> lastUpdateCheckDate() const { return m_lastUpdateCheckDate; }

    // The address the checks read ("updateFeedURL" in the store, set by the packager); empty:
    // none configured.
    QUrl feedUrl() const;
    void setFeedUrl(const QUrl& url);
    void setClock(Clock clock) { m_clock = std::move(clock); }

    // How often the service looks whether a day has passed since the last check.
    static constexpr std::chrono::minutes kScheduleInterval{60};

signals:
    void checkFinished(const zv::UpdateCheckResult& result);

private:
    void checkIfDue();
    void finished(const UpdateCheckResult& result);
    std::optional<QDateTime> storedLastCheck() const;

    std::unique_ptr<QSettings> m_store;
    UpdateNotice& m_notice;
    QVersionNumber m_currentVersion;
    UpdateChecker m_checker;
    QTimer m_schedule;
    Clock m_clock;
    bool m_userAsked = false;
    std::optional<QDateTime> m_lastUpdateCheckDate;
};

} // namespace zv
