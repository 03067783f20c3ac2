/*
 * Connects a test process to the test desktop and talks to that desktop through command-line
 * tools. enter() copies the display and session-bus settings from the desktop's environment file
 * into this process. xdotool() and the two notification readers all go through run(), which starts
 * a tool and keeps this thread's event loop turning while the tool works. Both readers share
 * notificationHistory(), which moves on-screen notifications into the dunst history and parses
 * that history's JSON.
 */
#include "testing/desktop/TestDesktop.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTimer>
#include <algorithm>
#include <optional>

namespace zv::test {

namespace {

// Runs a tool for at most 20 s, letting this thread's events flow; its standard output, or none
// when it failed.
std::optional<QByteArray> run(const QString& program, const QStringList& arguments) {
    QProcess process;
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    process.start(program, arguments);
    if (!process.waitForStarted(5000)) {
        qWarning("%s did not start", qPrintable(program));
        return std::nullopt;
    }
    // A tool that already ended during waitForStarted is not waited for; otherwise the loop ends
    // on finished or when the 20 s timer fires.
    if (process.state() != QProcess::NotRunning) {
        QTimer::singleShot(20000, &loop, &QEventLoop::quit);
        loop.exec();
    }
    // Still running means the timer won, so the tool is killed and reaped; exitStatus then reports
    // a crash and the call fails.
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished();
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        qWarning("%s %s failed: %s", qPrintable(program), qPrintable(arguments.join(' ')),
                 process.readAllStandardError().constData());
        return std::nullopt;
    }
    return process.readAllStandardOutput();
}

} // namespace

bool TestDesktop::enter(QString* error) {
    const QString path = qEnvironmentVariable("ZV_DESKTOP_ENV");
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("no test desktop (ZV_DESKTOP_ENV is '%1'): run this test through "
                                "ctest, which starts the desktop first")
                     .arg(path);
        return false;
    }
    // Only these two export lines are used, and the value is everything after '=' as written, so
    // 'export DISPLAY=:99' sets DISPLAY to ':99'.
    static const QRegularExpression line(QStringLiteral("^export (DISPLAY|DBUS_SESSION_BUS_ADDRESS)"
                                                        "=(.*)$"));
    int found = 0;
    for (const QByteArray& text : file.readAll().split('\n')) {
        const QRegularExpressionMatch match = line.match(QString::fromUtf8(text));
        if (match.hasMatch()) {
            qputenv(match.captured(1).toUtf8().constData(), match.captured(2).toUtf8());
            ++found;
        }
    }
    // This counts matching lines, so the file must hold exactly two of them.
    if (found != 2) {
        *error = path + QStringLiteral(": no DISPLAY or session bus in it");
        return false;
    }
    // It is set here so that the QApplication made afterwards picks the X11 platform.
    qputenv("QT_QPA_PLATFORM", "xcb");
    return true;
}

bool TestDesktop::xdotool(const QStringList& arguments) {
    return run(QStringLiteral("xdotool"), arguments).has_value();
}

namespace {

struct Shown {
    qint64 id;
    QString summary;
    QString body;
};

std::vector<Shown> notificationHistory() {
    // Its result is ignored, since a failed close still leaves the history readable.
    run(QStringLiteral("dunstctl"), {QStringLiteral("close-all")});
    const std::optional<QByteArray> history =
        run(QStringLiteral("dunstctl"), {QStringLiteral("history")});
    if (!history) {
        return {};
    }
    // {"type": "aa{sv}", "data": [[{"summary": {"data": "..."}, "id": {"data": 3}, ...}, ...]]}
    std::vector<Shown> shown;
    // A missing key yields an empty array, and so an empty list.
    const QJsonArray all = QJsonDocument::fromJson(*history)["data"].toArray().at(0).toArray();
    for (const QJsonValue& entry : all) {
        shown.push_back({entry["id"]["data"].toInteger(), entry["summary"]["data"].toString(),
                         entry["body"]["data"].toString()});
    }
    std::sort(shown.begin(), shown.end(),
              [](const Shown& a, const Shown& b) { return a.id < b.id; });
    return shown;
}

} // namespace

QStringList TestDesktop::notificationSummaries() {
    QStringList summaries;
    for (const Shown& s : notificationHistory()) {
        summaries.append(s.summary);
    }
    return summaries;
}

QStringList TestDesktop::notifications() {
    QStringList texts;
    for (const Shown& s : notificationHistory()) {
        // For example, summary 'Saved' and body 'a.png' give 'Saved: a.png'.
        texts.append(s.summary + QStringLiteral(": ") + s.body);
    }
    return texts;
}

} // namespace zv::test
