#include "app/resolve/PythonProcess.h"

#include "app/resolve/PythonFailureText.h"
#include "app/resolve/PythonStringLiteral.h"
#include "common/PrivateTempFolder.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace zv {

namespace {

// The whole of "-c": reads the program as bytes (no locale decides how) and runs it in a namespace
// like the one "-c" gives (__name__ "__main__", the builtins), with none of its own names. The
// traceback names the program "<string>", as for a program passed with "-c" itself.
//
// An exception that ends the program is printed by the interpreter as usual, and also written
// whole on a line of its own (PythonFailureText.h), so that it is read apart from the traceback
// and from whatever a library writes to standard error around it.
//
// A program stopped by a signal that it turned into SystemExit to tidy up first (see
// stop_on_terminate.py.in, which names the signal on the exception) ends by that same signal once
// everything has run, the exit handlers of the program and its libraries included (this one was
// registered first, so it runs last): one cause, one way to end, whether or not the program
// tidied up.
QString bootstrap() {
    return QStringLiteral(
               "import atexit, sys\n"
               "ended_by = []\n"
               "def end_by_signal():\n"
               "    if not ended_by:\n"
               "        return\n"
               "    import os, signal\n"
               "    for stream in (sys.stdout, sys.stderr):\n"
               "        try:\n"
               "            stream.flush()\n"
               "        except Exception:\n"
               "            pass\n"
               "    signal.signal(ended_by[0], signal.SIG_DFL)\n"
               "    if hasattr(signal, 'pthread_sigmask'):\n"
               "        signal.pthread_sigmask(signal.SIG_UNBLOCK, [ended_by[0]])\n"
               "    os.kill(os.getpid(), ended_by[0])\n"
               "atexit.register(end_by_signal)\n"
               "try:\n"
               "    exec(compile(sys.stdin.buffer.read().decode('utf-8'), '<string>', 'exec',"
               " dont_inherit=True),"
               " {name: value for name, value in globals().items() if name.startswith('__')})\n"
               "except SystemExit as stop:\n"
               "    if isinstance(getattr(stop, 'signal_number', None), int):\n"
               "        ended_by.append(stop.signal_number)\n"
               "    raise\n"
               "except BaseException as error:\n"
               "    try:\n"
               "        import json, traceback\n"
               "        text = ''.join(traceback.format_exception_only(type(error), error))\n"
               "        sys.stderr.write('\\n%1' + json.dumps(text) + '\\n')\n"
               "        sys.stderr.flush()\n"
               "    except Exception:\n"
               "        pass\n"
               "    raise\n")
        .arg(QLatin1String(kUncaughtExceptionLine));
}

// The first lines of every program, written for every Python 3 from 3.6. `sys`, `io` and `os`
// are loaded before any program runs, so importing them looks at no folder. The module folders
// are named in the interpreter's own form of a path (see native_path.py.in: in the C locale
// Python 3.6 could not look into a non-ASCII one). What a program prints is read as UTF-8;
// isolated mode ignores PYTHONIOENCODING, and in the C locale Python 3.6 would write ASCII and
// fail on the first accent of a node label (or, on standard error, escape it).
QString programPrologue(const QStringList& moduleFolders) {
    QStringList literals;
    for (const QString& folder : moduleFolders)
        literals.append(pythonStringLiteral(folder));
    return QStringLiteral(
               "import sys, io, os\n"
               "sys.path.extend([os.fsdecode(folder.encode('utf-8')) for folder in [%1]])\n"
               "for name, errors in (('stdout', 'replace'), ('stderr', 'backslashreplace')):\n"
               "    stream = getattr(sys, name)\n"
               "    if hasattr(stream, 'reconfigure'):\n"
               "        stream.reconfigure(encoding='utf-8', errors=errors)\n"
               "    else:\n"
               "        setattr(sys, name, io.TextIOWrapper(stream.detach(), encoding='utf-8',\n"
               "                                            errors=errors,\n"
               "                                            "
               "line_buffering=stream.line_buffering))\n")
        .arg(literals.join(QStringLiteral(", ")));
}

// The folders of PYTHONPATH a program may use: only absolute ones. An empty or relative entry
// names the working folder, or one below it.
QStringList absoluteModuleFolders(const QProcessEnvironment& environment) {
    QStringList folders;
    const QString value = environment.value(QStringLiteral("PYTHONPATH"));
    for (const QString& entry : value.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        if (QDir::isAbsolutePath(entry) && !folders.contains(entry))
            folders.append(entry);
    }
    return folders;
}

// The environment without any PYTHON* variable but PYTHONPATH holding the given folders.
QProcessEnvironment withoutPythonVariables(QProcessEnvironment environment,
                                           const QStringList& moduleFolders) {
    for (const QString& name : environment.keys()) {
        if (name.startsWith(QLatin1String("PYTHON")))
            environment.remove(name);
    }
    if (!moduleFolders.isEmpty())
        environment.insert(QStringLiteral("PYTHONPATH"), moduleFolders.join(QLatin1Char(':')));
    return environment;
}

} // namespace

QString pythonWorkingFolder() {
    const TempFolder temp = privateTempFolder();
    if (!temp.ok())
        return QStringLiteral("/");
    return QFile::decodeName(QByteArray::fromStdString(temp.path));
}

void startPythonProgram(QProcess& process, const QString& interpreter, const QString& program,
                        const QProcessEnvironment& environment) {
    const QStringList moduleFolders = absoluteModuleFolders(environment);
    process.setProgram(interpreter);
    process.setArguments({QStringLiteral("-I"), QStringLiteral("-c"), bootstrap()});
    process.setProcessEnvironment(withoutPythonVariables(environment, moduleFolders));
    process.setWorkingDirectory(pythonWorkingFolder());
#ifdef Q_OS_UNIX
    // A session of its own: Ctrl-C, a closed terminal or a logout's SIGTERM sent to our process
    // group or session must not end a program half-way (one switching the HALD node off, one
    // putting the clip back on its own version); we end it ourselves, at its time limit.
    process.setChildProcessModifier([] { ::setsid(); });
#endif
    process.start();
    if (process.state() == QProcess::NotRunning)
        return;
    // Handed over by the event loop or the waits, as the child reads: a child that reads nothing
    // never blocks us, and one that ends first only makes the write fail (Qt writes to a child
    // with SIGPIPE blocked).
    process.write((programPrologue(moduleFolders) + program).toUtf8());
    process.closeWriteChannel();
}

} // namespace zv
