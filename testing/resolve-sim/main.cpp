// zv-resolve-sim: the colour application as the generated programs see it. Lays out a fake
// application folder with the scripting library, loads the scene, serves the library's calls
// over the socket beside it, and renders the current clip, until SIGTERM, SIGINT, SIGHUP or a
// "quit".

#include "app/platform/TerminationSignals.h"
#include "common/PrivateTempFolder.h"
#include "testing/resolve-sim/FakeAppFolder.h"
#ifdef ZV_RESOLVE_SIM_WITH_OFXHOST
#include "testing/resolve-sim/OfxPluginRenderer.h"
#endif
#include "testing/resolve-sim/PluginNodeRenderer.h"
#include "testing/resolve-sim/ResolveSim.h"
#include "testing/resolve-sim/SceneReader.h"
#include "testing/resolve-sim/SimServer.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <csignal>
#include <cstdio>
#include <unistd.h>
#ifdef __linux__
#include <sys/prctl.h>
#endif

namespace {

// Every setup failure exits with status 2, before the event loop runs.
int fail(const QString& message) {
    std::fprintf(stderr, "zv-resolve-sim: %s\n", qPrintable(message));
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("zv-resolve-sim"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("A stand-in for the colour application's scripting interface."));
    parser.addHelpOption();
    const QCommandLineOption sceneOption(
        QStringLiteral("scene"), QStringLiteral("The scene file to load."), QStringLiteral("file"));
    const QCommandLineOption appOption(QStringLiteral("app-dir"),
                                       QStringLiteral("The fake application folder to lay out."),
                                       QStringLiteral("folder"));
    const QCommandLineOption logOption(QStringLiteral("call-log"),
                                       QStringLiteral("Record every scripting call here."),
                                       QStringLiteral("file"));
    const QCommandLineOption parentOption(
        QStringLiteral("stop-with-parent"),
        QStringLiteral("Stop when the process that started this one ends (Linux)."));
    const QCommandLineOption libraryOption(
        QStringLiteral("library"), QStringLiteral("The scripting library to lay out."),
        QStringLiteral("file"), QStringLiteral(ZV_FUSIONSCRIPT_MODULE));
    const QCommandLineOption bundleOption(
        QStringLiteral("bundle"),
        QStringLiteral("The OFX bundle plug-in nodes are rendered with; \"none\" passes them "
                       "through."),
        QStringLiteral("bundle"), QStringLiteral(ZV_DEFAULT_PLUGIN_BUNDLE));
    parser.addOptions(
        {sceneOption, appOption, logOption, libraryOption, parentOption, bundleOption});
    // process handles --help and unknown options itself and exits the program.
    parser.process(app);
#ifdef __linux__
    // A test that crashes must not leave its stand-in behind.
    if (parser.isSet(parentOption)) {
        // The parent is read before prctl: if it ended before the death signal was set, no signal
        // would ever come. A changed parent id then shows it is gone, and the program exits with
        // 0.
        const pid_t parent = ::getppid();
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (::getppid() != parent)
            return 0;
    }
#endif
    // Both options are checked only after the parent-death setup, so even a failed start stops
    // with its parent.
    if (!parser.isSet(sceneOption) || !parser.isSet(appOption))
        return fail(QStringLiteral("--scene and --app-dir are required (see --help)"));

    zv::sim::SceneReadResult scene = zv::sim::readSceneFile(parser.value(sceneOption));
    if (!scene.scene)
        return fail(scene.error);
    // The private folder's path is handed to the sim and printed on the ready line as where
    // requests go.
    const zv::TempFolder temp = zv::privateTempFolder();
    if (!temp.ok())
        return fail(QString::fromStdString(temp.error));
    const zv::sim::FakeApp fakeApp =
        zv::sim::layOutFakeApp(parser.value(appOption), parser.value(libraryOption));
    if (!fakeApp.error.isEmpty())
        return fail(fakeApp.error);

    // Plug-in nodes use the unavailable renderer unless a bundle other than an empty one or "none"
    // is given.
    std::unique_ptr<zv::sim::PluginNodeRenderer> plugins =
        std::make_unique<zv::sim::UnavailablePluginRenderer>();
    const QString bundle = parser.value(bundleOption);
    if (!bundle.isEmpty() && bundle != QLatin1String("none")) {
#ifdef ZV_RESOLVE_SIM_WITH_OFXHOST
        auto ofx = std::make_unique<zv::sim::OfxPluginRenderer>(bundle);
        if (!ofx->error().isEmpty())
            return fail(ofx->error());
        plugins = std::move(ofx);
#else
        // In a build without the OFX host, naming any real bundle is an error rather than being
        // ignored.
        return fail(QStringLiteral("this build has no OFX host to render plug-in nodes with"));
#endif
    }

    zv::sim::ResolveSim sim(std::move(*scene.scene), std::move(plugins), parser.value(logOption),
                            QString::fromStdString(temp.path));
    if (!sim.error().isEmpty())
        return fail(sim.error());
    zv::sim::SimServer server(sim);
    if (!server.listen(fakeApp.socketPath))
        return fail(fakeApp.socketPath + QStringLiteral(": cannot listen: ") + server.error());

    const zv::TerminationSignals termination;
    if (!termination.error().isEmpty())
        return fail(termination.error());
    QObject::connect(&termination, &zv::TerminationSignals::received, &app,
                     &QCoreApplication::quit);
    // Queued, so the quit is carried out from the event loop after the request that asked for it
    // has been handled, not inside it.
    QObject::connect(&sim, &zv::sim::ResolveSim::quitRequested, &app, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    std::signal(SIGPIPE, SIG_IGN); // a client that goes away mid-answer is no reason to stop

    // The ready line is flushed so that a parent reading stdout through a pipe sees it at once.
    std::printf("ready: library %s; requests in %s\n", qPrintable(fakeApp.libraryPath),
                temp.path.c_str());
    std::fflush(stdout);
    const int status = QCoreApplication::exec();
    // Closing here removes the socket file and releases the lock before the process exits.
    server.close();
    return status;
}
