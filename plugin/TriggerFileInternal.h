#pragma once

#include "plugin/TriggerSettings.h"

#include <string>
#include <string_view>

namespace zv {

// Parses request bytes as read from the file named source (used in messages only): sets found,
// rawContent and the fields the keys give. A value that cannot be used (a malformed number, a NUL
// byte) sets refusal, naming the file, the line and the key; the other lines are still read.
void parseTriggerContent(std::string_view content, const std::string& source,
                         TriggerSettings& settings);

} // namespace zv
