/*
 * Reads and writes float RGBA images, picking the format from the path: OpenEXR for a .exr path in
 * builds with ZV_OFXHOST_WITH_EXR, otherwise a raw dump of FloatImage's pixel vector with a text
 * sidecar holding its bounds. readImage and writeImage only dispatch. Each helper returns false
 * with a message naming the file, and a read moves its result into image only on success. The EXR
 * helpers pass pixels through a top-down row buffer, since EXR rows run downwards and FloatImage
 * rows run upwards.
 */
#include "testing/ofxhost/ImageFiles.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <vector>

#ifdef ZV_OFXHOST_WITH_EXR
#include <ImfChannelList.h>
#include <ImfFrameBuffer.h>
#include <ImfHeader.h>
#include <ImfInputFile.h>
#include <ImfOutputFile.h>
#include <exception>
#endif

namespace zv::ofxhost {

namespace {

// The test ignores case, so "shot.EXR" counts, and a path shorter than four characters is never
// EXR.
bool endsWithExr(const std::string& path) {
    if (path.size() < 4) {
        return false;
    }
    std::string tail = path.substr(path.size() - 4);
    for (char& c : tail) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return tail == ".exr";
}

bool readRaw(const std::string& path, FloatImage& image, std::string& error) {
    const std::string sidecar = path + ".txt";
    std::ifstream meta(sidecar);
    if (!meta) {
        error = "cannot open " + sidecar + " (the raw image's bounds)";
        return false;
    }
    std::string magic;
    int version = 0;
    std::string word;
    OfxRectI b{};
    // Bounds with x2 < x1 or y2 < y1 are refused. Equal edges pass and make an empty image that
    // expects a zero-byte data file.
    if (!(meta >> magic >> version >> word >> b.x1 >> b.y1 >> b.x2 >> b.y2) ||
        magic != "zv-float-rgba" || version != 1 || word != "bounds" || b.x2 < b.x1 ||
        b.y2 < b.y1) {
        error = sidecar + ": expected \"zv-float-rgba 1\" and \"bounds x1 y1 x2 y2\"";
        return false;
    }
    FloatImage loaded(b, 0, 0, 0, 0);
    std::ifstream data(path, std::ios::binary);
    if (!data) {
        error = "cannot open " + path;
        return false;
    }
    // The expected size comes from the pixel vector allocated for the bounds. For bounds 0 0 64 64
    // at four floats a pixel, that is 16384 floats, or 65536 bytes.
    const auto bytes = static_cast<std::streamsize>(loaded.pixels.size() * sizeof(float));
    data.read(reinterpret_cast<char*>(loaded.pixels.data()), bytes);
    // A short read is an error, and so is any byte left after the expected count, so a file
    // written for other bounds is never partly used.
    if (data.gcount() != bytes || data.peek() != std::ifstream::traits_type::eof()) {
        error = path + ": expected exactly " + std::to_string(bytes) + " bytes for bounds " +
                std::to_string(b.x1) + " " + std::to_string(b.y1) + " " + std::to_string(b.x2) +
                " " + std::to_string(b.y2);
        return false;
    }
    image = std::move(loaded);
    return true;
}

bool writeRaw(const std::string& path, const FloatImage& image, std::string& error) {
    std::ofstream data(path, std::ios::binary | std::ios::trunc);
    data.write(reinterpret_cast<const char*>(image.pixels.data()),
               static_cast<std::streamsize>(image.pixels.size() * sizeof(float)));
    std::ofstream meta(path + ".txt", std::ios::trunc);
    const OfxRectI b = image.bounds;
    meta << "zv-float-rgba 1\nbounds " << b.x1 << ' ' << b.y1 << ' ' << b.x2 << ' ' << b.y2 << '\n';
    // Closing flushes the buffers before the check, so a write that fails only at flush still
    // shows in the stream state.
    data.close();
    meta.close();
    if (!data || !meta) {
        error = "cannot write " + path + " and " + path + ".txt";
        return false;
    }
    return true;
}

#ifdef ZV_OFXHOST_WITH_EXR

const char* const channelNames[4] = {"R", "G", "B", "A"};

// EXR rows go downwards; OFX rows go upwards. File row exrY is OFX row top - exrY, where top is
// the display window's last row. The pixels pass through a top-down buffer of the data window.
bool readExr(const std::string& path, FloatImage& image, std::string& error) {
    try {
        Imf::InputFile file(path.c_str());
        const Imath::Box2i data = file.header().dataWindow();
        const int top = file.header().displayWindow().max.y;
        // The inclusive data window becomes half-open OFX bounds, with y flipped about the display
        // window's top row. With display max.y 99 and data y 10..19, y1 = 99 − 19 = 80 and y2 = 99
        // − 10 + 1 = 90; data x 5..24 gives x1 5 and x2 25.
        const OfxRectI b{data.min.x, top - data.max.y, data.max.x + 1, top - data.min.y + 1};
        FloatImage loaded(b, 0, 0, 0, 1);
        std::vector<float> rows(loaded.pixels.size());
        const std::size_t xStride = 4 * sizeof(float);
        const std::size_t yStride = static_cast<std::size_t>(loaded.width()) * xStride;
        Imf::FrameBuffer frame;
        for (int c = 0; c < 4; ++c) {
            // Each slice points at its channel's float inside an RGBA pixel of the buffer, placed
            // relative to the data window. A channel the file lacks is filled with 0 for R, G and
            // B and with 1 for A.
            frame.insert(channelNames[c],
                         Imf::Slice::Make(Imf::FLOAT, rows.data() + c, data, xStride, yStride, 1, 1,
                                          c == 3 ? 1.0 : 0.0));
        }
        file.setFrameBuffer(frame);
        file.readPixels(data.min.y, data.max.y);
        const std::size_t rowFloats = yStride / sizeof(float);
        // Buffer row r holds file row data.min.y + r and goes to OFX row b.y2 − 1 − r. In the
        // example above, buffer row 0 lands on OFX row 89 and the last buffer row on OFX row 80.
        for (int r = 0; r < loaded.height(); ++r) {
            std::memcpy(loaded.pixel(b.x1, b.y2 - 1 - r),
                        rows.data() + static_cast<std::size_t>(r) * rowFloats, yStride);
        }
        image = std::move(loaded);
        return true;
    } catch (const std::exception& e) {
        error = path + ": " + e.what();
        return false;
    }
}

bool writeExr(const std::string& path, const FloatImage& image, std::string& error) {
    const OfxRectI b = image.bounds;
    if (image.width() <= 0 || image.height() <= 0) {
        error = path + ": an empty image cannot be written as OpenEXR";
        return false;
    }
    try {
        // The display window runs from row 0 to top, the image's highest OFX row, so OFX row 0
        // stays the picture's bottom; the clamp keeps top at 0 for an image lying wholly below 0.
        // For y 0..64, top is 63 and the data window is rows 0..63. For y −10..−2, top is 0 and
        // the data window is rows 3..10. readExr maps these back to the same bounds.
        const int top = std::max(b.y2, 1) - 1;
        const Imath::Box2i display(Imath::V2i(b.x1, 0), Imath::V2i(b.x2 - 1, top));
        const Imath::Box2i data(Imath::V2i(b.x1, top - (b.y2 - 1)),
                                Imath::V2i(b.x2 - 1, top - b.y1));
        Imf::Header header(display, data);
        for (const char* name : channelNames) {
            header.channels().insert(name, Imf::Channel(Imf::FLOAT));
        }
        const std::size_t xStride = 4 * sizeof(float);
        const std::size_t yStride = image.rowBytes();
        const std::size_t rowFloats = yStride / sizeof(float);
        std::vector<float> rows(image.pixels.size());
        for (int r = 0; r < image.height(); ++r) {
            std::memcpy(rows.data() + static_cast<std::size_t>(r) * rowFloats,
                        image.pixel(b.x1, b.y2 - 1 - r), yStride);
        }
        Imf::OutputFile file(path.c_str(), header);
        Imf::FrameBuffer frame;
        for (int c = 0; c < 4; ++c) {
            frame.insert(channelNames[c],
                         Imf::Slice::Make(Imf::FLOAT, rows.data() + c, data, xStride, yStride));
        }
        file.setFrameBuffer(frame);
        file.writePixels(image.height());
        return true;
    } catch (const std::exception& e) {
        error = path + ": " + e.what();
        return false;
    }
}

#endif

} // namespace

bool exrSupported() {
#ifdef ZV_OFXHOST_WITH_EXR
    return true;
#else
    return false;
#endif
}

// The extension alone picks the format. A path without .exr is read as raw even if the file holds
// OpenEXR, and a .exr path in a build without OpenEXR fails instead of trying raw.
bool readImage(const std::string& path, FloatImage& image, std::string& error) {
    if (endsWithExr(path)) {
#ifdef ZV_OFXHOST_WITH_EXR
        return readExr(path, image, error);
#else
        error = path + ": this build reads no OpenEXR; use the raw format";
        return false;
#endif
    }
    return readRaw(path, image, error);
}

bool writeImage(const std::string& path, const FloatImage& image, std::string& error) {
    if (endsWithExr(path)) {
#ifdef ZV_OFXHOST_WITH_EXR
        return writeExr(path, image, error);
#else
        error = path + ": this build writes no OpenEXR; use the raw format";
        return false;
#endif
    }
    return writeRaw(path, image, error);
}

} // namespace zv::ofxhost
