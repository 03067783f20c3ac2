#include "app/resolve/PythonProcess.h"

#include "common/PrivateTempFolder.h"

#include <QFile>
#include <QProcess>

namespace zv {

QString pythonWorkingFolder() {
    const TempFolder temp = privateTempFolder();
    if (!temp.ok())
        return QStringLiteral("/");
    return QFile::decodeName(QByteArray::fromStdString(temp.path));
}

void preparePythonProcess(QProcess& process, QProcessEnvironment environment) {
    environment.insert(QStringLiteral("PYTHONSAFEPATH"), QStringLiteral("1"));
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(pythonWorkingFolder());
}

} // namespace zv
