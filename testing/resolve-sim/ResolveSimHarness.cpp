/*
 * Runs the simulator executable as a child process for one test and talks to it. The constructors
 * make a private folder (writing the scene into it when given as JSON), and start() lays out a
 * broken application folder, spawns the child with stdout and stderr sent to a file and TMPDIR
 * pointed at a private subfolder, then polls that file for a "ready:" line that gives the
 * scripting library path, from which the socket path is derived. Each later query opens a new Unix
 * socket connection, sends one compact JSON line and reads one line back, returning its "result".
 * stop() ends the child with SIGTERM and then SIGKILL, and the destructor also removes the folder.
 */
#include "testing/resolve-sim/ResolveSimHarness.h"

#include "testing/resolve-sim/FakeAppFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QThread>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// The process environment, copied in start() minus any TMPDIR entry.
extern char** environ;

namespace zv::sim {
namespace {

using Clock = std::chrono::steady_clock;
// A stand-in starts and answers in well under a second; the limits are for one that hangs, and
// leave room for a machine that runs several test suites at once.
constexpr auto kStartLimit = std::chrono::seconds(120);
// Used twice in stop(): once after SIGTERM and again after SIGKILL, so a stop can take up to twice
// this long.
constexpr auto kStopLimit = std::chrono::seconds(5);
// Applied as the socket receive timeout, so it bounds each recv() call rather than the whole
// answer.
constexpr int kAnswerLimitSeconds = 120;

// An empty result also covers a file that the child has not created yet; start() treats that as
// "not ready, keep polling".
QString readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// A folder of our own, kept short: the socket inside it must fit a Unix socket address.
QString makeFolder() {
    // A long temp path falls back to /tmp so the socket path built under this folder stays short.
    QString base = QDir::tempPath();
    if (base.size() > 40)
        base = QStringLiteral("/tmp");
    QByteArray pattern = QFile::encodeName(base + QStringLiteral("/zv-resolve-sim-XXXXXX"));
    // mkdtemp() replaces the XXXXXX in place and creates the folder readable only by its owner;
    // the filled-in pattern is the folder's name.
    if (::mkdtemp(pattern.data()) == nullptr)
        return {};
    return QFile::decodeName(pattern);
}

// Waits for the child for at most the limit; true when it has ended.
bool reap(pid_t pid, Clock::duration limit) {
    const auto deadline = Clock::now() + limit;
    while (Clock::now() < deadline) {
        int status = 0;
        // WNOHANG makes waitpid() return 0 while the child still runs; ECHILD means it was already
        // reaped, which also counts as ended. Checked every 10 ms until the limit.
        const pid_t r = ::waitpid(pid, &status, WNOHANG);
        if (r == pid || (r < 0 && errno == ECHILD))
            return true;
        QThread::msleep(10);
    }
    return false;
}

} // namespace

ResolveSimHarness::ResolveSimHarness(const QString& scenePath) {
    // Made absolute before it is passed to the child; the header notes that LUT paths in a scene
    // file are taken relative to that file.
    start(QFileInfo(scenePath).absoluteFilePath());
}

ResolveSimHarness::ResolveSimHarness(const QJsonObject& scene) {
    // The folder is made before start() because the scene file is written into it; start() then
    // keeps this folder because folder_ is no longer empty.
    folder_ = makeFolder();
    if (folder_.isEmpty()) {
        // On this or any later failure no process is started and ok() turns false.
        error_ = QStringLiteral("cannot create a folder for the stand-in");
        return;
    }
    const QString scenePath = folder_ + QStringLiteral("/scene.json");
    QFile file(scenePath);
    if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(scene).toJson()) < 0) {
        error_ = scenePath + QStringLiteral(": cannot be written");
        return;
    }
    file.close();
    start(scenePath);
}

ResolveSimHarness::~ResolveSimHarness() {
    // The child is stopped before its folder, which holds its socket, library and output file, is
    // deleted.
    stop();
    if (!folder_.isEmpty())
        QDir(folder_).removeRecursively();
}

QString ResolveSimHarness::appPath() const {
    return folder_ + QStringLiteral("/app");
}
QString ResolveSimHarness::brokenAppPath() const {
    return folder_ + QStringLiteral("/broken-app");
}
QString ResolveSimHarness::tempFolder() const {
    return folder_ + QStringLiteral("/tmp");
}
QString ResolveSimHarness::callLogPath() const {
    return folder_ + QStringLiteral("/calls.jsonl");
}

QString ResolveSimHarness::pluginBundlePath() {
    return QStringLiteral(ZV_RESOLVE_SIM_PLUGIN_BUNDLE);
}

QString ResolveSimHarness::pythonPath() {
    // A set ZV_TEST_PYTHON wins; an empty value counts as unset.
    const QString chosen = qEnvironmentVariable("ZV_TEST_PYTHON");
    return chosen.isEmpty() ? QStringLiteral(ZV_TEST_PYTHON) : chosen;
}
QString ResolveSimHarness::demoFolder() {
    return QStringLiteral(ZV_RESOLVE_SIM_DEMO_DIR);
}
QString ResolveSimHarness::demoScenePath() {
    return demoFolder() + QStringLiteral("/demo-scene.json");
}

QJsonObject ResolveSimHarness::demoScene() {
    QFile demo(demoScenePath());
    if (!demo.open(QIODevice::ReadOnly))
        return {};
    // The grade's LUT by its whole path, written as JSON writes a string.
    const QByteArray lut =
        QJsonDocument(QJsonArray{demoFolder() + QStringLiteral("/warm-grade.cube")})
            .toJson(QJsonDocument::Compact)
            .mid(1)
            .chopped(1);
    // The raw file bytes are edited before parsing, so every "warm-grade.cube" string value
    // becomes the full path; an unreadable or invalid file gives an empty object.
    return QJsonDocument::fromJson(demo.readAll().replace("\"warm-grade.cube\"", lut)).object();
}

void ResolveSimHarness::start(const QString& scenePath) {
    // Reached with an empty folder_ only from the scene-path constructor.
    if (folder_.isEmpty())
        folder_ = makeFolder();
    if (folder_.isEmpty()) {
        error_ = QStringLiteral("cannot create a folder for the stand-in");
        return;
    }
    // The child's TMPDIR, limited to its owner; clients given the same TMPDIR share its request
    // folder.
    if (!QDir().mkpath(tempFolder()) ||
        !QFile::setPermissions(tempFolder(),
                               QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)) {
        error_ = tempFolder() + QStringLiteral(": cannot be created");
        return;
    }
    const FakeApp broken = layOutFakeApp(brokenAppPath(), QStringLiteral(ZV_BROKEN_FUSIONSCRIPT));
    if (!broken.error.isEmpty()) {
        error_ = broken.error;
        return;
    }
    // Kept for brokenLibraryPath().
    brokenLibraryPath_ = broken.libraryPath;

    const QString output = folder_ + QStringLiteral("/sim-output.txt");
    // --stop-with-parent: a test that crashes must not leave its stand-in behind.
    const std::vector<std::string> args = {
        ZV_RESOLVE_SIM_EXECUTABLE, "--scene",           scenePath.toStdString(),     "--app-dir",
        appPath().toStdString(),   "--call-log",        callLogPath().toStdString(), "--library",
        ZV_FUSIONSCRIPT_MODULE,    "--stop-with-parent"};
    // The child inherits the whole environment except TMPDIR, which is replaced so that only one
    // TMPDIR entry exists.
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e)
        if (std::strncmp(*e, "TMPDIR=", 7) != 0)
            env.emplace_back(*e);
    env.push_back("TMPDIR=" + tempFolder().toStdString());
    // These pointers point into the strings in args and env, which stay alive until after
    // posix_spawn() returns.
    std::vector<char*> argv;
    std::vector<char*> envp;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (const std::string& e : env)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string outputPath = output.toStdString();
    // The open comes before the dup2 so that stdout is the output file (created or truncated, mode
    // 0600) and stderr is then made a copy of it.
    posix_spawn_file_actions_addopen(&actions, 1, outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = -1;
    // argv[0] is used as a path as given; posix_spawn(), unlike posix_spawnp(), does not search
    // PATH.
    const int spawned = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn() returns the error number instead of setting errno, hence strerror(spawned).
    if (spawned != 0) {
        error_ = QStringLiteral("cannot start ") + QString::fromUtf8(argv[0]) +
                 QStringLiteral(": ") + QString::fromUtf8(std::strerror(spawned));
        return;
    }
    pid_ = pid;

    const auto deadline = Clock::now() + kStartLimit;
    while (Clock::now() < deadline) {
        const QString text = readAll(output);
        // From output that starts with "ready:" and contains "library P;", the library path is P,
        // and the socket is named kSocketName inside P's folder.
        if (text.startsWith(QStringLiteral("ready:"))) {
            libraryPath_ =
                text.section(QStringLiteral("library "), 1).section(QLatin1Char(';'), 0, 0);
            socketPath_ = QFileInfo(libraryPath_).absolutePath() + QLatin1Char('/') +
                          QLatin1String(kSocketName);
            return;
        }
        int status = 0;
        // The child exited before it got ready; pid_ is cleared so stop() leaves it alone.
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            error_ = QStringLiteral("the stand-in ended at start: ") + readAll(output).trimmed();
            return;
        }
        QThread::msleep(10);
    }
    // Timed out: the child is killed, and the error carries whatever it had printed.
    stop();
    error_ = QStringLiteral("the stand-in did not get ready: ") + readAll(output).trimmed();
}

void ResolveSimHarness::stop() {
    if (pid_ <= 0)
        return;
    ::kill(pid_, SIGTERM);
    if (!reap(pid_, kStopLimit)) {
        ::kill(pid_, SIGKILL);
        reap(pid_, kStopLimit);
    }
    // Cleared even when the child could not be reaped, so a second stop() does nothing.
    pid_ = -1;
}

std::optional<QJsonValue> ResolveSimHarness::request(const QJsonObject& message) const {
    // Every request opens its own connection; without a running child or known socket no attempt
    // is made.
    if (pid_ <= 0 || socketPath_.isEmpty())
        return std::nullopt;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return std::nullopt;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray path = QFile::encodeName(socketPath_);
    // sun_path is copied truncated to leave its last byte zero, which the zero-initialised address
    // supplies.
    std::memcpy(
        address.sun_path, path.constData(),
        std::min<std::size_t>(static_cast<std::size_t>(path.size()), sizeof address.sun_path - 1));
    timeval limit{kAnswerLimitSeconds, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    QByteArray line;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
        const QByteArray out = QJsonDocument(message).toJson(QJsonDocument::Compact) + '\n';
        // MSG_NOSIGNAL turns a closed peer into a failed send instead of SIGPIPE; a short send is
        // treated as failure and nothing is read.
        if (::send(fd, out.constData(), static_cast<std::size_t>(out.size()), MSG_NOSIGNAL) ==
            out.size()) {
            char buffer[65536];
            // Reads until the data ends in a newline; recv() returning 0 (peer closed) or less
            // (error or timeout) stops early with what arrived.
            while (!line.endsWith('\n')) {
                const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
                if (n <= 0)
                    break;
                line.append(buffer, static_cast<qsizetype>(n));
            }
        }
    }
    ::close(fd);
    // Invalid JSON, a missing answer or an answer without "result" all give nullopt, so callers
    // cannot tell these apart.
    const QJsonObject answer = QJsonDocument::fromJson(line).object();
    if (!answer.contains("result"))
        return std::nullopt;
    return answer.value("result");
}

QList<QJsonObject> ResolveSimHarness::calls() const {
    QList<QJsonObject> entries;
    QFile file(callLogPath());
    if (!file.open(QIODevice::ReadOnly))
        return entries;
    // Each non-blank line becomes one entry; a line that is not a JSON object becomes an empty
    // object instead of being dropped, and a missing log gives an empty list.
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        if (!line.isEmpty())
            entries.append(QJsonDocument::fromJson(line).object());
    }
    return entries;
}

QJsonObject ResolveSimHarness::state() const {
    const auto result = request(QJsonObject{{"op", "state"}});
    return result ? result->toObject() : QJsonObject{};
}

bool ResolveSimHarness::holdNextCall(const QString& method, const QJsonArray& args) const {
    // True whenever the child answered with any "result", whatever its value.
    return request(QJsonObject{{"op", "holdNext"}, {"method", method}, {"args", args}}).has_value();
}

bool ResolveSimHarness::waitUntilHeld() const {
    return request(QJsonObject{{"op", "whenHeld"}}).has_value();
}

bool ResolveSimHarness::releaseHeld() const {
    return request(QJsonObject{{"op", "release"}}).has_value();
}

int ResolveSimHarness::render() const {
    const auto result = request(QJsonObject{{"op", "render"}});
    // A missing or non-integer result gives -1.
    return result ? result->toInt(-1) : -1;
}

std::optional<std::array<float, 4>> ResolveSimHarness::pixel(int x, int y) const {
    const auto result = request(QJsonObject{{"op", "pixel"}, {"x", x}, {"y", y}});
    // Only an array of exactly four values is taken as a pixel; non-numeric items become 0.
    if (!result || !result->isArray() || result->toArray().size() != 4)
        return std::nullopt;
    const QJsonArray values = result->toArray();
    return std::array<float, 4>{
        static_cast<float>(values[0].toDouble()), static_cast<float>(values[1].toDouble()),
        static_cast<float>(values[2].toDouble()), static_cast<float>(values[3].toDouble())};
}

} // namespace zv::sim
