#include "plugin/LargePageBuffer.h"

#include <cstdint>
#include <new>
#include <sys/mman.h>

namespace zv {
namespace {

constexpr std::size_t kLargePage = std::size_t{2} << 20;

} // namespace

LargePageBuffer::LargePageBuffer(std::size_t bytes) : length(bytes) {
    if (bytes == 0)
        return;
    // One large page more than asked, so that the buffer can start on a large-page boundary.
    if (bytes > SIZE_MAX - kLargePage)
        throw std::bad_alloc();
    mappingBytes = bytes + kLargePage;
    mapping =
        ::mmap(nullptr, mappingBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapping == MAP_FAILED) {
        mapping = nullptr;
        throw std::bad_alloc();
    }
    const auto address = reinterpret_cast<std::uintptr_t>(mapping);
    start = reinterpret_cast<char*>((address + kLargePage - 1) & ~(kLargePage - 1));
    // Only advice: where the system has no large pages the buffer works as any other.
    ::madvise(start, bytes, MADV_HUGEPAGE);
}

LargePageBuffer::~LargePageBuffer() {
    if (mapping != nullptr)
        ::munmap(mapping, mappingBytes);
}

} // namespace zv
