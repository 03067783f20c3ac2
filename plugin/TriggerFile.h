#pragma once

#include "common/PrivateTempFolder.h"
#include "plugin/TriggerSettings.h"

#include <optional>
#include <string>

// The plug-in's side of the request file. The application leaves the file in the private
// temporary folder; every render reads it afresh (nothing is cached, so a new request counts on
// the very next render). Errors are a false result plus a message, never an exception.
namespace zv {

// The whole file in binary; absent when it cannot be opened or is not a regular file. An empty
// file gives an empty (present) string. Never blocks on a pipe.
std::optional<std::string> readCaptureFile(const std::string& path);

// The same for the request file in an open private folder; a symbolic link there is not followed.
std::optional<std::string> readRequestFile(const TempFolder& folder);

// Reads and parses the request file. No file: settings.found false and every field at its
// default. A request that cannot be used as written (a numeric value that is not a 32-bit whole
// number, a NUL byte) comes back with settings.refusal naming the file, the line and the key, so
// that it is answered with that reason like any other refused request. False, with the reason,
// only when the temporary folder cannot be used.
bool parseTriggerFile(TriggerSettings& settings, std::string& error);

// The same for a request file at a given path.
void parseTriggerFile(const std::string& path, TriggerSettings& settings);

// The same for the request file in an open private folder (which must be usable).
void parseTriggerFile(const TempFolder& folder, TriggerSettings& settings);

// True only when the file at path can be read and holds exactly rawContent.
bool captureRequestMatches(const std::string& path, const std::string& rawContent);

// The same for the request file in an open private folder.
bool captureRequestMatches(const TempFolder& folder, const std::string& rawContent);

// A copy without leading blanks and tabs and without trailing blanks, tabs, line feeds and
// carriage returns.
std::string trimString(const std::string& text);

// Recognises 1/true/yes/on and 0/false/no/off (trimmed, any letter case) and sets out; any other
// word leaves out alone and answers false.
bool parseBoolValue(const std::string& text, bool& out);

} // namespace zv
