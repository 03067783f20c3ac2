#pragma once

#include <QString>
#include <optional>

namespace zv {

// What the start-up code of every program we run (PythonProcess.h) writes to standard error, on a
// line of its own, for an exception that ends the program: this, then the exception's text
// (Python's own "RuntimeError: message", every line of it) as a JSON string.
inline constexpr char kUncaughtExceptionLine[] = "ZeloVantis uncaught exception:";

// The text of the exception that ended the program, as its start-up code wrote it; none when no
// such line is there (the interpreter stopped before the program ran, or was not started by us).
std::optional<QString> uncaughtException(const QString& errorOutput);

// What an interpreter's standard error says went wrong: the exception that ended the program, in
// full, whatever else stands around it; without that line a Python traceback is told by its last
// line, the exception and its message ("RuntimeError: Failed to load temporary version"), since
// its frames name our program's lines, which say nothing to the user. Other text stays as it is.
QString withoutTraceback(const QString& errorOutput);

// The one line of an interpreter's standard error that says what went wrong: the first line of
// what withoutTraceback tells, else the first line that is not empty (a fatal error at start-up
// names itself first).
QString failureLine(const QString& errorOutput);

// How a process that a signal ended is described, after its name: "crashed with signal 11
// (SIGSEGV)".
QString crashDescription(int signal);

} // namespace zv
