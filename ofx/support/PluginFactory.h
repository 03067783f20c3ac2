#pragma once

#include "ofx/support/Enums.h"
#include "ofx/support/ImageEffect.h"
#include "ofx/support/ImageEffectDescriptor.h"
#include "ofxImageEffect.h"

#include <string>
#include <vector>

namespace OFX {

// One effect of the bundle: describes it and creates its instances.
class PluginFactory {
public:
    virtual void load() {}
    virtual void unload() {}
    virtual void describe(ImageEffectDescriptor& desc) = 0;
    virtual void describeInContext(ImageEffectDescriptor& desc, ContextEnum context) = 0;
    // A new instance for the host's handle; the support library owns and deletes it.
    virtual ImageEffect* createInstance(OfxImageEffectHandle handle, ContextEnum context) = 0;
    virtual const std::string& getID() const = 0;
    // Identifier plus major and minor version: tells effects and versions apart.
    virtual const std::string& getUID() const = 0;
    virtual unsigned int getMajorVersion() const = 0;
    virtual unsigned int getMinorVersion() const = 0;
    virtual OfxPluginEntryPoint* getMainEntry() const = 0;
    virtual ~PluginFactory() = default;
};

using PluginFactoryArray = std::vector<PluginFactory*>;

namespace Private {
// Runs an action for the factory with the given UID; every exception becomes a status.
OfxStatus mainEntryStr(const char* action, const void* handle, OfxPropertySetHandle inArgs,
                       OfxPropertySetHandle outArgs, const char* factoryUID);
} // namespace Private

// Gives each factory class its own OFX main entry function and its UID. FACTORY is the class
// that derives from it, so each derived class gets a distinct static entry point.
template <class FACTORY> class FactoryMainEntryHelper {
protected:
    FactoryMainEntryHelper(const std::string& id, unsigned int major, unsigned int minor)
        : helperID(id), helperMajor(major), helperMinor(minor) {
        uidStorage() = id + std::to_string(major) + std::to_string(minor);
    }

    const std::string& getHelperID() const { return helperID; }
    const std::string& getHelperUID() const { return uidStorage(); }
    unsigned int getHelperMajorVersion() const { return helperMajor; }
    unsigned int getHelperMinorVersion() const { return helperMinor; }

    static OfxStatus mainEntry(const char* action, const void* handle, OfxPropertySetHandle inArgs,
                               OfxPropertySetHandle outArgs) {
        return Private::mainEntryStr(action, handle, inArgs, outArgs, uidStorage().c_str());
    }

private:
    static std::string& uidStorage() {
        static std::string uid;
        return uid;
    }

    std::string helperID;
    unsigned int helperMajor;
    unsigned int helperMinor;
};

// Supplied by the plug-in: appends its factories, once, when the host first asks for them.
namespace Plugin {
void getPluginIDs(PluginFactoryArray& ids);
}

} // namespace OFX
