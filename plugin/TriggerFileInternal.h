#pragma once

#include "plugin/TriggerSettings.h"

#include <string>
#include <string_view>

namespace zv {

// Parses request bytes as read from the file named source (used in messages only): sets found,
// rawContent and the fields the keys give. False with a message on a malformed number; the
// record is then not to be used.
bool parseTriggerContent(std::string_view content, const std::string& source,
                         TriggerSettings& settings, std::string& error);

} // namespace zv
