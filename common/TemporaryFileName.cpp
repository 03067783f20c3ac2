/*
 * Makes and recognises the temporary names a .cube file is written under: a fixed prefix, decimal
 * digits and a suffix. The leading digits are dropped so the name fits the file system's limit.
 */
#include "common/TemporaryFileName.h"

#include <algorithm>

namespace zv {
namespace {

constexpr std::string_view kPrefix = ".zelovantis-";
constexpr std::string_view kSuffix = ".tmp";

static_assert(kPrefix.size() + 1 + kSuffix.size() == kShortestTemporaryFileName);

} // namespace

std::string temporaryFileName(std::uint64_t number, std::size_t longest) {
    std::string digits = std::to_string(number);
    // The prefix and suffix take 16 bytes. For example, longest 20 leaves room for 4 digits, so
    // 123456 becomes ".zelovantis-3456.tmp". A limit of 16 or less still keeps one digit.
    const std::size_t room =
        longest > kPrefix.size() + kSuffix.size() ? longest - kPrefix.size() - kSuffix.size() : 1;
    if (digits.size() > room)
        digits.erase(0, digits.size() - room);
    std::string name(kPrefix);
    name += digits;
    name += kSuffix;
    return name;
}

bool isTemporaryFileName(std::string_view name) {
    // The length check also requires at least one digit between the prefix and the suffix.
    if (name.size() < kShortestTemporaryFileName || !name.starts_with(kPrefix) ||
        !name.ends_with(kSuffix))
        return false;
    const std::string_view digits =
        name.substr(kPrefix.size(), name.size() - kPrefix.size() - kSuffix.size());
    return std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace zv
