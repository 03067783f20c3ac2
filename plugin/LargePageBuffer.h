#pragma once

#include <cstddef>

namespace zv {

// A block of memory for short-lived work buffers of a few MiB and more, asked of the system in
// 2 MiB pages where it offers them (transparent huge pages, "madvise" mode included). A new
// buffer's every 4 KiB page otherwise costs a page fault on first touch, which on virtual
// machines can cost more than filling the page. The memory is given back when the buffer goes;
// nothing is kept between buffers. Contents start as zero bytes.
class LargePageBuffer {
public:
    // Throws std::bad_alloc when the memory cannot be had.
    explicit LargePageBuffer(std::size_t bytes);
    ~LargePageBuffer();
    LargePageBuffer(const LargePageBuffer&) = delete;
    LargePageBuffer& operator=(const LargePageBuffer&) = delete;

    char* data() const { return start; }
    std::size_t size() const { return length; }

private:
    void* mapping = nullptr;
    std::size_t mappingBytes = 0;
    char* start = nullptr;
    std::size_t length = 0;
};

} // namespace zv
