#pragma once

// Everything the host sees of the plug-in by name: the two effects' identity, the clips, the
// page and groups, and a name/label/hint triple per parameter with its options. Describe and
// fetch use the same constants, so the two can never disagree.

#include <array>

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
// Indices 0 to 4 are the sizes 17, 33, 64, 65 and 100; the order is read by index elsewhere.
inline constexpr std::array<const char*, 6> kLutQualityOptions{
    "17x17x17 (Fast)", "33x33x33", "64x64x64", "65x65x65", "100x100x100", "Advanced..."};
inline constexpr int kLutQualityDefault = 1;
inline constexpr int kLutQualityAdvanced = 5;

inline constexpr ParamText kHaldLevel{
    "haldLevel", "HALD Level",
    "HALD image resolution level (Advanced mode)\nHigher levels = more precision but larger "
    "images\nAuto Native fits the highest native HALD into the current frame (max 127 cube)."};
// Indices 0 to 4 are the levels 4, 8, 10, 12 and 16; 5 fits the frame.
inline constexpr std::array<const char*, 6> kHaldLevelOptions{
    "Level 4 (64x64)",      "Level 8 (512x512)",    "Level 10 (1000x1000)",
    "Level 12 (1728x1728)", "Level 16 (4096x4096)", "Auto Native (Frame-fit)"};
inline constexpr int kHaldLevelDefault = 1;

inline constexpr ParamText kLutSize{"lutSize", "LUT Size (Advanced)",
                                    "Output LUT cube size (Advanced mode)"};
// Indices 0 to 4 are the sizes 17, 33, 64, 65 and 100; 5 matches the HALD.
inline constexpr std::array<const char*, 6> kLutSizeOptions{
    "17x17x17 (Fast)",         "33x33x33 (Standard)",          "64x64x64 (HALD 8 Native)",
    "65x65x65 (High Quality)", "100x100x100 (HALD 10 Native)", "Auto Native (Match HALD, max 127)"};
inline constexpr int kLutSizeDefault = 1;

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
