#include "common/FileNameLength.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// What the answer is held to: whether the file system makes a file of that name in the folder,
// once the folder is there.
bool fileSystemMakes(const fs::path& folder, const std::string& name) {
    fs::create_directories(folder);
    const fs::path path = folder / name;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        EXPECT_EQ(errno, ENAMETOOLONG) << name.size() << " bytes";
        return false;
    }
    ::close(fd);
    fs::remove(path);
    return true;
}

std::string repeated(const std::string& piece, std::size_t times) {
    std::string text;
    for (std::size_t i = 0; i < times; ++i)
        text += piece;
    return text;
}

// Names are measured in bytes, as the file system counts them, in the folder itself or, for one
// still to be made, in the nearest folder above it that is there.
TEST(FileNameLength, AnswersAsTheFileSystemMakesTheFile) {
    std::string pattern = (fs::temp_directory_path() / "zv-namelength-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path root = pattern;
    const std::size_t longest = zv::longestFileName(root.string());
    ASSERT_GT(longest, 2u);
    const std::string names[] = {
        std::string(longest - 1, 'a'),
        std::string(longest, 'a'),
        std::string(longest + 1, 'a'),
        repeated("\u00e9", longest / 2) + std::string(longest % 2, 'a'), // 2 bytes each
        repeated("\u00e9", longest / 2 + 1),
        repeated("\u20ac", longest / 3 + 1), // 3 bytes each, fewer characters than bytes allowed
    };
    for (const fs::path& folder : {root, root / "not" / "made"}) {
        SCOPED_TRACE(folder.string());
        for (const std::string& name : names) {
            const bool fits = zv::fileNameFits(folder.string(), name);
            EXPECT_EQ(fits, fileSystemMakes(folder, name)) << name.size() << " bytes";
            fs::remove_all(root / "not");
        }
    }
    fs::remove_all(root);
}

} // namespace
