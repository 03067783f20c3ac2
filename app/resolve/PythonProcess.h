#pragma once

#include <QProcessEnvironment>

class QProcess;

namespace zv {

// Readies a child process that runs one of our Python programs with "-c" (program and arguments
// already set). Python puts the working folder first on the module path of such a program, so a
// planted module there (a "json.py" in the home folder, which is the working folder of an
// application started at login) would run inside it. The program therefore starts in the user's
// private temporary folder (the root folder when that cannot be used), and its first line takes
// the working folder off the module path on every Python 3 (PYTHONSAFEPATH=1 does so too, from
// 3.11 on). Only the standard library and the scripting modules can be imported. Its standard
// streams are UTF-8 in any locale.
void preparePythonProcess(
    QProcess& process, QProcessEnvironment environment = QProcessEnvironment::systemEnvironment());

// The folder such a program starts in.
QString pythonWorkingFolder();

} // namespace zv
