#pragma once

#include <QProcessEnvironment>
#include <QString>

class QProcess;

namespace zv {

class AnswerChannel;

// Starts one of our Python programs in `interpreter` with "-c" (the program is never written to a
// file). The other channels are as the caller set them; standard input is the program's own.
// `answers`, when given, is the channel the program's answers travel on (AnswerChannel.h); the
// start-up code offers it to the program as __answer__(kind, text), which writes nothing without
// one.
//
// The program's text never stands on the command line: one argument may hold at most 128 KiB on
// Linux, and Python 3.6 in the C locale cannot decode a non-ASCII one. "-c" carries a short fixed
// ASCII start-up code (programs/start_up.py.in) that reads the program's UTF-8 bytes from standard
// input (a pipe, closed once written, so a program that reads it later meets its end) and runs
// them as __main__ would. It also answers the exception that ends a program, whole, and ends a
// program that turned a signal into SystemExit to tidy up (stop_on_terminate.py.in) by that same
// signal once everything has run.
//
// Whatever the environment says, no module from outside the interpreter's own installation may run
// inside it: Python imports `site` (and with it any sitecustomize.py on the module path) and the
// `encodings` package before the program's first line, from the working folder when PYTHONPATH
// holds an empty or relative entry, and PYTHONHOME can point the whole standard library elsewhere.
// So the interpreter runs in isolated mode ("-I": no user site folder, no working folder on the
// module path; every Python from 3.4), with no PYTHON* variable in its environment (Python 3.6
// reads PYTHONMALLOC even in isolated mode, and stops at start-up on a value it does not know)
// but the absolute PYTHONPATH folders, in the user's private temporary folder (the root folder
// when that cannot be used). The program's first lines then put those folders (the scripting
// modules, for the bridge's programs) at the end of the module path, after the standard library,
// and make its standard output and error UTF-8 in any locale.
//
// The interpreter runs in a session (and process group) of its own, so that the signals a terminal
// or a logout sends to the whole group or session reach only us, and a program that puts the
// colour application back as it was is never cut short by the signal that asked us to end.
void startPythonProgram(
    QProcess& process, const QString& interpreter, const QString& program,
    const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment(),
    AnswerChannel* answers = nullptr);

// The folder such a program starts in.
QString pythonWorkingFolder();

} // namespace zv
