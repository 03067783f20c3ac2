#pragma once

#include <QString>

namespace zv {

// What an interpreter's standard error says went wrong: a Python traceback is told by its last
// line, the exception and its message ("RuntimeError: Failed to load temporary version"), since
// its frames name our program's lines, which say nothing to the user. Other text stays as it is.
// (The exception that ended one of our programs is answered whole on its channel:
// ProgramAnswers.h.)
QString withoutTraceback(const QString& errorOutput);

// The one line of an interpreter's standard error that says what went wrong: the first line of
// what withoutTraceback tells, else the first line that is not empty (a fatal error at start-up
// names itself first).
QString failureLine(const QString& errorOutput);

// A program's text on standard output or error (the scripting library's, the interpreter's) as a
// failure the user reads quotes it: a library may write megabytes, so at most
// kLongestQuotedOutput characters, the end kept, where the exception that ended the program and
// the last word of what went wrong stand.
QString quotedProgramText(const QString& text);

// How a process that a signal ended is described, after its name: "crashed with signal 11
// (SIGSEGV)".
QString crashDescription(int signal);

} // namespace zv
