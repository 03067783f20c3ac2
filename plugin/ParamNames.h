#pragma once

// Everything the host sees of the plug-in by name: the two effects' identity, the clips, the
// page and groups, and a name/label/hint triple per parameter with its options. Describe and
// fetch use the same constants, so the two can never disagree.

#include <array>
#include <cstddef>

namespace zv::params {

// ---- identity ----------------------------------------------------------------------------------
// Version history: 1.0, the first release. A major bump tells hosts that saved projects may not
// load unchanged; a minor bump adds parameters with defaults that keep old projects as they were.
inline constexpr unsigned int kVersionMajor = 1;
inline constexpr unsigned int kVersionMinor = 0;

inline constexpr const char* kPluginIdentifier = "com.orrinlabs.zelovantis";
// The host shows the current effect's nodes as "OFX: " + this label, and the application finds
// them by exactly that tool name: never change it.
inline constexpr const char* kPluginLabel = "Zelo Vantis";
// The identifier of earlier releases, kept so that their saved projects still open.
inline constexpr const char* kLegacyPluginIdentifier = "com.orrinlabs.mireth";
inline constexpr const char* kLegacyPluginLabel = "Zelo Vantis (Legacy)";
inline constexpr const char* kPluginGrouping = "Orrin Labs";
inline constexpr const char* kPluginDescription = "Generate 3D LUTs from HALD images";

// ---- page and groups ---------------------------------------------------------------------------
inline constexpr const char* kPageControls = "Controls";

struct ParamText {
    const char* name;
    const char* label;
    const char* hint;
};

inline constexpr ParamText kModeGroup{"ModeGroup", "Mode", "Plugin operation mode"};
inline constexpr ParamText kLutGroup{"LutGroup", "LUT Settings", "Settings for LUT extraction"};

// ---- parameters, in page order -----------------------------------------------------------------
inline constexpr ParamText kMode{
    "mode", "Mode",
    "HALD Generator: Creates identity HALD image\nLUT Generator: Extracts LUT from processed HALD"};
inline constexpr std::array<const char*, 2> kModeOptions{"HALD Generator", "LUT Generator"};
inline constexpr int kModeHaldGenerator = 0;
inline constexpr int kModeLutGenerator = 1;

inline constexpr ParamText kLutQuality{
    "lutQuality", "LUT Size",
    "LUT cube size. In HALD Generator mode, creates the matching native HALD pattern.\nIn LUT "
    "Generator mode, extracts the LUT at this size.\nEach preset ensures zero interpolation "
    "error."};
// Each size choice's options with what they mean, in option order: the host stores the index, and
// LayoutResolution reads the meaning from the same row, so reordering rows cannot change sizes.
struct SizeOption {
    const char* label;
    int value;
};
// Values that are not a size or a level.
inline constexpr int kSizeAdvanced = -1;  // "lutQuality": leave the presets for the two below
inline constexpr int kSizeAutoNative = 0; // "haldLevel": the largest pattern the frame holds
inline constexpr int kSizeNative = -1;    // "lutSize": the pattern's own N

// The index of the first option with value, or -1.
template <std::size_t N>
constexpr int optionIndex(const std::array<SizeOption, N>& options, int value) {
    for (std::size_t i = 0; i < N; ++i) {
        if (options[i].value == value)
            return static_cast<int>(i);
    }
    return -1;
}

inline constexpr std::array<SizeOption, 6> kLutQualityOptions{{{"17x17x17 (Fast)", 17},
                                                               {"33x33x33", 33},
                                                               {"64x64x64", 64},
                                                               {"65x65x65", 65},
                                                               {"100x100x100", 100},
                                                               {"Advanced...", kSizeAdvanced}}};
inline constexpr int kLutQualityDefault = optionIndex(kLutQualityOptions, 33);
inline constexpr int kLutQualityAdvanced = optionIndex(kLutQualityOptions, kSizeAdvanced);

inline constexpr ParamText kHaldLevel{
    "haldLevel", "HALD Level",
    "HALD image resolution level (Advanced mode)\nHigher levels = more precision but larger "
    "images\nAuto Native fits the highest native HALD into the current frame (max 127 cube)."};
inline constexpr std::array<SizeOption, 6> kHaldLevelOptions{
    {{"Level 4 (64x64)", 4},
     {"Level 8 (512x512)", 8},
     {"Level 10 (1000x1000)", 10},
     {"Level 12 (1728x1728)", 12},
     {"Level 16 (4096x4096)", 16},
     {"Auto Native (Frame-fit)", kSizeAutoNative}}};
inline constexpr int kHaldLevelDefault = optionIndex(kHaldLevelOptions, 8);

inline constexpr ParamText kLutSize{"lutSize", "LUT Size (Advanced)",
                                    "Output LUT cube size (Advanced mode)"};
inline constexpr std::array<SizeOption, 6> kLutSizeOptions{
    {{"17x17x17 (Fast)", 17},
     {"33x33x33 (Standard)", 33},
     {"64x64x64 (HALD 8 Native)", 64},
     {"65x65x65 (High Quality)", 65},
     {"100x100x100 (HALD 10 Native)", 100},
     {"Auto Native (Match HALD, max 127)", kSizeNative}}};
inline constexpr int kLutSizeDefault = optionIndex(kLutSizeOptions, 33);

inline constexpr ParamText kDecimalPrecision{"decimalPrecision", "Decimal Precision",
                                             "Number of decimal places in .cube file output"};
inline constexpr int kDecimalPrecisionDefault = 10;
inline constexpr int kDecimalPrecisionMin = 1;
inline constexpr int kDecimalPrecisionMax = 16;
inline constexpr int kDecimalPrecisionDisplayMin = 4;
inline constexpr int kDecimalPrecisionDisplayMax = 12;

inline constexpr ParamText kClampOutput01{
    "clampOutput01", "Clamp Output 0..1",
    "Clamp LUT output values to [0, 1] before writing the .cube file"};
inline constexpr bool kClampOutput01Default = true;

inline constexpr ParamText kLutTitle{"lutTitle", "Title", "Title for the LUT file"};
inline constexpr const char* kLutTitleDefault = "Custom LUT";

inline constexpr ParamText kLutDescription{"lutDescription", "Description",
                                           "Description for the LUT file"};

inline constexpr ParamText kOutputPath{"outputPath", "Output Path", "Path to save the .cube file"};

inline constexpr ParamText kSaveLut{"saveLut", "Save LUT",
                                    "Extract and save the LUT from the processed HALD image"};

inline constexpr ParamText kStatus{"status", "Status", "Status information"};
inline constexpr const char* kStatusReady = "Ready";
// What "status" shows after a capture or a "Save LUT" press, followed by the path or the reason.
inline constexpr const char* kStatusSaved = "Saved: ";
inline constexpr const char* kStatusWarning = "Warning: ";
inline constexpr const char* kStatusError = "Error: ";

} // namespace zv::params
