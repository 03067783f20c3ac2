#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>

// A file system whose names are at most a given number of bytes long, as the file systems of old
// and small devices have them: it shows the files of a folder of an ordinary file system at
// another folder (a FUSE mount), refuses a longer name with ENAMETOOLONG as such a file system
// does, and tells its limit where the system asks (statfs, pathconf). Like most file systems
// outside Linux's own, it has no unnamed files (O_TMPFILE). Plain C++, for the plug-in's suites.
namespace zv::test {

class ShortNameFileSystem {
public:
    ShortNameFileSystem(const ShortNameFileSystem&) = delete;
    ShortNameFileSystem& operator=(const ShortNameFileSystem&) = delete;
    // Unmounts it.
    ~ShortNameFileSystem();

    // Mounts it over mountPoint, showing the files of backing, and serves it on a thread of its
    // own. Null, with why in error, when it could not be mounted: mounting needs a process that
    // may mount file systems (the superuser, or the root of a user namespace of its own) and
    // /dev/fuse.
    static std::unique_ptr<ShortNameFileSystem> mount(const std::filesystem::path& backing,
                                                      const std::filesystem::path& mountPoint,
                                                      std::size_t longestName, std::string& error);

private:
    struct Served;
    explicit ShortNameFileSystem(std::unique_ptr<Served> served);
    std::unique_ptr<Served> m_served;
};

} // namespace zv::test
