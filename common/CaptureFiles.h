#pragma once

#include <string>
#include <string_view>

// The files through which the application and the plug-in talk. Both sides build their paths
// here so the names can never drift apart.
namespace zv {

inline constexpr std::string_view kRequestFileName = "mireth_request.tmp";
inline constexpr std::string_view kResponseFileName = "mireth_response.tmp";
inline constexpr std::string_view kResultFilePrefix = "mireth_result_";
inline constexpr std::string_view kResultFileSuffix = ".tmp";

// "mireth_result_" + id + ".tmp"; the caller has already checked that id is safe to use in a name.
std::string resultFileName(std::string_view requestId);

// folder + "/" + name, without doubling a trailing slash.
std::string joinPath(std::string_view folder, std::string_view name);

} // namespace zv
