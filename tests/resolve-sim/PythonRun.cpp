/*
 * Runs the harness's Python interpreter as a child process with TMPDIR set to the harness's
 * temporary folder, and collects its exit code and both outputs. programWithLibrary puts in front
 * of a body the lines that load the library named by argv[1] and bind resolve.
 */
#include "PythonRun.h"

#include <QProcess>
#include <QProcessEnvironment>

namespace zv::sim {

ProgramRun runPython(const ResolveSimHarness& sim, const QStringList& args) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TMPDIR"), sim.tempFolder());
    process.setProcessEnvironment(env);
    process.start(ResolveSimHarness::pythonPath(), args);
    ProgramRun run;
    // A run past 60 seconds is killed and reported in err, with exitCode left at -1.
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        run.err = QStringLiteral("did not finish");
        return run;
    }
    // A crash also gives -1, so a test asking for 0 needs a normal exit.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

QString programWithLibrary(const QString& body) {
    return QStringLiteral(
               "import importlib.util\n"
               "import sys\n"
               "spec = importlib.util.spec_from_file_location('fusionscript', sys.argv[1])\n"
               "module = importlib.util.module_from_spec(spec)\n"
               "spec.loader.exec_module(module)\n"
               "resolve = module.scriptapp('Resolve')\n") +
           body;
}

} // namespace zv::sim
