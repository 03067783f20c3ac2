/*
 * Setters for parameter descriptors, each writing one or two properties on the descriptor's
 * property set, with booleans stored as 1 or 0. Most writes use the property set's default failure
 * handling; those that pass false (short and long labels, hint, group open) let the host refuse
 * without an exception. appendOption and addChild append by writing at the index equal to the
 * property's current dimension, which extends the property by one element.
 */
#include "ofx/support/ParamDescriptors.h"

namespace OFX {

ParamDescriptor::ParamDescriptor(const std::string& paramName, OfxPropertySetHandle handle)
    : name(paramName), props(handle) {}

void ParamDescriptor::setLabel(const std::string& label) {
    props.propSetString(kOfxPropLabel, label);
}

void ParamDescriptor::setLabels(const std::string& label, const std::string& shortLabel,
                                const std::string& longLabel) {
    props.propSetString(kOfxPropLabel, label);
    // Short and long labels pass false, so a host without these properties keeps only the main
    // label and does not raise an exception.
    props.propSetString(kOfxPropShortLabel, shortLabel, 0, false);
    props.propSetString(kOfxPropLongLabel, longLabel, 0, false);
}

void ParamDescriptor::setHint(const std::string& hint) {
    props.propSetString(kOfxParamPropHint, hint, 0, false);
}

void ParamDescriptor::setIsSecret(bool secret) {
    props.propSetInt(kOfxParamPropSecret, secret ? 1 : 0);
}

void ParamDescriptor::setEnabled(bool enabled) {
    props.propSetInt(kOfxParamPropEnabled, enabled ? 1 : 0);
}

// The parent is recorded only by the group's name, so the group has to carry that same name in
// this describe.
void ParamDescriptor::setParent(const GroupParamDescriptor& group) {
    props.propSetString(kOfxParamPropParent, group.getName());
}

void ValueParamDescriptor::setAnimates(bool animates) {
    props.propSetInt(kOfxParamPropAnimates, animates ? 1 : 0);
}

void ValueParamDescriptor::setEvaluateOnChange(bool evaluate) {
    props.propSetInt(kOfxParamPropEvaluateOnChange, evaluate ? 1 : 0);
}

void ValueParamDescriptor::setIsPersistant(bool persistant) {
    props.propSetInt(kOfxParamPropPersistant, persistant ? 1 : 0);
}

void IntParamDescriptor::setDefault(int value) {
    props.propSetInt(kOfxParamPropDefault, value);
}

// Each bound is its own property, and the two are not compared here.
void IntParamDescriptor::setRange(int min, int max) {
    props.propSetInt(kOfxParamPropMin, min);
    props.propSetInt(kOfxParamPropMax, max);
}

void IntParamDescriptor::setDisplayRange(int min, int max) {
    props.propSetInt(kOfxParamPropDisplayMin, min);
    props.propSetInt(kOfxParamPropDisplayMax, max);
}

void BooleanParamDescriptor::setDefault(bool value) {
    props.propSetInt(kOfxParamPropDefault, value ? 1 : 0);
}

void ChoiceParamDescriptor::setDefault(int index) {
    props.propSetInt(kOfxParamPropDefault, index);
}

// The new option's index is the current option count. With options "A" and "B" present,
// getNOptions answers 2 and the text goes to index 2.
void ChoiceParamDescriptor::appendOption(const std::string& text) {
    props.propSetString(kOfxParamPropChoiceOption, text, getNOptions());
}

int ChoiceParamDescriptor::getNOptions() const {
    return props.propGetDimension(kOfxParamPropChoiceOption);
}

void StringParamDescriptor::setDefault(const std::string& value) {
    props.propSetString(kOfxParamPropDefault, value);
}

void StringParamDescriptor::setStringType(StringTypeEnum type) {
    // mapStringTypeEnumToString turns the enum into the mode string that the property holds.
    props.propSetString(kOfxParamPropStringMode, mapStringTypeEnumToString(type));
}

void StringParamDescriptor::setFilePathExists(bool exists) {
    props.propSetInt(kOfxParamPropStringFilePathExists, exists ? 1 : 0);
}

void GroupParamDescriptor::setOpen(bool open) {
    props.propSetInt(kOfxParamPropGroupOpen, open ? 1 : 0, 0, false);
}

void PageParamDescriptor::addChild(const ParamDescriptor& param) {
    // This uses the same append-at-dimension step as appendOption: the child's name goes at index
    // count, so the page lists its children in the order of the addChild calls.
    const int count = props.propGetDimension(kOfxParamPropPageChild);
    props.propSetString(kOfxParamPropPageChild, param.getName(), count);
}

} // namespace OFX
