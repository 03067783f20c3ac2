/*
 * Builds the whole DPX file in memory: a 2048-byte header block filled with all ones, the standard
 * fields written over it big-endian, then one 32-bit word per pixel. The image element declares
 * 10-bit RGB with method A fill and data at byte 2048, and the pixel loop must match that.
 * QSaveFile writes the file, so a failed write leaves any file already at the path untouched.
 */
#include "testing/resolve-sim/DpxWriter.h"

#include <QByteArray>
#include <QSaveFile>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace zv::sim {
namespace {

constexpr std::uint32_t kHeaderSize = 2048;
constexpr std::uint32_t kGenericHeaderSize = 1664; // file + image + orientation headers
constexpr std::uint32_t kIndustryHeaderSize = 384; // film + television headers
constexpr int kImageHeader = 768;
constexpr int kFirstElement = 780;
constexpr int kElementSize = 72;

// Big-endian, most significant byte first: 0x00000800 is written as 00 00 08 00.
void put32(QByteArray& bytes, int offset, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = static_cast<char>((value >> (24 - 8 * i)) & 0xFF);
}

void put16(QByteArray& bytes, int offset, std::uint16_t value) {
    bytes[offset] = static_cast<char>(value >> 8);
    bytes[offset + 1] = static_cast<char>(value & 0xFF);
}

// Zero-fills the field, then copies at most size bytes, so a text as long as the field fills it
// with no terminating zero.
void putText(QByteArray& bytes, int offset, int size, const char* text) {
    std::memset(bytes.data() + offset, 0, static_cast<std::size_t>(size));
    std::memcpy(bytes.data() + offset, text, std::min<std::size_t>(std::strlen(text), size));
}

std::uint32_t code10(float v) {
    const float clamped = std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
    return static_cast<std::uint32_t>(std::lround(clamped * 1023.0f));
}

} // namespace

bool writeDpx(const Image& image, const QString& path) {
    if (image.empty())
        return false;
    const auto width = static_cast<std::uint32_t>(image.width);
    const auto height = static_cast<std::uint32_t>(image.height);
    // Four bytes per pixel after the header: a 4 by 2 image gives 2048 + 32 = 2080 bytes.
    const std::uint32_t fileSize = kHeaderSize + width * height * 4;

    // Fields left undefined carry all ones, as the format asks.
    QByteArray bytes(static_cast<qsizetype>(fileSize), '\0');
    std::memset(bytes.data(), 0xFF, kHeaderSize);

    std::memcpy(bytes.data(), "SDPX", 4);
    put32(bytes, 4, kHeaderSize);
    putText(bytes, 8, 8, "V2.0");
    put32(bytes, 16, fileSize);
    put32(bytes, 20, 1); // new image
    put32(bytes, 24, kGenericHeaderSize);
    put32(bytes, 28, kIndustryHeaderSize);
    put32(bytes, 32, 0); // no user data
    putText(bytes, 36, 100, "");
    putText(bytes, 136, 24, "");
    putText(bytes, 160, 100, "zv-resolve-sim");
    putText(bytes, 260, 200, "");
    putText(bytes, 460, 200, "");
    put32(bytes, 660, 0xFFFFFFFFu); // not encrypted

    put16(bytes, kImageHeader, 0); // left to right, top to bottom
    put16(bytes, kImageHeader + 2, 1);
    put32(bytes, kImageHeader + 4, width);
    put32(bytes, kImageHeader + 8, height);
    const int e = kFirstElement;
    // Zeroed first, so the element fields not set below read zero instead of the header's all-ones
    // fill.
    std::memset(bytes.data() + e, 0, kElementSize);
    put32(bytes, e + 0, 0);     // unsigned
    put32(bytes, e + 4, 0);     // reference low code
    put32(bytes, e + 12, 1023); // reference high code
    bytes[e + 20] = 50;         // RGB
    bytes[e + 21] = 2;          // linear transfer
    bytes[e + 22] = 2;          // linear colorimetry
    bytes[e + 23] = 10;         // bits per channel
    put16(bytes, e + 24, 1);    // filled to 32-bit words, method A
    put16(bytes, e + 26, 0);    // no run-length encoding
    put32(bytes, e + 28, kHeaderSize);
    put32(bytes, e + 32, 0);
    put32(bytes, e + 36, 0);

    int offset = static_cast<int>(kHeaderSize);
    // Image rows count from y = 0 up, so starting at the last row stores the rows from the top, as
    // the header promises.
    for (int row = image.height - 1; row >= 0; --row) {
        for (int x = 0; x < image.width; ++x) {
            const float* p = image.pixel(x, row);
            // Red fills bits 31-22, green bits 21-12 and blue bits 11-2; the two low bits stay
            // zero as the method A fill.
            put32(bytes, offset, (code10(p[0]) << 22) | (code10(p[1]) << 12) | (code10(p[2]) << 2));
            offset += 4;
        }
    }

    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

} // namespace zv::sim
