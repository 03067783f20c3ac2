/*
 * Keeps the update settings in a QSettings store and drives an UpdateChecker. An hourly timer,
 * plus one run from the event loop after construction, calls checkIfDue, which starts a check only
 * when automatic checks are on, a feed is set, no check is running and a day has passed since the
 * stored last check. finished() stores the new date, shows the notice for a check the user asked
 * for or for any update found, and re-emits the result; m_userAsked carries which kind of check is
 * waiting from checkForUpdates to finished.
 */
#include "app/shell/UpdaterService.h"

#include "app/shell/UpdateNotice.h"

#include <QSettings>

namespace zv {

namespace {

const QString kFeedUrl = QStringLiteral("updateFeedURL");
const QString kAutomatic = QStringLiteral("automaticallyChecksForUpdates");
const QString kLastCheck = QStringLiteral("lastUpdateCheckDate");

} // namespace

UpdaterService::UpdaterService(std::unique_ptr<QSettings> store, UpdateNotice& notice,
                               QVersionNumber currentVersion, std::chrono::milliseconds timeLimit,
                               QObject* parent)
    : QObject(parent), m_store(std::move(store)), m_notice(notice),
      m_currentVersion(std::move(currentVersion)), m_checker(timeLimit),
      m_clock([] { return QDateTime::currentDateTimeUtc(); }) {
    connect(&m_checker, &UpdateChecker::finished, this, &UpdaterService::finished);
    // Read once here; later checks write the store but leave this field as it was.
    m_lastUpdateCheckDate = storedLastCheck();
    m_schedule.setInterval(kScheduleInterval);
    connect(&m_schedule, &QTimer::timeout, this, &UpdaterService::checkIfDue);
    m_schedule.start();
    // Zero delay: the first due check runs once the event loop turns, so whoever made the service
    // can connect to checkFinished before any result arrives.
    QTimer::singleShot(0, this, &UpdaterService::checkIfDue);
}

UpdaterService::~UpdaterService() = default;

UpdaterService& UpdaterService::shared() {
    static MessageBoxUpdateNotice notice;
    // Made on the first call; every later call returns the same object.
    static UpdaterService* const instance = new UpdaterService(
        std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                    QStringLiteral("ZeloVantis"), QStringLiteral("ZeloVantis")),
        notice);
    return *instance;
}

QVersionNumber UpdaterService::applicationVersion() {
    return QVersionNumber::fromString(QStringLiteral(ZV_APP_VERSION));
}

QUrl UpdaterService::feedUrl() const {
    return QUrl(m_store->value(kFeedUrl).toString());
}

void UpdaterService::setFeedUrl(const QUrl& url) {
    m_store->setValue(kFeedUrl, url.toString());
    m_store->sync();
}

bool UpdaterService::automaticallyChecksForUpdates() const {
    const QVariant value = m_store->value(kAutomatic);
    // An INI store gives the text back.
    if (value.typeId() == QMetaType::QString) {
        // Any text but "false" counts as on, so "true" or an unexpected word keeps checks running.
        return value.toString() != QLatin1String("false");
    }
    // A missing key means automatic checks are on.
    return value.isValid() ? value.toBool() : true;
}

void UpdaterService::setAutomaticallyChecksForUpdates(bool enabled) {
    m_store->setValue(kAutomatic, enabled);
    m_store->sync();
    // Turning checks on runs a due check at once instead of waiting up to an hour for the timer.
    if (enabled) {
        checkIfDue();
    }
}

void UpdaterService::checkForUpdates() {
    // A check that cannot run does nothing visible.
    if (!canCheckForUpdates()) {
        return;
    }
    // Set before the check starts so finished() shows the answer even when it is up to date or
    // failed.
    m_userAsked = true;
    m_checker.check(feedUrl(), m_currentVersion);
}

std::optional<QDateTime> UpdaterService::storedLastCheck() const {
    const QDateTime date = m_store->value(kLastCheck).toDateTime();
    return date.isValid() ? std::optional(date) : std::nullopt;
}

void UpdaterService::checkIfDue() {
    if (!automaticallyChecksForUpdates() || feedUrl().isEmpty() || m_checker.isChecking()) {
        return;
    }
    const std::optional<QDateTime> last = storedLastCheck();
    // A last check at 09:00 blocks checks until 09:00 the next day; the first hourly tick at or
    // after that time starts one.
    if (last && last->addDays(1) > m_clock()) {
        return;
    }
    m_checker.check(feedUrl(), m_currentVersion);
}

void UpdaterService::finished(const UpdateCheckResult& result) {
    // Reads and clears the flag in one step, so the next automatic result is not taken for the
    // user's.
    const bool userAsked = std::exchange(m_userAsked, false);
    // A missing feed is not counted as a check, so it does not push the next due check back a day.
    if (result.outcome != UpdateCheckResult::Outcome::noFeed) {
        m_store->setValue(kLastCheck, m_clock());
        m_store->sync();
    }
    if (userAsked || result.outcome == UpdateCheckResult::Outcome::updateAvailable) {
        m_notice.show(result, m_currentVersion);
    }
    emit checkFinished(result);
}

} // namespace zv
