#pragma once

// What the render, capture and Save LUT tests share: the capture files in the test's own
// temporary folder, the HALD Generator's output, a grade applied between the two nodes by
// OpenColorIO (an independent library), and a reader for the .cube files the plug-in writes.

#include "BundleFixture.h"
#include "ScratchFolder.h"
#include "testing/cubefile/CubeFile.h"

#include <OpenColorIO/OpenColorIO.h>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace zv::test {

namespace OCIO = OCIO_NAMESPACE;

// A pattern layout as the tests expect it: a square HALD image of level L (N = L², side L³) or a
// frame-fit grid of N³ cells, width × height.
struct Pattern {
    bool square = false;
    int cubeSize = 0;
    int width = 0;
    int height = 0;
    int level = -1;

    static Pattern squareOf(int level) {
        return {true, level * level, level * level * level, level * level * level, level};
    }
    static Pattern grid(int n, int width, int height) { return {false, n, width, height, -1}; }

    std::uint64_t cells() const {
        const auto n = static_cast<std::uint64_t>(cubeSize);
        return n * n * n;
    }

    // The identity colour drawn at (x, y) inside the pattern; false on a grid's padding.
    bool colourAt(int x, int y, float rgb[3]) const {
        const auto n = static_cast<std::uint64_t>(cubeSize);
        std::uint64_t r = 0, g = 0, b = 0;
        if (square) {
            const auto l = static_cast<std::uint64_t>(level);
            r = static_cast<std::uint64_t>(x) % n;
            g = (static_cast<std::uint64_t>(y) % l) * l + static_cast<std::uint64_t>(x) / n;
            b = static_cast<std::uint64_t>(y) / l;
        } else {
            const std::uint64_t i =
                static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(y) +
                static_cast<std::uint64_t>(x);
            if (i >= cells())
                return false;
            r = i % n;
            g = (i / n) % n;
            b = i / (n * n);
        }
        const auto scale = static_cast<float>(cubeSize - 1);
        rgb[0] = static_cast<float>(r) / scale;
        rgb[1] = static_cast<float>(g) / scale;
        rgb[2] = static_cast<float>(b) / scale;
        return true;
    }
};

// A written .cube file as the tests check it: its text, its size and its entries as one table,
// red fastest, as in the file. None when the file is missing or not a well-formed cube.
struct WrittenCube {
    std::string text;
    int size = 0;
    std::vector<float> table;
};

inline std::optional<WrittenCube> readCube(const std::string& path) {
    const std::optional<std::string> text = readFile(path);
    if (!text)
        return std::nullopt;
    const CubeFile cube = CubeFile::parse(*text, path);
    if (!cube.ok())
        return std::nullopt;
    WrittenCube written{*text, cube.size, {}};
    for (const auto& entry : cube.entries)
        written.table.insert(written.table.end(), entry.begin(), entry.end());
    return written;
}

// The grade between the HALD node and the LUT node: an ASC CDL with a different slope, offset
// and power per channel and some desaturation (cross-talk), applied by OpenColorIO's CPU
// processor. Stays inside [0, 1] for inputs in [0, 1], so clamping never hides an error.
class Grade {
public:
    Grade() {
        auto cdl = OCIO::CDLTransform::Create();
        const double slope[3] = {0.9, 0.8, 0.95};
        const double offset[3] = {0.05, 0.02, 0.03};
        const double power[3] = {1.2, 1.1, 1.0};
        cdl->setSlope(slope);
        cdl->setOffset(offset);
        cdl->setPower(power);
        cdl->setSat(0.85);
        cpu = OCIO::Config::CreateRaw()->getProcessor(cdl)->getDefaultCPUProcessor();
    }

    // Grades the RGB of every RGBA pixel; alpha stays.
    void apply(std::vector<float>& rgba, long pixels) const {
        OCIO::PackedImageDesc image(rgba.data(), pixels, 1, 4);
        cpu->apply(image);
    }

    ofxhost::FloatImage applied(const ofxhost::FloatImage& image) const {
        ofxhost::FloatImage graded = image;
        apply(graded.pixels, static_cast<long>(graded.pixels.size() / 4));
        return graded;
    }

    // The graded lattice of size s: what a perfect capture writes, red index fastest. Graded the
    // same way as the images, as RGBA pixels.
    std::vector<float> lattice(int s) const {
        const auto count = static_cast<std::size_t>(s) * s * s;
        std::vector<float> rgba(count * 4);
        const auto scale = static_cast<float>(s - 1);
        for (std::size_t i = 0; i < count; ++i) {
            rgba[i * 4 + 0] = static_cast<float>(i % s) / scale;
            rgba[i * 4 + 1] = static_cast<float>((i / s) % s) / scale;
            rgba[i * 4 + 2] = static_cast<float>(i / (s * s)) / scale;
            rgba[i * 4 + 3] = 1.0f;
        }
        apply(rgba, static_cast<long>(count));
        std::vector<float> rgb(count * 3);
        for (std::size_t i = 0; i < count; ++i)
            for (int c = 0; c < 3; ++c)
                rgb[i * 3 + c] = rgba[i * 4 + c];
        return rgb;
    }

private:
    OCIO::ConstCPUProcessorRcPtr cpu;
};

class CaptureFixture : public BundleFixture {
protected:
    std::string requestPath() const { return scratch.file("mireth_request.tmp"); }
    std::string responsePath() const { return scratch.file("mireth_response.tmp"); }
    std::string resultPath(const std::string& id) const {
        return scratch.file("mireth_result_" + id + ".tmp");
    }
    void writeRequest(const std::string& text) const { writeFile(requestPath(), text); }
    bool requestWaits() const { return std::filesystem::exists(requestPath()); }

    // A source with alpha 0.5 everywhere, so every opaque pixel of an output was drawn by the
    // plug-in; its colour varies with x and y, so a misplaced pixel shows. One per frame size.
    std::shared_ptr<const ofxhost::FloatImage> frameSource(OfxRectI bounds) {
        auto& cached = sources[{bounds.x1, bounds.y1, bounds.x2, bounds.y2}];
        if (!cached) {
            auto image = std::make_shared<ofxhost::FloatImage>(bounds, 0, 0, 0, 0.5f);
            float* p = image->pixels.data();
            for (int y = bounds.y1; y < bounds.y2; ++y)
                for (int x = bounds.x1; x < bounds.x2; ++x, p += 4) {
                    p[0] = 0.25f + static_cast<float>(x % 97) / 400.0f;
                    p[1] = 0.5f + static_cast<float>(y % 89) / 400.0f;
                    p[2] = 0.75f;
                }
            cached = std::move(image);
        }
        return cached;
    }

    // A "HALD Generator" node over a source of the frame's size; renders the frame.
    ofxhost::FloatImage renderPattern(ofxhost::Instance& hald, OfxRectI frame,
                                      const ofxhost::RenderRequest& request = {}) {
        hald.setSourceImage(frameSource(frame));
        ofxhost::FloatImage out(frame, -1, -1, -1, -1);
        EXPECT_EQ(hald.render(request, out), kOfxStatOK);
        return out;
    }

    // Counts the pixels of out that differ from the pattern inside it and from source (opaque
    // black without one) outside it, and describes the first.
    static std::string patternMismatches(const ofxhost::FloatImage& out, const Pattern& pattern,
                                         const ofxhost::FloatImage* source) {
        static constexpr float black[4] = {0, 0, 0, 1};
        long bad = 0;
        std::string first;
        const auto mismatch = [&](int x, int y, const float* got, const float* want) {
            if (bad++ > 0)
                return;
            std::ostringstream text;
            text << "(" << x << ", " << y << ") holds " << got[0] << " " << got[1] << " " << got[2]
                 << " " << got[3] << ", expected " << want[0] << " " << want[1] << " " << want[2]
                 << " " << want[3];
            first = text.str();
        };
        for (int y = out.bounds.y1; y < out.bounds.y2; ++y) {
            const float* got = out.pixel(out.bounds.x1, y);
            for (int x = out.bounds.x1; x < out.bounds.x2; ++x, got += 4) {
                float drawn[4] = {0, 0, 0, 1};
                const float* want = black;
                if (x >= 0 && y >= 0 && x < pattern.width && y < pattern.height) {
                    pattern.colourAt(x, y, drawn);
                    want = drawn;
                } else if (const float* s = source ? source->pixel(x, y) : nullptr) {
                    want = s;
                }
                if (got[0] != want[0] || got[1] != want[1] || got[2] != want[2] ||
                    got[3] != want[3])
                    mismatch(x, y, got, want);
            }
        }
        return bad == 0 ? std::string() : std::to_string(bad) + " pixels differ; " + first;
    }

    Grade grade;
    std::map<std::array<int, 4>, std::shared_ptr<const ofxhost::FloatImage>> sources;
};

} // namespace zv::test
