#pragma once

#include <QString>
#include <sys/types.h>

// Which file stands at a path, told apart by its inode, size and times. The plug-in publishes a
// LUT by renaming a fresh file over the target, so the stamp changes whenever a LUT is written,
// even over an older file of the same size: that is how a capture tells a written LUT from a
// request that was only consumed.
namespace zv {

class FileStamp {
public:
    // The entry at path itself (a symbolic link is not followed); "nothing" when there is none.
    static FileStamp of(const QString& path);

    bool exists() const { return m_exists; }

    bool operator==(const FileStamp&) const = default;

private:
    bool m_exists = false;
    dev_t m_device = 0;
    ino_t m_inode = 0;
    off_t m_size = 0;
    long long m_modifiedNs = 0;
    long long m_changedNs = 0;
};

} // namespace zv
