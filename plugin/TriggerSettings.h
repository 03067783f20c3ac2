#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace zv {

// One parsed capture request. Every number is -1 and every text empty when not given; the
// "Save LUT" button passes this empty record so that every setting comes from the parameters.
struct TriggerSettings {
    bool found = false;                 // the request file existed and could be opened
    std::string rawContent;             // its bytes exactly as read, to notice a later change
    std::string requestId;              // REQUEST_ID
    bool requireHaldReady = false;      // REQUIRE_HALD_READY
    std::string outputPath;             // OUTPUT_PATH, or the legacy first line
    std::int32_t lutSize = -1;          // LUT_SIZE
    std::int32_t haldLevel = -1;        // HALD_LEVEL; 0 means auto native
    std::int32_t lutQuality = -1;       // LUT_QUALITY
    std::string lutTitle;               // LUT_TITLE
    std::string lutDescription;         // LUT_DESCRIPTION
    std::int32_t decimalPrecision = -1; // DECIMAL_PRECISION
    std::int32_t clampOutput01 = -1;    // CLAMP_OUTPUT_01: 1, 0, or -1 when not given
    // Why the request is refused as a whole (a value holds a NUL byte, a number cannot be read);
    // empty for a usable one.
    // A refused request is answered with this text and removed, and nothing is written.
    std::string refusal;
};

// Whether to clamp the table to [0, 1]: the request's flag when it gives one, else the
// "clampOutput01" parameter's value, else true.
bool shouldClampOutput01(const TriggerSettings& settings, std::optional<bool> clampParam);

} // namespace zv
