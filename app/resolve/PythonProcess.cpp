#include "app/resolve/PythonProcess.h"

#include "app/resolve/AnswerChannel.h"
#include "app/resolve/ProgramTemplate.h"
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

// The whole of "-c": the start-up code (programs/start_up.py.in), plain ASCII, so that every
// Python reads it in any locale.
QString startUpCode() {
    static const QString code = ProgramTemplate::named(QStringLiteral("start_up")).render();
    return code;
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
                        const QProcessEnvironment& environment, AnswerChannel* answers) {
    const QStringList moduleFolders = absoluteModuleFolders(environment);
    const bool answering = answers && answers->isOpen();
    process.setProgram(interpreter);
    process.setArguments({QStringLiteral("-I"), QStringLiteral("-c"), startUpCode(),
                          QString::number(answering ? answers->childDescriptor() : -1)});
    process.setProcessEnvironment(withoutPythonVariables(environment, moduleFolders));
    process.setWorkingDirectory(pythonWorkingFolder());
#ifdef Q_OS_UNIX
    // A session of its own: Ctrl-C, a closed terminal or a logout's SIGTERM sent to our process
    // group or session must not end a program half-way (one switching the HALD node off, one
    // putting the clip back on its own version); we end it ourselves, at its time limit.
    process.setChildProcessModifier([answers = answering ? answers : nullptr] {
        ::setsid();
        if (answers)
            answers->keepOpenInChild();
    });
#endif
    process.start();
    if (answering)
        answers->closeChildEnd();
    if (process.state() == QProcess::NotRunning)
        return;
    // Handed over by the event loop or the waits, as the child reads: a child that reads nothing
    // never blocks us, and one that ends first only makes the write fail (Qt writes to a child
    // with SIGPIPE blocked).
    process.write((programPrologue(moduleFolders) + program).toUtf8());
    process.closeWriteChannel();
}

} // namespace zv
