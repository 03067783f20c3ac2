// What an update server sends is outside input: redirects are held to the feed's own rule before
// anything is sent there, the whole check has one time limit, a body too large says so, and the
// server's words reach the user as plain text. Every server here listens on 127.0.0.1; a request
// for another host would reach a stand-in proxy that only records it.

#include "app/platform/UpdateChecker.h"

#include "app/shell/UpdateNotice.h"
#include "tests/QtPrinting.h"

#include <QLabel>
#include <QMessageBox>
#include <QNetworkProxy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <random>

using namespace zv;
using namespace std::chrono_literals;
using Outcome = UpdateCheckResult::Outcome;

namespace {

// Answers each request once its head has arrived: answer(socket, head) writes what it likes.
class LocalServer {
public:
    using Answer = std::function<void(QTcpSocket&, const QByteArray& head)>;

    explicit LocalServer(Answer answer) : m_answer(std::move(answer)) {
        EXPECT_TRUE(m_server.listen(QHostAddress::LocalHost));
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            QTcpSocket* socket = m_server.nextPendingConnection();
            auto head = std::make_shared<QByteArray>();
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, head] {
                const bool complete = head->contains("\r\n\r\n");
                *head += socket->readAll();
                if (!complete && head->contains("\r\n\r\n")) {
                    heads << *head;
                    m_answer(*socket, *head);
                }
            });
        });
    }
    quint16 port() const { return m_server.serverPort(); }
    QUrl url(const QString& path = QStringLiteral("/feed.json")) const {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(port()).arg(path));
    }

    QList<QByteArray> heads;

private:
    Answer m_answer;
    QTcpServer m_server;
};

QByteArray response(const QByteArray& status, const QByteArray& headers, const QByteArray& body) {
    return "HTTP/1.1 " + status + "\r\nConnection: close\r\n" + headers +
           "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

// Stands in as the proxy for every host but this machine (which is reached directly), so a
// request for another host is only written down and refused, never sent there.
class RecordingProxy {
public:
    RecordingProxy()
        : m_server([this](QTcpSocket& socket, const QByteArray& head) {
              requests << head.left(head.indexOf("\r\n"));
              socket.write(response("502 Bad Gateway", {}, {}));
              socket.disconnectFromHost();
          }) {
        QNetworkProxy::setApplicationProxy(
            QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), m_server.port()));
    }
    ~RecordingProxy() { QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy); }

    QList<QByteArray> requests;

private:
    LocalServer m_server;
};

UpdateCheckResult checkOnce(UpdateChecker& checker, const QUrl& feed) {
    std::optional<UpdateCheckResult> result;
    const QMetaObject::Connection connection = QObject::connect(
        &checker, &UpdateChecker::finished, [&result](const UpdateCheckResult& r) { result = r; });
    checker.check(feed, QVersionNumber(1, 0));
    EXPECT_TRUE(QTest::qWaitFor([&result] { return result.has_value(); }, 20000))
        << "the check never ended";
    QObject::disconnect(connection);
    return result.value_or(UpdateCheckResult{});
}

} // namespace

TEST(UpdateChecker, ARedirectAwayFromTheFeedsRuleIsRefusedBeforeItIsFollowed) {
    const QByteArray feed = R"({"items": [{"version": "9.0"}]})";
    QByteArray location;
    LocalServer server([&](QTcpSocket& socket, const QByteArray& head) {
        socket.write(head.startsWith("GET /feed.json ")
                         ? response("302 Found", "Location: " + location + "\r\n", {})
                         : response("200 OK", {}, feed));
        socket.disconnectFromHost();
    });
    const QByteArray here = "http://127.0.0.1:" + QByteArray::number(server.port());
    const struct {
        QByteArray location;
        Outcome outcome;
    } cases[] = {
        {"http://192.0.2.2/feed.json", Outcome::failed},
        {"http://192.0.2.2:" + QByteArray::number(server.port()) + "/feed.json", Outcome::failed},
        {here + "/moved.json", Outcome::updateAvailable}, // this machine: allowed
        {"/moved.json", Outcome::updateAvailable},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.location.constData());
        RecordingProxy proxy;
        location = c.location;
        server.heads.clear();
        UpdateChecker checker(10s);
        const UpdateCheckResult result = checkOnce(checker, server.url());
        EXPECT_EQ(result.outcome, c.outcome) << result.error.toStdString();
        if (c.outcome == Outcome::failed) {
            EXPECT_EQ(result.error, QStringLiteral("the update server redirected to an address "
                                                   "that is not https"));
            EXPECT_EQ(server.heads.size(), 1);
        }
        EXPECT_TRUE(proxy.requests.isEmpty()) << proxy.requests.first().constData();
    }
}

// A server going round in circles is not a feed that failed to parse: the user is told what the
// server did, and it is asked only so many times.
TEST(UpdateChecker, RedirectsThatNeverReachAFeedSaySo) {
    const struct {
        const char* name;
        std::function<QByteArray(const QByteArray& head)> answer;
        QString error;
    } cases[] = {
        {"to itself",
         [](const QByteArray&) {
             return response("302 Found", "Location: /feed.json\r\n", "<html>moved</html>");
         },
         QStringLiteral("the update server's redirects never led to the feed")},
        {"round in a circle",
         [](const QByteArray& head) {
             return response("302 Found",
                             head.startsWith("GET /feed.json ") ? "Location: /other.json\r\n"
                                                                : "Location: /feed.json\r\n",
                             "<html>moved</html>");
         },
         QStringLiteral("the update server's redirects never led to the feed")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LocalServer server([&](QTcpSocket& socket, const QByteArray& head) {
            socket.write(c.answer(head));
            socket.disconnectFromHost();
        });
        UpdateChecker checker(10s);
        const UpdateCheckResult result = checkOnce(checker, server.url());
        EXPECT_EQ(result.outcome, Outcome::failed);
        EXPECT_EQ(result.error.toStdString(), c.error.toStdString());
        // Each step may reach the server twice: Qt sends a request once more when the connection
        // it went out on turns out closed (the server closes each after its answer). Qt's own
        // limit, were ours not set, would let fifty steps through.
        EXPECT_LE(server.heads.size(), 2 * (UpdateChecker::kMostRedirects + 1));
    }
}

TEST(UpdateChecker, OneTimeLimitCoversTheWholeCheck) {
    // A byte at a time, much faster than the limit, never ending: only a limit on the whole
    // check ends it.
    QTimer trickle;
    LocalServer slow([&trickle](QTcpSocket& socket, const QByteArray&) {
        socket.write("HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n{");
        QObject::connect(&trickle, &QTimer::timeout, &socket, [&socket] { socket.write(" "); });
    });
    trickle.start(20ms);
    UpdateChecker checker(300ms);
    const UpdateCheckResult result = checkOnce(checker, slow.url());
    EXPECT_EQ(result.outcome, Outcome::failed);
    EXPECT_EQ(result.error, QStringLiteral("the update server did not answer in time"));
    EXPECT_FALSE(checker.isChecking()) << "the next check can start";
}

TEST(UpdateChecker, ABodyOverTheLimitIsTooLarge) {
    // Valid JSON when whole, so only its size can refuse it: with a length given, until the
    // connection closes, and compressed, where few bytes travel and many arrive.
    QByteArray body = R"({"items": [{"version": "9.0"}], "pad": ")";
    body += QByteArray(8 * UpdateChecker::kLargestFeed, 'x') + "\"}";
    // Two letters drawn at random pack about eight to a byte: a body four times the limit that
    // travels in fewer bytes than the limit.
    QByteArray packed = R"({"items": [{"version": "9.0"}], "pad": ")";
    std::minstd_rand letters(7);
    for (qint64 i = 0; i < 4 * UpdateChecker::kLargestFeed; ++i)
        packed += (letters() & 1) != 0 ? 'x' : 'y';
    packed += "\"}";
    const QByteArray deflated = qCompress(packed).mid(4); // without Qt's length prefix
    ASSERT_LT(deflated.size(), UpdateChecker::kLargestFeed);
    const QByteArray answers[] = {
        response("200 OK", {}, body),
        "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + body,
        response("200 OK", "Content-Encoding: deflate\r\n", deflated),
    };
    for (const QByteArray& answer : answers) {
        SCOPED_TRACE(answer.left(answer.indexOf("\r\n\r\n")).constData());
        LocalServer big([&](QTcpSocket& socket, const QByteArray&) {
            socket.write(answer);
            socket.disconnectFromHost();
        });
        UpdateChecker checker(20s);
        const UpdateCheckResult result = checkOnce(checker, big.url());
        EXPECT_EQ(result.outcome, Outcome::failed);
        EXPECT_EQ(result.error, QStringLiteral("the update feed is too large"))
            << result.error.toStdString();
    }
}

TEST(UpdateNoticeBox, TheServersWordsAreShownAsPlainText) {
    const QString link = QStringLiteral("<a href=\"file:///etc/passwd\">details</a>");
    LocalServer failing([&](QTcpSocket& socket, const QByteArray&) {
        socket.write(response("500 " + link.toUtf8(), "Content-Type: text/html\r\n",
                              "<html><body>" + link.toUtf8() + "</body></html>"));
        socket.disconnectFromHost();
    });
    UpdateChecker checker(10s);
    const UpdateCheckResult result = checkOnce(checker, failing.url());
    ASSERT_EQ(result.outcome, Outcome::failed);

    // The server's reason phrase is part of the error, and no label may read it as markup.
    EXPECT_TRUE(result.error.contains(link)) << result.error.toStdString();
    const std::unique_ptr<QMessageBox> box =
        makeUpdateNoticeBox(updateNoticeContent(result, QVersionNumber(1, 0)));
    const QList<QLabel*> labels = box->findChildren<QLabel*>();
    ASSERT_FALSE(labels.isEmpty());
    for (const QLabel* label : labels) {
        SCOPED_TRACE(label->text().toStdString());
        EXPECT_EQ(label->textFormat(), Qt::PlainText);
        EXPECT_FALSE(label->openExternalLinks());
    }
}
