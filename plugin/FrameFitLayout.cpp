/*
 * Chooses the column and row counts of a frame-fit layout. It first rejects cube sizes and frames
 * that cannot hold N³ cells, then estimates a column count from the square root of N³ times the
 * frame's aspect. It scores that estimate, its two neighbours, the fewest columns that fit and the
 * full width by how far each column/row ratio lies from the aspect.
 */
#include "plugin/FrameFitLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace zv {
namespace {

std::uint64_t ceilDiv(std::uint64_t a, std::uint64_t b) {
    return (a + b - 1) / b;
}

// Above this N, N³ exceeds any frame of 32-bit width and height (and would overflow 64 bits).
constexpr int kLargestCubeAnyFrameHolds = 1 << 21;

} // namespace

bool tryBuildFrameFitLayout(int cubeSize, int width, int height, HaldLayoutSpec& layout) {
    if (cubeSize < 2 || width < 1 || height < 1 || cubeSize > kLargestCubeAnyFrameHolds)
        return false;
    const auto n = static_cast<std::uint64_t>(cubeSize);
    const auto w = static_cast<std::uint64_t>(width);
    const auto h = static_cast<std::uint64_t>(height);
    const std::uint64_t cells = n * n * n;
    if (cells > w * h)
        return false;
    // The fewest columns that keep the grid within h rows; for N = 2 in a 10 × 3 frame, 8 cells
    // give 3 columns.
    const std::uint64_t minColumns = ceilDiv(cells, h);
    if (w < minColumns)
        return false;

    const double aspect = static_cast<double>(width) / static_cast<double>(height);
    // c columns and cells/c rows match aspect a when c = sqrt(cells · a); in the example sqrt(8 ·
    // 3.33) ≈ 5.16 rounds to 5.
    auto c0 =
        static_cast<std::int32_t>(std::lround(std::sqrt(static_cast<double>(cells) * aspect)));
    c0 = std::min(width, c0);
    const auto c = std::max(static_cast<std::int64_t>(minColumns), static_cast<std::int64_t>(c0));

    std::int64_t candidates[5];
    int count = 0;
    candidates[count++] = c;
    if (c > static_cast<std::int64_t>(minColumns))
        candidates[count++] = c - 1;
    if (c < width)
        candidates[count++] = c + 1;
    candidates[count++] = static_cast<std::int64_t>(minColumns);
    candidates[count++] = width;

    double bestScore = std::numeric_limits<double>::infinity();
    std::int64_t bestColumns = -1;
    std::uint64_t bestRows = 0;
    for (int i = 0; i < count; ++i) {
        const std::int64_t k = candidates[i];
        if (k < 1)
            continue;
        const std::uint64_t rows = ceilDiv(cells, static_cast<std::uint64_t>(k));
        if (rows > h)
            continue;
        const double score = std::fabs(static_cast<double>(k) / static_cast<double>(rows) - aspect);
        // In the example 6 columns of 2 rows (ratio 3, off by 0.33) beat 5 (2.5), 4 (2), 3 (1) and
        // 10 (10); equal scores keep the larger column count.
        if (score < bestScore || (score == bestScore && k > bestColumns)) {
            bestScore = score;
            bestColumns = k;
            bestRows = rows;
        }
    }
    if (bestColumns < 1 || bestRows < 1)
        return false;
    layout =
        HaldLayoutSpec{HaldLayoutSpec::kFrameFit, cubeSize, static_cast<std::int32_t>(bestColumns),
                       static_cast<std::int32_t>(bestRows), -1};
    return true;
}

} // namespace zv
