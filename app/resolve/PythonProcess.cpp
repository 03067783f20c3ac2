#include "app/resolve/PythonProcess.h"

#include "app/resolve/PythonStringLiteral.h"
#include "common/PrivateTempFolder.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>

namespace zv {

namespace {

// The first lines of every program, written for every Python 3 from 3.6. `sys` and `io` are
// loaded before any program runs, so importing them looks at no folder. What a program prints
// is read as UTF-8; isolated mode ignores PYTHONIOENCODING, and in the C locale Python 3.6 would
// write ASCII and fail on the first accent of a node label.
QString programPrologue(const QStringList& moduleFolders) {
    QStringList literals;
    for (const QString& folder : moduleFolders)
        literals.append(pythonStringLiteral(folder));
    return QStringLiteral(
               "import sys, io\n"
               "sys.path.extend([%1])\n"
               "if hasattr(sys.stdout, 'reconfigure'):\n"
               "    sys.stdout.reconfigure(encoding='utf-8', errors='replace')\n"
               "else:\n"
               "    sys.stdout = io.TextIOWrapper(sys.stdout.detach(), encoding='utf-8',\n"
               "                                  errors='replace',\n"
               "                                  line_buffering=sys.stdout.line_buffering)\n")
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
        arguments[1] = programPrologue(absoluteModuleFolders(environment)) + arguments[1];
        arguments.prepend(QStringLiteral("-I"));
        process.setArguments(arguments);
    }
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(pythonWorkingFolder());
}

} // namespace zv
