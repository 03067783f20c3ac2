/*
 * Typed access to a host property set: each get and set passes the set's handle, the property name
 * and the element index to the property suite. check() decides what a failed status means. With
 * throwOnFailure it raises through throwPropertyStatus; otherwise the failure is ignored and
 * getters answer 0, 0.0, an empty string or null. throwPropertyStatus gives an unknown property
 * and an illegal value their own exception types and wraps any other status together with the
 * property's name.
 */
#include "ofx/support/PropertySet.h"

#include "ofx/support/Exceptions.h"
#include "ofx/support/HostSuites.h"

namespace OFX {

namespace {

// True when the call succeeded; else throws or, without throwOnFailure, answers false.
bool check(OfxStatus status, const char* name, bool throwOnFailure) {
    if (status == kOfxStatOK) {
        return true;
    }
    if (throwOnFailure) {
        throwPropertyStatus(status, name);
    }
    return false;
}

} // namespace

void throwPropertyStatus(OfxStatus status, const char* name) {
    switch (status) {
    // OK returns without throwing, so a caller may pass any status through this function.
    case kOfxStatOK:
        return;
    case kOfxStatErrUnknown:
        throw Exception::PropertyUnknownToHost(name);
    case kOfxStatErrValue:
        throw Exception::PropertyValueIllegalToHost(name);
    default:
        // Any other status keeps its code, with a message made of "property " followed by the
        // name.
        throw Exception::Suite(status, std::string("property ") + name);
    }
}

void PropertySet::propSetInt(const char* name, int value, int index, bool throwOnFailure) {
    check(Private::propertySuite().propSetInt(props, name, index, value), name, throwOnFailure);
}

void PropertySet::propSetDouble(const char* name, double value, int index, bool throwOnFailure) {
    check(Private::propertySuite().propSetDouble(props, name, index, value), name, throwOnFailure);
}

void PropertySet::propSetString(const char* name, const std::string& value, int index,
                                bool throwOnFailure) {
    check(Private::propertySuite().propSetString(props, name, index, value.c_str()), name,
          throwOnFailure);
}

void PropertySet::propSetPointer(const char* name, void* value, int index, bool throwOnFailure) {
    check(Private::propertySuite().propSetPointer(props, name, index, value), name, throwOnFailure);
}

int PropertySet::propGetInt(const char* name, int index, bool throwOnFailure) const {
    int value = 0;
    return check(Private::propertySuite().propGetInt(props, name, index, &value), name,
                 throwOnFailure)
               ? value
               : 0;
}

double PropertySet::propGetDouble(const char* name, int index, bool throwOnFailure) const {
    double value = 0.0;
    return check(Private::propertySuite().propGetDouble(props, name, index, &value), name,
                 throwOnFailure)
               ? value
               : 0.0;
}

std::string PropertySet::propGetString(const char* name, int index, bool throwOnFailure) const {
    char* value = nullptr;
    // A call that succeeded but left the pointer null also reads as an empty string.
    if (!check(Private::propertySuite().propGetString(props, name, index, &value), name,
               throwOnFailure) ||
        value == nullptr) {
        return {};
    }
    // The host's char pointer is copied into the returned std::string.
    return value;
}

void* PropertySet::propGetPointer(const char* name, int index, bool throwOnFailure) const {
    void* value = nullptr;
    return check(Private::propertySuite().propGetPointer(props, name, index, &value), name,
                 throwOnFailure)
               ? value
               : nullptr;
}

int PropertySet::propGetDimension(const char* name, bool throwOnFailure) const {
    // A refused dimension query without throwing answers 0, the same answer as an empty property.
    // appendOption and addChild rely on that count as the next index.
    int count = 0;
    return check(Private::propertySuite().propGetDimension(props, name, &count), name,
                 throwOnFailure)
               ? count
               : 0;
}

} // namespace OFX
