#pragma once

#include <string_view>

namespace zv {

// A request id is a UUID in its canonical 36-character text form (either letter case). Only such
// ids are recorded or become part of a result file's name.
bool isCaptureRequestId(std::string_view text);

} // namespace zv
