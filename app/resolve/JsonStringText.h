#pragma once

#include <QString>
#include <optional>

namespace zv {

// The text a JSON string (quotes included, as Python's json.dumps writes one) stands for: every
// character kept, line breaks and separators included. None when `json` is not exactly one string.
std::optional<QString> jsonStringText(const QString& json);

} // namespace zv
