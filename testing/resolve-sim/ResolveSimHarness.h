#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <array>
#include <optional>
#include <sys/types.h>

// Starts a stand-in for one test, in a folder of its own, and stops it (and removes the folder)
// when it goes out of scope, so nothing is left running. Typical use:
//
//     zv::sim::ResolveSimHarness sim(zv::sim::ResolveSimHarness::demoScenePath());
//     ASSERT_TRUE(sim.ok()) << sim.error().toStdString();
//     // run programs with RESOLVE_SCRIPT_LIB = sim.libraryPath(), TMPDIR = sim.tempFolder()
//     // read sim.calls(), sim.state(), sim.pixel(x, y)
namespace zv::sim {

class ResolveSimHarness {
public:
    // A stand-in on a scene file (its LUT paths relative to the file).
    explicit ResolveSimHarness(const QString& scenePath);
    // A stand-in on a scene given as JSON, written into the folder (give LUT paths absolute).
    explicit ResolveSimHarness(const QJsonObject& scene);
    ~ResolveSimHarness();
    ResolveSimHarness(const ResolveSimHarness&) = delete;
    ResolveSimHarness& operator=(const ResolveSimHarness&) = delete;

    // Whether the stand-in started; else why not, with its own output.
    bool ok() const { return error_.isEmpty(); }
    QString error() const { return error_; }

    QString folder() const { return folder_; }
    // The fake application folder (what the application stores as the Resolve path) and the
    // scripting library in it.
    QString appPath() const;
    QString libraryPath() const { return libraryPath_; }
    // A second application folder whose scripting library cannot be loaded.
    QString brokenAppPath() const;
    QString brokenLibraryPath() const { return brokenLibraryPath_; }
    // TMPDIR of the stand-in; give it to every client so both sides use one request folder.
    QString tempFolder() const;
    QString callLogPath() const;

    // The calls recorded so far, in order (format in README.md).
    QList<QJsonObject> calls() const;
    // The stand-in's state once any pending render is done: {"scene": the project in scene form,
    // "lutListRefreshCount", "renderCount", "renderProblems", "pluginNodes", "requestPath"};
    // empty on failure.
    QJsonObject state() const;
    // Re-renders now; the number of renders so far, or -1.
    int render() const;
    // One pixel (R, G, B, A) of the current clip as last rendered, x and y as the OFX host counts.
    std::optional<std::array<float, 4>> pixel(int x, int y) const;

    // Holds the next call of `method` with these arguments: it takes effect, but the program
    // that made it waits for its answer until releaseHeld(). waitUntilHeld() returns once such a
    // call came (false when the stand-in did not answer).
    bool holdNextCall(const QString& method, const QJsonArray& args) const;
    bool waitUntilHeld() const;
    bool releaseHeld() const;

    // Stops the stand-in now (the destructor does it otherwise): scriptapp then answers None.
    void stop();
    bool running() const { return pid_ > 0; }
    // The stand-in's process (to hold it with SIGSTOP, say); -1 when it is not running.
    pid_t processId() const { return pid_; }

    // Whether stand-ins render plug-in nodes through the real bundle; until then plug-in nodes
    // pass the picture through.
    static bool rendersPluginNodes() { return !pluginBundlePath().isEmpty(); }
    // The bundle stand-ins render plug-in nodes with; empty when this build has none.
    static QString pluginBundlePath();
    // The interpreter tests run programs with: $ZV_TEST_PYTHON when set, else the build's.
    static QString pythonPath();
    // The demo scene shipped in the repository, and its folder.
    static QString demoScenePath();
    static QString demoFolder();
    // The demo scene as JSON, its LUT by its whole path, for a test to change before a start.
    static QJsonObject demoScene();

private:
    void start(const QString& scenePath);
    std::optional<QJsonValue> request(const QJsonObject& message) const;

    QString folder_;
    QString libraryPath_;
    QString brokenLibraryPath_;
    QString socketPath_;
    QString error_;
    pid_t pid_ = -1;
};

} // namespace zv::sim
