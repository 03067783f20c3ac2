#pragma once

#include <string>
#include <string_view>

namespace zv {

// Where a LUT is written, from the path a request or the "outputPath" parameter gives. Both the
// plug-in (which writes there) and the application (which builds the request and afterwards
// looks for the file) use this one rule, so the two can never disagree:
// - a line feed or carriage return counts as a blank (a request value cannot hold one);
// - blanks and tabs at either end are dropped;
// - ".cube" is appended unless the last path component already ends in exactly ".cube" or
//   ".CUBE" (a leading dot does not start an extension, so ".cube" alone becomes ".cube.cube";
//   "x.Cube" becomes "x.Cube.cube").
// Empty when nothing is left after trimming. Applying the rule to its own result changes nothing,
// unless the path ends in "/".
std::string normalizeLutOutputPath(std::string_view path);

// True when the text stands in one request value as it is: it holds no line feed or carriage
// return (the writer turns them into blanks, as the rule above reads them, so that no value splits
// its line) and no NUL (the reader refuses a line holding one). Every other character, a tab, an
// escape or a Unicode separator included, reaches the plug-in as written.
bool fitsOnRequestLine(std::string_view text);

// A LUT's name as the rule above writes it into a path (line feed and carriage return as blanks),
// so that what the user is shown, and every other file of the capture, carries the name of the
// file the plug-in writes.
std::string normalizeLutName(std::string_view name);

// True when the name names one file inside the folder it is joined to: not empty, not "." or
// "..", and holding no "/" or NUL (a backslash is an ordinary character of a name). A name from a
// template, a naming field or a presets file must pass before it becomes part of a path, so that
// no file is written or replaced elsewhere.
bool isPlainFileName(std::string_view name);
// True when the text holds one of the characters isPlainFileName refuses anywhere in a name.
bool holdsPathSeparator(std::string_view text);

} // namespace zv
