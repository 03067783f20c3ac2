// The update service against a feed served on this machine: newer, same, older, malformed,
// unreachable and too slow, what the user is told, and when the automatic checks run.

#include "app/shell/UpdaterService.h"

#include "app/shell/UpdateNotice.h"

#include <QSettings>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace zv;
using namespace std::chrono_literals;
using Outcome = UpdateCheckResult::Outcome;

namespace {

// A server on this machine answers well within this, however busy the machine; the waits for a
// check's end allow a little more.
constexpr auto kAnswerLimit = 60s;
constexpr int kWaitLimitMs = 70000;
// For the server that never answers: short, so the test ends soon; silence is silence at any
// speed.
constexpr auto kSilenceLimit = 300ms;

// Answers every request with the body set now; with none, it never answers.
class FeedServer {
public:
    FeedServer() {
        EXPECT_TRUE(m_server.listen(QHostAddress::LocalHost));
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            QTcpSocket* socket = m_server.nextPendingConnection();
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                ++requests;
                if (!body) {
                    return;
                }
                socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n"
                              "Connection: close\r\nContent-Length: " +
                              QByteArray::number(body->size()) + "\r\n\r\n" + *body);
                socket->disconnectFromHost();
            });
        });
    }
    QUrl url() const {
        return QUrl(QStringLiteral("http://127.0.0.1:%1/feed.json").arg(m_server.serverPort()));
    }

    std::optional<QByteArray> body;
    int requests = 0;

private:
    QTcpServer m_server;
};

QByteArray feed(const QString& newest) {
    return QStringLiteral(R"({"items": [{"version": "1.0.5"},
        {"version": "%1", "download": "https://example.org/get", "releaseNotes": "ftp://x/notes"}]})")
        .arg(newest)
        .toUtf8();
}

class RecordingNotice : public UpdateNotice {
public:
    void show(const UpdateCheckResult& result, const QVersionNumber&) override {
        shown.append(result);
    }
    QList<UpdateCheckResult> shown;
};

class UpdaterServiceTest : public ::testing::Test {
protected:
    std::unique_ptr<UpdaterService> make(bool automatic, std::optional<QUrl> url = {},
                                         std::chrono::milliseconds timeLimit = kAnswerLimit) {
        auto store = std::make_unique<QSettings>(m_dir.filePath("s.ini"), QSettings::IniFormat);
        store->setValue("automaticallyChecksForUpdates", automatic);
        store->setValue("updateFeedURL", url.value_or(m_server.url()).toString());
        auto service = std::make_unique<UpdaterService>(std::move(store), m_notice,
                                                        QVersionNumber(1, 1, 0), timeLimit);
        QObject::connect(service.get(), &UpdaterService::checkFinished,
                         [this](const UpdateCheckResult& r) { m_finished.append(r); });
        return service;
    }
    // Once this returns, the steps a service posted to the event loop before it have run (its
    // automatic check at start among them).
    static void runPostedSteps() {
        bool ran = false;
        QObject context;
        QMetaObject::invokeMethod(
            &context, [&ran] { ran = true; }, Qt::QueuedConnection);
        EXPECT_TRUE(QTest::qWaitFor([&ran] { return ran; }, kWaitLimitMs));
    }
    UpdateCheckResult checkNow(UpdaterService& service) {
        const qsizetype before = m_finished.size();
        service.checkForUpdates();
        EXPECT_TRUE(QTest::qWaitFor([&] { return m_finished.size() > before; }, kWaitLimitMs));
        return m_finished.value(m_finished.size() - 1);
    }

    QTemporaryDir m_dir;
    FeedServer m_server;
    RecordingNotice m_notice;
    QList<UpdateCheckResult> m_finished;
};

} // namespace

TEST_F(UpdaterServiceTest, AUserCheckAlwaysAnswers) {
    const struct {
        std::optional<QByteArray> body;
        Outcome outcome;
        QString detail;
    } cases[] = {
        {feed("1.2.0"), Outcome::updateAvailable, "1.2.0"},
        {feed("1.1.0"), Outcome::upToDate, "1.1.0"},
        {feed("1.0.9"), Outcome::upToDate, "1.0.9"},
        {QByteArray("<rss>"), Outcome::failed, "the update feed is not valid JSON"},
        {QByteArray(R"({"items": [{"version": "soon"}]})"), Outcome::failed,
         "the update feed lists no version"},
        // Numbers far past any version, which the notice would take seconds to lay out.
        {"{\"items\": [{\"version\": \"" + QByteArray(600 * 1024, '9').replace("99", "9.") +
             "\"}]}",
         Outcome::failed, "the update feed lists a version too long to be one"},
        {feed(QStringLiteral("1") + QStringLiteral(".1").repeated(31)), Outcome::updateAvailable,
         QStringLiteral("1") + QStringLiteral(".1").repeated(31)},
        {std::nullopt, Outcome::failed, "the update server did not answer in time"},
    };
    auto service = make(false);
    auto impatient = make(false, {}, kSilenceLimit);
    for (const auto& c : cases) {
        m_server.body = c.body;
        const UpdateCheckResult result = checkNow(c.body ? *service : *impatient);
        EXPECT_EQ(result.outcome, c.outcome) << c.body.value_or("(silence)").constData();
        EXPECT_EQ(result.outcome == Outcome::failed ? result.error
                                                    : result.newest.version.toString(),
                  c.detail);
    }
    EXPECT_EQ(m_notice.shown.size(), std::size(cases));
    // Only links the browser may safely open are kept.
    EXPECT_EQ(m_notice.shown[0].newest.download, QUrl("https://example.org/get"));
    EXPECT_TRUE(m_notice.shown[0].newest.releaseNotes.isEmpty());
}

TEST_F(UpdaterServiceTest, UnreachableUnsafeOrMissingFeedsSaySo) {
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const QUrl gone(QStringLiteral("http://127.0.0.1:%1/feed.json").arg(closed.serverPort()));
    closed.close();
    EXPECT_EQ(checkNow(*make(false, gone)).outcome, Outcome::failed);

    const UpdateCheckResult plain = checkNow(*make(false, QUrl("http://example.org/feed.json")));
    EXPECT_EQ(plain.error, QStringLiteral("the update feed must be an https address"));

    // Without a feed no check can run, and asking for one shows nothing: the next check that
    // runs is the first thing shown after it.
    auto none = make(false, QUrl());
    EXPECT_FALSE(none->canCheckForUpdates());
    const qsizetype shown = m_notice.shown.size();
    none->checkForUpdates();
    EXPECT_FALSE(none->isChecking());
    m_server.body = feed("1.2.0");
    EXPECT_EQ(checkNow(*make(false)).outcome, Outcome::updateAvailable);
    ASSERT_EQ(m_notice.shown.size(), shown + 1);
    EXPECT_EQ(m_notice.shown.last().outcome, Outcome::updateAvailable);
    EXPECT_EQ(m_server.requests, 1);
}

TEST_F(UpdaterServiceTest, AutomaticChecksRunAtStartOnceADayAndSpeakOnlyOfNews) {
    m_server.body = feed("1.1.0");
    {
        auto service = make(true);
        EXPECT_FALSE(service->lastUpdateCheckDate().has_value());
        EXPECT_TRUE(QTest::qWaitFor([&] { return m_finished.size() == 1; }, kWaitLimitMs));
        EXPECT_TRUE(m_notice.shown.isEmpty()) << "up to date: nothing to say";
    }
    {
        // Checked less than a day ago: the next start leaves the feed alone.
        auto service = make(true);
        EXPECT_TRUE(service->lastUpdateCheckDate().has_value());
        runPostedSteps();
        EXPECT_FALSE(service->isChecking());
        EXPECT_EQ(m_server.requests, 1);
        // A day later the schedule checks again, and news is told.
        m_server.body = feed("2.0");
        service->setClock([] { return QDateTime::currentDateTimeUtc().addDays(1); });
        service->setAutomaticallyChecksForUpdates(true);
        EXPECT_TRUE(QTest::qWaitFor([&] { return m_notice.shown.size() == 1; }, kWaitLimitMs));
        EXPECT_EQ(m_notice.shown[0].outcome, Outcome::updateAvailable);
    }
    auto off = make(false);
    runPostedSteps();
    EXPECT_FALSE(off->isChecking());
    EXPECT_EQ(m_server.requests, 2);
    EXPECT_FALSE(off->automaticallyChecksForUpdates());
}

TEST(UpdateNoticeContent, TellsTheVersionsAndOffersTheLinks) {
    UpdateCheckResult available{
        Outcome::updateAvailable,
        {QVersionNumber(1, 2, 0), QUrl("https://x/get"), QUrl("https://x/notes")},
        {}};
    const UpdateNoticeContent content = updateNoticeContent(available, QVersionNumber(1, 1, 0));
    EXPECT_EQ(content.text,
              QStringLiteral("Zelo Vantis 1.2.0 is available \u2014 you have 1.1.0."));
    EXPECT_EQ(content.buttons, (QStringList{"Download", "Release Notes", "Later"}));
    available.newest.releaseNotes = QUrl();
    EXPECT_EQ(updateNoticeContent(available, QVersionNumber(1, 1)).buttons,
              (QStringList{"Download", "Later"}));
}
