#include "app/platform/UpdateChecker.h"

#include <QNetworkReply>
#include <QTimer>

namespace zv {

UpdateChecker::UpdateChecker(std::chrono::milliseconds timeLimit, QObject* parent)
    : QObject(parent), m_timeLimit(timeLimit) {}

void UpdateChecker::check(const QUrl& feed, const QVersionNumber& current) {
    if (isChecking()) {
        return;
    }
    const auto finishSoon = [this](UpdateCheckResult result) {
        QTimer::singleShot(0, this, [this, result] { emit finished(result); });
    };
    if (feed.isEmpty()) {
        finishSoon({UpdateCheckResult::Outcome::noFeed, {}, {}});
        return;
    }
    if (!isAllowedUpdateUrl(feed)) {
        finishSoon({UpdateCheckResult::Outcome::failed,
                    {},
                    QStringLiteral("the update feed must be an https address")});
        return;
    }
    QNetworkRequest request(feed);
    request.setTransferTimeout(int(m_timeLimit.count()));
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    m_reply = m_network.get(request);
    QNetworkReply* reply = m_reply;
    connect(reply, &QNetworkReply::downloadProgress, this, [reply](qint64 received, qint64) {
        if (received > kLargestFeed) {
            reply->setProperty("tooLarge", true);
            reply->abort();
        }
    });
    connect(reply, &QNetworkReply::finished, this,
            [this, reply, current] { done(reply, current); });
}

void UpdateChecker::done(QNetworkReply* reply, const QVersionNumber& current) {
    reply->deleteLater();
    m_reply = nullptr;
    UpdateCheckResult result;
    if (reply->error() == QNetworkReply::OperationCanceledError) {
        result = {UpdateCheckResult::Outcome::failed,
                  {},
                  reply->property("tooLarge").toBool()
                      ? QStringLiteral("the update feed is too large")
                      : QStringLiteral("the update server did not answer in time")};
    } else if (reply->error() != QNetworkReply::NoError) {
        result = {UpdateCheckResult::Outcome::failed, {}, reply->errorString()};
    } else {
        const auto parsed = parseUpdateFeed(reply->read(kLargestFeed + 1));
        if (const auto* error = std::get_if<QString>(&parsed)) {
            result = {UpdateCheckResult::Outcome::failed, {}, *error};
        } else {
            const UpdateItem& newest = std::get<UpdateItem>(parsed);
            result = {newest.version > current ? UpdateCheckResult::Outcome::updateAvailable
                                               : UpdateCheckResult::Outcome::upToDate,
                      newest,
                      {}};
        }
    }
    emit finished(result);
}

} // namespace zv
