/*
 * Test helpers for working with files: ScratchFolder makes a fresh folder under the system temp
 * directory and deletes it, with everything inside, when it goes out of scope. TempFolderOverride
 * points TMPDIR at a given folder for as long as it lives. The free functions write a whole file,
 * read it back, and list a folder's names in sorted order.
 */
#pragma once

#include "tests/ScopedEnvironment.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace zv::test {

// A private (0700) folder of the test's own, removed with everything in it.
class ScratchFolder {
public:
    // mkdtemp replaces XXXXXX in the buffer in place and creates the folder. If it fails, root_ is
    // left default-constructed.
    ScratchFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "zv-plugin-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr)
            root_ = pattern;
    }
    // The error_code overload keeps the destructor from throwing when removal fails.
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    // Copying is disabled so that two objects never remove the same folder.
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return root_; }
    // Only joins name onto the folder path; nothing is created on disk.
    std::string file(const std::string& name) const { return (root_ / name).string(); }

private:
    std::filesystem::path root_;
};

// Points $TMPDIR (and so the capture files' folder) at a scratch folder for one test.
class TempFolderOverride {
public:
    explicit TempFolderOverride(const std::string& folder) { environment_.set("TMPDIR", folder); }

private:
    ScopedEnvironment environment_;
};

inline void writeFile(const std::filesystem::path& path, const std::string& bytes) {
    // Truncates any existing content, and binary mode keeps line feeds as they are. Write errors
    // are not reported.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

inline std::optional<std::string> readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened gives nullopt, so a missing file stays distinct from an empty
    // one.
    if (!in)
        return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The names in a folder, sorted.
inline std::vector<std::string> namesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    // directory_iterator yields entries in no fixed order, hence the sort before returning.
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace zv::test
