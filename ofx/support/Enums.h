#pragma once

#include <string>

namespace OFX {

enum ContextEnum {
    eContextNone,
    eContextGenerator,
    eContextFilter,
    eContextTransition,
    eContextPaint,
    eContextGeneral,
    eContextRetimer,
};

enum BitDepthEnum {
    eBitDepthNone,
    eBitDepthUByte,
    eBitDepthUShort,
    eBitDepthHalf,
    eBitDepthFloat,
    eBitDepthCustom, // anything the host names otherwise
};

enum PixelComponentEnum {
    ePixelComponentNone,
    ePixelComponentRGBA,
    ePixelComponentRGB,
    ePixelComponentAlpha,
    ePixelComponentCustom,
};

enum FieldEnum {
    eFieldNone,
    eFieldBoth,
    eFieldLower,
    eFieldUpper,
    eFieldSingle,
    eFieldDoubled,
};

enum RenderSafetyEnum {
    eRenderUnsafe,
    eRenderInstanceSafe,
    eRenderFullySafe,
};

enum StringTypeEnum {
    eStringTypeSingleLine,
    eStringTypeMultiLine,
    eStringTypeFilePath,
    eStringTypeDirectoryPath,
    eStringTypeLabel,
    eStringTypeRichTextFormat,
};

enum InstanceChangeReason {
    eChangeUserEdit,
    eChangePluginEdit,
    eChangeTime,
};

enum MessageType {
    eMessageFatal,
    eMessageError,
    eMessageWarning,
    eMessageMessage,
    eMessageLog,
    eMessageQuestion,
};

// The OFX names of these values, and back. Unknown names map to the "none" (or custom) value;
// an unknown change reason counts as a change by the plug-in, never as a user's.
const char* mapContextEnumToString(ContextEnum context);
ContextEnum mapContextStringToEnum(const std::string& name);
const char* mapBitDepthEnumToString(BitDepthEnum depth);
BitDepthEnum mapBitDepthStringToEnum(const std::string& name);
const char* mapPixelComponentEnumToString(PixelComponentEnum components);
PixelComponentEnum mapPixelComponentStringToEnum(const std::string& name);
FieldEnum mapFieldStringToEnum(const std::string& name);
const char* mapRenderSafetyEnumToString(RenderSafetyEnum safety);
const char* mapStringTypeEnumToString(StringTypeEnum type);
InstanceChangeReason mapChangeReasonStringToEnum(const std::string& name);
const char* mapMessageTypeEnumToString(MessageType type);

} // namespace OFX
