/*
 * Fetches the update feed under a deadline, a size limit and checked redirects, then compares the
 * feed's newest version with the running one. check starts at most one reply. The reply's signals
 * and the deadline call stop, which records the first reason in m_stopped and aborts. The reply's
 * finished signal calls done, which picks one outcome from that reason, the reply's error and
 * status, and the body, then emits finished. m_reply names the live reply, so a late stop aimed at
 * an earlier reply does nothing.
 */
#include "app/platform/UpdateChecker.h"

#include <QNetworkReply>

namespace zv {

namespace {

// Whether the reply carries a real answer of the server's: a status of the 2xx family. One that
// ended on a redirect the network layer stopped following, or without any answer after a
// redirect, is no feed whatever its body holds.
bool isSuccessStatus(const QNetworkReply* reply) {
    // A reply without an HTTP status has no valid attribute, which toInt reads as 0, so it counts
    // as no answer.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    return status >= 200 && status <= 299;
}

} // namespace

UpdateChecker::UpdateChecker(std::chrono::milliseconds timeLimit, QObject* parent)
    : QObject(parent), m_timeLimit(timeLimit) {
    m_deadline.setSingleShot(true);
    // m_reply is read when the timer fires, so it is whichever reply is live then. stop ignores
    // null.
    connect(&m_deadline, &QTimer::timeout, this, [this] { stop(m_reply, Stop::timedOut); });
}

void UpdateChecker::check(const QUrl& feed, const QVersionNumber& current) {
    // A call while a reply is live is dropped, and no finished comes for it.
    if (isChecking()) {
        return;
    }
    const auto finishSoon = [this](UpdateCheckResult result) {
        // The result is emitted on a later pass of the event loop, so a caller gets finished only
        // after check has returned.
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
    // Each redirect is looked at before it is followed (below); past the most, the network layer
    // ends the reply with TooManyRedirectsError.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setMaximumRedirectsAllowed(kMostRedirects);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    m_stopped = Stop::none;
    // m_stopped is cleared before the new reply exists, so a reason left from an earlier reply
    // cannot decide this one.
    m_reply = m_network.get(request);
    QNetworkReply* reply = m_reply;
    m_deadline.start(m_timeLimit);
    connect(reply, &QNetworkReply::redirected, this, [this, reply](const QUrl& target) {
        if (isAllowedUpdateUrl(reply->url().resolved(target))) {
            emit reply->redirectAllowed();
        } else {
            stop(reply, Stop::redirectRefused);
        }
    });
    connect(reply, &QNetworkReply::metaDataChanged, this, [this, reply] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        // A declared length above kLargestFeed stops the reply before any body arrives. Without
        // that header, the received count below decides.
        if (length.isValid() && length.toLongLong() > kLargestFeed) {
            stop(reply, Stop::tooLarge);
        }
    });
    connect(reply, &QNetworkReply::downloadProgress, this, [this, reply](qint64 received, qint64) {
        // Counts bytes actually received, so a server that understates or omits its length is
        // still cut off.
        if (received > kLargestFeed) {
            stop(reply, Stop::tooLarge);
        }
    });
    connect(reply, &QNetworkReply::finished, this,
            [this, reply, current] { done(reply, current); });
}

void UpdateChecker::stop(QNetworkReply* reply, Stop why) {
    // Only the first reason counts, and a reply that has already finished or been replaced is left
    // alone.
    if (reply == nullptr || reply != m_reply || m_stopped != Stop::none || reply->isFinished()) {
        return;
    }
    m_stopped = why;
    // abort makes the reply finish, so done still runs and reads m_stopped.
    reply->abort();
}

void UpdateChecker::done(QNetworkReply* reply, const QVersionNumber& current) {
    // Deleted later, not at once, because done runs inside the reply's own finished signal.
    reply->deleteLater();
    m_reply = nullptr;
    m_deadline.stop();
    const auto failed = [](const QString& why) {
        return UpdateCheckResult{UpdateCheckResult::Outcome::failed, {}, why};
    };
    // A reply may end before the stop is noticed, with all its bytes: they are counted too.
    const QByteArray body = reply->isOpen() ? reply->read(kLargestFeed + 1) : QByteArray();
    UpdateCheckResult result;
    // The stop reasons are tested before the reply's error, which after an abort would only report
    // cancellation.
    if (m_stopped == Stop::tooLarge || body.size() > kLargestFeed) {
        result = failed(QStringLiteral("the update feed is too large"));
    } else if (m_stopped == Stop::redirectRefused) {
        result = failed(QStringLiteral("the update server redirected to an address that is not "
                                       "https"));
    } else if (reply->error() == QNetworkReply::TooManyRedirectsError ||
               (reply->error() == QNetworkReply::NoError && !isSuccessStatus(reply))) {
        result = failed(QStringLiteral("the update server's redirects never led to the feed"));
    } else if (m_stopped == Stop::timedOut) {
        result = failed(QStringLiteral("the update server did not answer in time"));
    } else if (reply->error() != QNetworkReply::NoError) {
        result = failed(reply->errorString());
    } else {
        const auto parsed = parseUpdateFeed(body);
        if (const auto* error = std::get_if<QString>(&parsed)) {
            result = failed(*error);
        } else {
            const UpdateItem& newest = std::get<UpdateItem>(parsed);
            // Only a strictly greater version is an update. An equal one is up to date.
            result = {newest.version > current ? UpdateCheckResult::Outcome::updateAvailable
                                               : UpdateCheckResult::Outcome::upToDate,
                      newest,
                      {}};
        }
    }
    // Cleared before emitting, so a handler that checks again starts with no stop reason.
    m_stopped = Stop::none;
    emit finished(result);
}

} // namespace zv
