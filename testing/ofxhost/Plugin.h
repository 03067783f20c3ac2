#pragma once

#include "ofxCore.h"
#include "testing/ofxhost/Param.h"

#include <map>
#include <memory>
#include <string>

namespace zv::ofxhost {

class Effect;
class Host;
class Instance;
class PropertySet;

// Saved parameter values to open an instance with, by script name.
using ParamValues = std::map<std::string, ParamValue>;

// One plug-in of a bundle. The load action is sent before the first other action, the unload
// action when the bundle goes.
class Plugin {
public:
    Plugin(Host& host, OfxPlugin* plugin);
    ~Plugin();
    Plugin(const Plugin&) = delete;
    Plugin& operator=(const Plugin&) = delete;

    std::string identifier() const;
    std::string api() const;
    int apiVersion() const;
    unsigned versionMajor() const;
    unsigned versionMinor() const;

    // Sends the describe action once; its status (kOfxStatOK when described before).
    OfxStatus describe();
    // The effect descriptor after describe (nullptr before or when it failed).
    const Effect* descriptor() const { return described.get(); }

    // Sends the describe-in-context action for the context (kOfxImageEffectContextFilter, ...)
    // once, describing first when needed.
    OfxStatus describeInContext(const std::string& context);
    const Effect* contextDescriptor(const std::string& context) const;

    // Creates an instance in the context: parameters start at their defaults, then take the
    // saved values, then the create-instance action runs. nullptr and a message in error when
    // a step fails (an unknown saved name, a failed action).
    std::unique_ptr<Instance> createInstance(const std::string& context,
                                             const ParamValues& savedValues, std::string& error);

    // Sends an action to the plug-in's main entry.
    OfxStatus callAction(const char* action, const void* handle, PropertySet* inArgs,
                         PropertySet* outArgs);

    // Sends the unload action when load was sent; done by the bundle.
    void unload();

private:
    OfxStatus ensureLoaded();

    Host& host;
    OfxPlugin* ofxPlugin;
    bool loaded = false;
    std::unique_ptr<Effect> described;
    std::map<std::string, std::unique_ptr<Effect>> contexts;
};

} // namespace zv::ofxhost
