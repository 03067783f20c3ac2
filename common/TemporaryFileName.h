#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The names of the temporary files a .cube file is written under before it takes its own name
// (where the file system has no unnamed files, or the file replaces another): ".zelovantis-<n>.tmp"
// in the file's own folder, n a number the writer picks.
namespace zv {

// The prefix, one digit and the suffix: where a folder takes no name this long, no .cube file can
// be written there.
inline constexpr std::size_t kShortestTemporaryFileName = 17;

// The temporary name for number in a folder whose file system takes names of at most longest
// bytes: the number whole where the name fits, else only as many of its last digits as keep the
// name within longest (at least one). The writer's numbers count up, so the names of writes that
// follow one another still differ.
std::string temporaryFileName(std::uint64_t number, std::size_t longest);

// Whether name is one temporaryFileName gives (for any longest).
bool isTemporaryFileName(std::string_view name);

} // namespace zv
