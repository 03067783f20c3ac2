#pragma once

#include "app/platform/UpdateCheck.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <chrono>

// Reads the update feed and compares its newest version with ours. It only looks: nothing is
// downloaded or run. One check at a time; finished comes on this thread's event loop. What the
// server sends is outside input: every redirect must lead to an address the feed itself could
// have (isAllowedUpdateUrl) before anything is sent there, the whole check has one time limit,
// and a body larger than a feed can be is refused as too large.
namespace zv {

class UpdateChecker : public QObject {
    Q_OBJECT
public:
    // For the whole check, redirects included, from the request to the last byte.
    static constexpr std::chrono::milliseconds kTimeLimit{15000};
    // A feed is a few lines; anything larger is not one.
    static constexpr qint64 kLargestFeed = 1 << 20;
    // More redirects than a moved feed needs: past this the server is going round in circles, and
    // the network layer stops following them.
    static constexpr int kMostRedirects = 10;

    explicit UpdateChecker(std::chrono::milliseconds timeLimit = kTimeLimit,
                           QObject* parent = nullptr);

    bool isChecking() const { return m_reply != nullptr; }
    // An empty feed ends at once in noFeed; a feed that is not allowed, in failed.
    void check(const QUrl& feed, const QVersionNumber& current);

signals:
    void finished(const zv::UpdateCheckResult& result);

private:
    // Why a check was stopped before the server had finished.
    enum class Stop { none, timedOut, tooLarge, redirectRefused };

    void stop(QNetworkReply* reply, Stop why);
    void done(QNetworkReply* reply, const QVersionNumber& current);

    QNetworkAccessManager m_network;
    std::chrono::milliseconds m_timeLimit;
    QTimer m_deadline;
    QPointer<QNetworkReply> m_reply;
    Stop m_stopped = Stop::none;
};

} // namespace zv
