#pragma once

#include <QProcessEnvironment>
#include <QString>

class QProcess;

namespace zv {

// Readies a child process that runs one of our Python programs with "-c" (program and arguments
// already set). Whatever the environment says, no module from outside the interpreter's own
// installation may run inside it: Python imports `site` (and with it any sitecustomize.py on
// the module path) and the `encodings` package before the program's first line, from the
// working folder when PYTHONPATH holds an empty or relative entry, and PYTHONHOME can point the
// whole standard library elsewhere. So the interpreter runs in isolated mode ("-I": no PYTHON*
// variable, no user site folder, no working folder on the module path; every Python from 3.4),
// in the user's private temporary folder (the root folder when that cannot be used). The
// program's first line then puts the absolute folders of the environment's PYTHONPATH (the
// scripting modules, for the bridge's programs) at the end of the module path, after the
// standard library, and makes its standard output UTF-8 in any locale.
void preparePythonProcess(
    QProcess& process, QProcessEnvironment environment = QProcessEnvironment::systemEnvironment());

// The folder such a program starts in.
QString pythonWorkingFolder();

} // namespace zv
