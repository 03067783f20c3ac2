/*
 * Converts between the support library's enums and the host's string constants in both directions.
 * Enum-to-string functions switch over the enumerators and return a fallback after the switch,
 * which an out-of-range value reaches. String-to-enum functions compare the input by content
 * against known constants and return a catch-all enum when nothing matches. The context, bit-depth
 * and component lookups reuse their forward functions by looping over the enumerators.
 */
#include "ofx/support/Enums.h"

#include "ofxImageEffect.h"

namespace OFX {

const char* mapContextEnumToString(ContextEnum context) {
    switch (context) {
    case eContextGenerator:
        return kOfxImageEffectContextGenerator;
    case eContextFilter:
        return kOfxImageEffectContextFilter;
    case eContextTransition:
        return kOfxImageEffectContextTransition;
    case eContextPaint:
        return kOfxImageEffectContextPaint;
    case eContextGeneral:
        return kOfxImageEffectContextGeneral;
    case eContextRetimer:
        return kOfxImageEffectContextRetimer;
    case eContextNone:
        break;
    }
    return "";
}

ContextEnum mapContextStringToEnum(const std::string& name) {
    // eContextNone is left out of the loop, so a name matching none of the six context strings
    // comes back as eContextNone.
    for (ContextEnum c : {eContextGenerator, eContextFilter, eContextTransition, eContextPaint,
                          eContextGeneral, eContextRetimer}) {
        if (name == mapContextEnumToString(c)) {
            return c;
        }
    }
    return eContextNone;
}

const char* mapBitDepthEnumToString(BitDepthEnum depth) {
    switch (depth) {
    case eBitDepthUByte:
        return kOfxBitDepthByte;
    case eBitDepthUShort:
        return kOfxBitDepthShort;
    case eBitDepthHalf:
        return kOfxBitDepthHalf;
    case eBitDepthFloat:
        return kOfxBitDepthFloat;
    // Custom has no string of its own and is written as the none value, so eBitDepthCustom read
    // back through mapBitDepthStringToEnum becomes eBitDepthNone.
    case eBitDepthNone:
    case eBitDepthCustom:
        break;
    }
    return kOfxBitDepthNone;
}

BitDepthEnum mapBitDepthStringToEnum(const std::string& name) {
    // Checked before the loop because None is not among the looped enumerators and would otherwise
    // fall through to eBitDepthCustom.
    if (name == kOfxBitDepthNone) {
        return eBitDepthNone;
    }
    for (BitDepthEnum d : {eBitDepthUByte, eBitDepthUShort, eBitDepthHalf, eBitDepthFloat}) {
        if (name == mapBitDepthEnumToString(d)) {
            return d;
        }
    }
    return eBitDepthCustom;
}

const char* mapPixelComponentEnumToString(PixelComponentEnum components) {
    switch (components) {
    case ePixelComponentRGBA:
        return kOfxImageComponentRGBA;
    case ePixelComponentRGB:
        return kOfxImageComponentRGB;
    case ePixelComponentAlpha:
        return kOfxImageComponentAlpha;
    case ePixelComponentNone:
    case ePixelComponentCustom:
        break;
    }
    return kOfxImageComponentNone;
}

PixelComponentEnum mapPixelComponentStringToEnum(const std::string& name) {
    // Same order as the depth lookup: None first, then the three looped components, so
    // "OfxImageComponentRGB" yields ePixelComponentRGB and anything else Custom.
    if (name == kOfxImageComponentNone) {
        return ePixelComponentNone;
    }
    for (PixelComponentEnum c : {ePixelComponentRGBA, ePixelComponentRGB, ePixelComponentAlpha}) {
        if (name == mapPixelComponentEnumToString(c)) {
            return c;
        }
    }
    return ePixelComponentCustom;
}

FieldEnum mapFieldStringToEnum(const std::string& name) {
    if (name == kOfxImageFieldBoth) {
        return eFieldBoth;
    }
    if (name == kOfxImageFieldLower) {
        return eFieldLower;
    }
    if (name == kOfxImageFieldUpper) {
        return eFieldUpper;
    }
    if (name == kOfxImageFieldSingle) {
        return eFieldSingle;
    }
    if (name == kOfxImageFieldDoubled) {
        return eFieldDoubled;
    }
    // kOfxImageFieldNone and any unknown string both end here.
    return eFieldNone;
}

const char* mapRenderSafetyEnumToString(RenderSafetyEnum safety) {
    switch (safety) {
    case eRenderUnsafe:
        return kOfxImageEffectRenderUnsafe;
    case eRenderInstanceSafe:
        return kOfxImageEffectRenderInstanceSafe;
    case eRenderFullySafe:
        return kOfxImageEffectRenderFullySafe;
    }
    // Reached only by a value outside the three enumerators; the most restrictive setting is the
    // fallback.
    return kOfxImageEffectRenderUnsafe;
}

const char* mapStringTypeEnumToString(StringTypeEnum type) {
    switch (type) {
    case eStringTypeSingleLine:
        return kOfxParamStringIsSingleLine;
    case eStringTypeMultiLine:
        return kOfxParamStringIsMultiLine;
    case eStringTypeFilePath:
        return kOfxParamStringIsFilePath;
    case eStringTypeDirectoryPath:
        return kOfxParamStringIsDirectoryPath;
    case eStringTypeLabel:
        return kOfxParamStringIsLabel;
    case eStringTypeRichTextFormat:
        return kOfxParamStringIsRichTextFormat;
    }
    return kOfxParamStringIsSingleLine;
}

// Only user edits and time changes are told apart; any other reason string maps to
// eChangePluginEdit.
InstanceChangeReason mapChangeReasonStringToEnum(const std::string& name) {
    if (name == kOfxChangeUserEdited) {
        return eChangeUserEdit;
    }
    if (name == kOfxChangeTime) {
        return eChangeTime;
    }
    return eChangePluginEdit;
}

const char* mapMessageTypeEnumToString(MessageType type) {
    switch (type) {
    case eMessageFatal:
        return kOfxMessageFatal;
    case eMessageError:
        return kOfxMessageError;
    case eMessageWarning:
        return kOfxMessageWarning;
    case eMessageMessage:
        return kOfxMessageMessage;
    case eMessageLog:
        return kOfxMessageLog;
    case eMessageQuestion:
        return kOfxMessageQuestion;
    }
    // The fallback for an out-of-range value is a plain message rather than an error.
    return kOfxMessageMessage;
}

} // namespace OFX
