/*
 * Turns a request's numbers, the effect's three size choices and the frame size into a pattern
 * layout and a LUT size. A preset quality goes straight to a frame-fit grid of that size.
 * Otherwise a HALD level picks a square when its side fits both frame edges, falling back to the
 * largest frame-fit grid of at most level² points, while auto native searches from kMaxLutSize
 * down. The chosen layout then goes to resolveLutSizeForLayout, which keeps a square's requested
 * size but holds a frame-fit grid to its native N.
 */
#include "plugin/LayoutResolution.h"

#include "plugin/FrameFitLayout.h"
#include "plugin/HaldLayoutLabel.h"

#include <algorithm>
#include <array>

namespace zv {
namespace {

// Marks the "native" LUT size choice; being below 1, resolveLutSizeForLayout replaces it with the
// layout's cubeSize.
constexpr int kNative = -1;
// The haldLevel option index meaning auto native, one past the five entries of kHaldLevels.
constexpr int kAutoNativeChoice = 5;

// Indexed by the choices' option index.
constexpr std::array<int, 5> kQualitySizes = {17, 33, 64, 65, 100};
constexpr std::array<int, 5> kHaldLevels = {4, 8, 10, 12, 16};
constexpr std::array<int, 6> kLutSizes = {17, 33, 64, 65, 100, kNative};

bool isIndexOf(int index, std::size_t count) {
    return index >= 0 && static_cast<std::size_t>(index) < count;
}

// The largest frame-fit grid of at most maxSize points per axis that fits, trying down to 2.
bool largestFrameFit(int maxSize, int width, int height, HaldLayoutSpec& layout) {
    // Counts down, so the first n that fits is the largest; below 2 no grid is tried.
    for (int n = maxSize; n >= 2; --n) {
        if (tryBuildFrameFitLayout(n, width, height, layout))
            return true;
    }
    return false;
}

std::string frameText(int width, int height) {
    return std::to_string(width) + "x" + std::to_string(height);
}

} // namespace

bool resolvePresetLayout(const TriggerSettings& settings, int qualityIndex, int haldLevelIndex,
                         int lutSizeIndex, int width, int height, HaldLayoutSpec& layout,
                         int& lutSize, std::string& error, std::string* warning) {
    // A request's LUT_QUALITY wins; a HALD_LEVEL or LUT_SIZE in the request, or "Advanced...",
    // leads past the preset sizes.
    int preset = 0;
    // Example: lutQuality 0, qualityIndex 1, no haldLevel (negative) and lutSize 0 give preset 33;
    // a request haldLevel of 8 leaves preset 0 and takes the HALD path below.
    if (settings.lutQuality > 0)
        preset = settings.lutQuality;
    else if (isIndexOf(qualityIndex, kQualitySizes.size()) && settings.haldLevel < 0 &&
             settings.lutSize < 1)
        preset = kQualitySizes[static_cast<std::size_t>(qualityIndex)];

    // The request's lutSize is checked here too, before any layout is built.
    if (preset > kMaxLutSize || settings.lutSize > kMaxLutSize) {
        error = "LUT size exceeds the supported maximum of 127.";
        return false;
    }

    if (preset > 0) {
        if (!tryBuildFrameFitLayout(preset, width, height, layout)) {
            const std::string p = std::to_string(preset);
            error = "Resolution " + frameText(width, height) + " is too small for " + p + "x" + p +
                    "x" + p + " LUT.";
            return false;
        }
        lutSize = preset;
        return true;
    }

    // Works on a copy, so that every error return leaves the caller's layout untouched.
    HaldLayoutSpec found = layout;
    // A request haldLevel of 0 means auto native whatever the choice says.
    if (haldLevelIndex == kAutoNativeChoice || settings.haldLevel == 0) {
        if (!largestFrameFit(kMaxLutSize, width, height, found)) {
            error = "Frame is too small for Auto Native HALD.";
            return false;
        }
    } else {
        int level = 0;
        if (settings.haldLevel >= 1) {
            level = settings.haldLevel;
            // Level 0 was taken above; level 16 is the largest, giving n = 256 and side 4096.
            if (level == 1 || level >= 17) {
                error = "Unsupported HALD level " + std::to_string(level) + ".";
                return false;
            }
        } else {
            level = isIndexOf(haldLevelIndex, kHaldLevels.size())
                        ? kHaldLevels[static_cast<std::size_t>(haldLevelIndex)]
                        : 8;
        }
        // Example: level 8 gives n = 64 and side 512, which fits 1920x1080 as a square; level 12
        // gives side 1728, too tall for 1080, so a frame-fit grid of at most min(144, 127) = 127
        // points is sought.
        const int n = level * level;
        const int side = n * level;
        const HaldLayoutSpec square{HaldLayoutSpec::kSquare, n, side, side, level};
        if (side <= width && side <= height) {
            found = square;
        } else if (largestFrameFit(std::min(n, kMaxLutSize), width, height, found)) {
            if (warning != nullptr)
                *warning = "Requested " + formatHaldLayoutLabel(square) + " does not fit " +
                           frameText(width, height) + ". Using " + formatHaldLayoutLabel(found) +
                           ".";
        } else {
            error = "Resolution " + frameText(width, height) +
                    " is too small for requested HALD level " + std::to_string(level) + ".";
            return false;
        }
    }

    layout = found;
    std::string message;
    lutSize = resolveLutSizeForLayout(settings, lutSizeIndex, layout, message);
    // Appends the LUT size message to any earlier fit warning, one per line.
    if (!message.empty() && warning != nullptr)
        *warning = warning->empty() ? message : *warning + "\n" + message;
    return true;
}

int resolveLutSizeForLayout(const TriggerSettings& settings, int lutSizeIndex,
                            const HaldLayoutSpec& layout, std::string& message) {
    // 33 stands when neither the request nor a valid choice gives a size.
    int requested = 33;
    if (settings.lutSize >= 1)
        requested = settings.lutSize;
    else if (isIndexOf(lutSizeIndex, kLutSizes.size()))
        requested = kLutSizes[static_cast<std::size_t>(lutSizeIndex)];
    if (requested < 1)
        requested = layout.cubeSize;

    // A square keeps any requested size; a frame-fit grid keeps it only when it equals its native
    // N.
    if (layout.layoutType == HaldLayoutSpec::kSquare || requested == layout.cubeSize)
        return requested;
    message = "Frame-fit HALD requires native LUT size " + std::to_string(layout.cubeSize) +
              ". Ignoring requested " + std::to_string(requested) + ".";
    return layout.cubeSize;
}

} // namespace zv
