/*
 * Instance parameters read and write their values through the host's parameter suite, and every
 * call's status goes to throwSuiteStatusException. A Param fetches its property set once, in its
 * constructor, and the enabled and secret flags go through that set. Integer, choice and boolean
 * values share the int helpers here, and a boolean is true for any nonzero int. Strings are copied
 * out of the host's char pointer into a std::string.
 */
#include "ofx/support/Params.h"

#include "ofx/support/Exceptions.h"
#include "ofx/support/HostSuites.h"

namespace OFX {

namespace {

// Called from the constructor's initializer list, so the property set is in place before any flag
// accessor can run.
OfxPropertySetHandle propertiesOf(OfxParamHandle handle) {
    OfxPropertySetHandle props = nullptr;
    throwSuiteStatusException(Private::parameterSuite().paramGetPropertySet(handle, &props));
    return props;
}

// Asks for the value at a given time, while intNow asks for the current value. Both start value at
// 0 and hand the status to throwSuiteStatusException before returning.
int intAt(OfxParamHandle handle, double time) {
    int value = 0;
    throwSuiteStatusException(Private::parameterSuite().paramGetValueAtTime(handle, time, &value));
    return value;
}

int intNow(OfxParamHandle handle) {
    int value = 0;
    throwSuiteStatusException(Private::parameterSuite().paramGetValue(handle, &value));
    return value;
}

} // namespace

Param::Param(const std::string& paramName, OfxParamHandle paramHandle)
    : name(paramName), handle(paramHandle), props(propertiesOf(paramHandle)) {}

void Param::setEnabled(bool enabled) {
    props.propSetInt(kOfxParamPropEnabled, enabled ? 1 : 0);
}

void Param::setIsSecret(bool secret) {
    props.propSetInt(kOfxParamPropSecret, secret ? 1 : 0);
}

bool Param::getIsEnabled() const {
    return props.propGetInt(kOfxParamPropEnabled) != 0;
}

bool Param::getIsSecret() const {
    return props.propGetInt(kOfxParamPropSecret) != 0;
}

// The reference and returning overloads make the same host call and differ only in how the int
// comes back.
void IntValuedParam::getValue(int& value) const {
    value = intNow(handle);
}

int IntValuedParam::getValue() const {
    return intNow(handle);
}

void IntValuedParam::getValueAtTime(double time, int& value) const {
    value = intAt(handle, time);
}

int IntValuedParam::getValueAtTime(double time) const {
    return intAt(handle, time);
}

void IntValuedParam::setValue(int value) {
    throwSuiteStatusException(Private::parameterSuite().paramSetValue(handle, value));
}

void BooleanParam::getValue(bool& value) const {
    value = intNow(handle) != 0;
}

// Any nonzero answer reads as true, so a host value of 2 gives true.
bool BooleanParam::getValue() const {
    return intNow(handle) != 0;
}

void BooleanParam::getValueAtTime(double time, bool& value) const {
    value = intAt(handle, time) != 0;
}

bool BooleanParam::getValueAtTime(double time) const {
    return intAt(handle, time) != 0;
}

void BooleanParam::setValue(bool value) {
    // Booleans travel as int 1 or 0, the form the host reads for a boolean parameter.
    throwSuiteStatusException(Private::parameterSuite().paramSetValue(handle, value ? 1 : 0));
}

int ChoiceParam::getNOptions() const {
    // The option count is the dimension of the choice-option property.
    return props.propGetDimension(kOfxParamPropChoiceOption);
}

void StringParam::getValue(std::string& value) const {
    // Forwards to the value-returning form so that both overloads share one host call.
    value = getValue();
}

std::string StringParam::getValue() const {
    char* text = nullptr;
    throwSuiteStatusException(Private::parameterSuite().paramGetValue(handle, &text));
    // The host's string is copied before returning, and a null pointer gives an empty string
    // instead of a crash.
    return text != nullptr ? std::string(text) : std::string();
}

void StringParam::getValueAtTime(double time, std::string& value) const {
    value = getValueAtTime(time);
}

std::string StringParam::getValueAtTime(double time) const {
    char* text = nullptr;
    throwSuiteStatusException(Private::parameterSuite().paramGetValueAtTime(handle, time, &text));
    return text != nullptr ? std::string(text) : std::string();
}

void StringParam::setValue(const std::string& value) {
    // value.c_str() is passed, and value stays alive for the whole call.
    throwSuiteStatusException(Private::parameterSuite().paramSetValue(handle, value.c_str()));
}

} // namespace OFX
