/*
 * Holds a clip's name and the describe-time property set that its setters write.
 */
#pragma once

#include "ofx/support/Enums.h"
#include "ofx/support/PropertySet.h"

#include <string>

namespace OFX {

// A clip as describe-in-context defines it.
class ClipDescriptor {
public:
    ClipDescriptor(const std::string& name, OfxPropertySetHandle props);

    const std::string& getName() const { return name; }
    PropertySet& getPropertySet() { return props; }

    // Each call appends another component rather than replacing the list.
    void addSupportedComponent(PixelComponentEnum components);
    void setSupportsTiles(bool supports);
    void setTemporalClipAccess(bool temporal);
    void setIsMask(bool mask);
    void setOptional(bool optional);

private:
    std::string name;
    PropertySet props;
};

} // namespace OFX
