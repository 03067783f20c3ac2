/*
 * Checks validateLutForSpatialCorruption, which flags a cube table whose red ramp bends too
 * sharply and picks one of two messages from the grey levels at the black and white corners.
 * Tables start from identityTable and are edited one lattice entry at a time with setEntry; each
 * test looks only at the returned suspicious flag and message.
 */
#include "plugin/SpatialCheck.h"

#include "IdentityTable.h"
#include "plugin/LutTable.h"

#include <cmath>
#include <gtest/gtest.h>

namespace zv {
namespace {

using test::identityTable;

// The expected messages are compared in full, so any change of wording in the checker has to be
// made here too.
const std::string kCorrupted = "LUT may be corrupted by spatial effects (blur, sharpen, grain, "
                               "resize). Disable spatial nodes before capturing.";
const std::string kSigns = "LUT shows signs of spatial corruption. Check for blur, sharpen, or "
                           "grain nodes in the pipeline.";

// Entries are stored as three floats, red, green and blue, so entry n starts at float 3n; entries
// 0, 1 and 2 form the red ramp the threshold test edits.
void setEntry(std::vector<float>& table, std::size_t entry, float r, float g, float b) {
    table[entry * 3] = r;
    table[entry * 3 + 1] = g;
    table[entry * 3 + 2] = b;
}

TEST(SpatialCheck, SmoothTablesPass) {
    for (const int size : {2, 3, 17, 33}) {
        const SpatialCheckResult result =
            validateLutForSpatialCorruption(identityTable(size), size);
        EXPECT_FALSE(result.suspicious) << size;
        EXPECT_EQ(result.message, "") << size;
    }
    // Size 2 has no second difference, however wild.
    std::vector<float> wild(24, 0.0f);
    // Float 3 is entry 1's red in a 2 x 2 x 2 table of 24 floats: a huge jump, yet two points per
    // axis leave nothing to take a second difference of.
    wild[3] = 50.0f;
    EXPECT_FALSE(validateLutForSpatialCorruption(wild, 2).suspicious);
    // A table too short for its size is not read past its end.
    EXPECT_FALSE(validateLutForSpatialCorruption(std::vector<float>(9, 0.0f), 3).suspicious);
}

// Entry 0 stays black, entry 1 becomes 0 and entry 2's red becomes x, so x - 2*0 + 0 = x. Exactly
// 0.05 passes and the next float beyond it in either sign is flagged, which pins the limit as a
// strict comparison on the magnitude.
TEST(SpatialCheck, ThresholdOnTheRedRampsSecondDifference) {
    // Red ramp 0, 0, x: the second difference is exactly x.
    for (const auto& [bend, suspicious] :
         {std::pair{0.05f, false}, std::pair{std::nextafter(0.05f, 1.0f), true},
          std::pair{-0.05f, false}, std::pair{std::nextafter(-0.05f, -1.0f), true}}) {
        std::vector<float> table = identityTable(3);
        setEntry(table, 1, 0.0f, 0.0f, 0.0f);
        setEntry(table, 2, bend, 0.0f, 0.0f);
        EXPECT_EQ(validateLutForSpatialCorruption(table, 3).suspicious, suspicious) << bend;
    }
}

// Every case carries the same kink at entry 2, so the table is always suspicious; only the grey of
// entry 0 (black) and entry 124, the last of 5*5*5, changes the message chosen.
TEST(SpatialCheck, MessageDependsOnBlackAndWhiteLuma) {
    struct Case {
        float black, white; // grey levels of the black and white lattice points
        // Bound to one of the file-scope strings, which outlive the cases array.
        const std::string& message;
    };
    const Case cases[] = {
        {0.25f, 1.0f, kCorrupted}, {0.25f, 0.0f, kCorrupted}, {0.0f, 0.4f, kCorrupted},
        {0.0f, 0.9f, kSigns},      {0.15f, 0.6f, kSigns},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "black " << c.black << ", white " << c.white);
        std::vector<float> table = identityTable(5);
        setEntry(table, 0, c.black, c.black, c.black);
        setEntry(table, 2, 0.9f, 0.5f, 0.0f); // a kink in the red ramp
        setEntry(table, 124, c.white, c.white, c.white);
        const SpatialCheckResult result = validateLutForSpatialCorruption(table, 5);
        EXPECT_TRUE(result.suspicious);
        EXPECT_EQ(result.message, c.message);
    }
}

} // namespace
} // namespace zv
