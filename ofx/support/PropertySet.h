#pragma once

#include "ofxCore.h"

#include <string>

namespace OFX {

// A handle on a host property set. Each call goes through the host's property suite. With
// throwOnFailure (the default) a failure throws the matching status exception; without, a
// setter ignores it and a getter returns 0, an empty text or nullptr, so a property that a host
// lacks is never an error where the caller says so.
class PropertySet {
public:
    explicit PropertySet(OfxPropertySetHandle handle = nullptr) : props(handle) {}

    OfxPropertySetHandle propSetHandle() const { return props; }

    void propSetInt(const char* name, int value, int index = 0, bool throwOnFailure = true);
    void propSetDouble(const char* name, double value, int index = 0, bool throwOnFailure = true);
    void propSetString(const char* name, const std::string& value, int index = 0,
                       bool throwOnFailure = true);
    void propSetPointer(const char* name, void* value, int index = 0, bool throwOnFailure = true);

    int propGetInt(const char* name, int index = 0, bool throwOnFailure = true) const;
    double propGetDouble(const char* name, int index = 0, bool throwOnFailure = true) const;
    std::string propGetString(const char* name, int index = 0, bool throwOnFailure = true) const;
    void* propGetPointer(const char* name, int index = 0, bool throwOnFailure = true) const;
    int propGetDimension(const char* name, bool throwOnFailure = true) const;

private:
    OfxPropertySetHandle props;
};

// Throws the exception for a failed property-suite status, naming the property.
void throwPropertyStatus(OfxStatus status, const char* name);

} // namespace OFX
