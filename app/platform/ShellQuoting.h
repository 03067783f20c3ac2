#pragma once

#include <QString>

// Text builders for the one place where a value has to travel inside a command line: the macOS
// administrator prompt, which takes a shell line wrapped in an AppleScript string.
namespace zv {

// The value as one POSIX shell word: in single quotes, each single quote inside written as '\''
// so that no value can end its word or add a command.
QString shellWord(const QString& value);

// The value as an AppleScript string literal: in double quotes, each backslash and double quote
// preceded by a backslash.
QString appleScriptString(const QString& value);

// do shell script "<line>" with administrator privileges
QString appleScriptAdminSource(const QString& shellLine);

} // namespace zv
