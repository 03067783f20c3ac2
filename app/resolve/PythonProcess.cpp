#include "app/resolve/PythonProcess.h"

#include "common/PrivateTempFolder.h"

#include <QFile>
#include <QProcess>

namespace zv {

namespace {

// Before Python 3.11 nothing keeps the working folder off the module path of a "-c" program (it is
// the empty entry, first), and isolated mode would also drop PYTHONPATH, which the scripting
// modules need. So every program begins by dropping each entry that is not an absolute path:
// those are the ones that name the working folder. `sys` is built in, so importing it looks at
// no folder. Written for every Python 3.
constexpr char kModulePathGuard[] =
    "import sys; sys.path[:] = [entry for entry in sys.path if entry.startswith('/')]\n";

QString withModulePathGuard(const QString& program) {
    return QLatin1String(kModulePathGuard) + program;
}

} // namespace

QString pythonWorkingFolder() {
    const TempFolder temp = privateTempFolder();
    if (!temp.ok())
        return QStringLiteral("/");
    return QFile::decodeName(QByteArray::fromStdString(temp.path));
}

void preparePythonProcess(QProcess& process, QProcessEnvironment environment) {
    QStringList arguments = process.arguments();
    if (arguments.size() >= 2 && arguments.first() == QLatin1String("-c")) {
        arguments[1] = withModulePathGuard(arguments[1]);
        process.setArguments(arguments);
    }
    environment.insert(QStringLiteral("PYTHONSAFEPATH"), QStringLiteral("1"));
    // What a program prints is read as UTF-8; in the C locale Python 3.6 would write ASCII and
    // fail on the first accent of a node label.
    environment.insert(QStringLiteral("PYTHONIOENCODING"), QStringLiteral("utf-8"));
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(pythonWorkingFolder());
}

} // namespace zv
