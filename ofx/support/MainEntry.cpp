// The two exported entry points and the action dispatcher. Every action runs inside one
// try-block: whatever is thrown below becomes a status here, so no exception reaches the host.

#include "ofx/support/Exceptions.h"
#include "ofx/support/HostExtensions.h"
#include "ofx/support/HostSuites.h"
#include "ofx/support/PluginFactory.h"

#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

namespace OFX::Private {

namespace {

// Two arrays built together: plugins[i] is the host-facing record for factories[i]. OfxGetPlugin
// hands out pointers into plugins, and this file changes the two arrays only inside registry()'s
// one-time build.
struct Registry {
    PluginFactoryArray factories;
    std::vector<OfxPlugin> plugins;
};

// Given to the host as the setHost of every plugin record, so all effects of the bundle share the
// one host pointer in suites(). The last unload keeps this pointer when it clears the fetched
// suites.
void setHost(OfxHost* host) {
    suites().host = host;
}

// Built once, on the host's first question, whichever thread asks.
Registry& registry() {
    static Registry reg;
    static std::once_flag once;
    // call_once makes concurrent first callers wait for a single build. Each record points at its
    // factory's ID string through c_str(), so that string has to outlive the record.
    std::call_once(once, [] {
        Plugin::getPluginIDs(reg.factories);
        reg.plugins.reserve(reg.factories.size());
        for (PluginFactory* factory : reg.factories) {
            reg.plugins.push_back(
                OfxPlugin{kOfxImageEffectPluginApi, kOfxImageEffectPluginApiVersion,
                          factory->getID().c_str(), factory->getMajorVersion(),
                          factory->getMinorVersion(), &setHost, factory->getMainEntry()});
        }
    });
    return reg;
}

// Linear search by UID, the ID with the major and minor version appended, so two versions of one
// effect resolve to different factories. The first match wins, and an unknown UID yields null,
// which mainEntryStr answers with kOfxStatErrUnknown.
PluginFactory* factoryFor(const char* uid) {
    for (PluginFactory* factory : registry().factories) {
        if (factory->getUID() == uid) {
            return factory;
        }
    }
    return nullptr;
}

int loadCount = 0; // load and unload arrive on the host's main thread

// Render scale is a two-element property, with x at index 0 and y at index 1.
OfxPointD readScale(const PropertySet& args) {
    return OfxPointD{args.propGetDouble(kOfxImageEffectPropRenderScale, 0),
                     args.propGetDouble(kOfxImageEffectPropRenderScale, 1)};
}

// The elements come in the order x1, y1, x2, y2, so a 1920x1080 full-frame window reads as {0, 0,
// 1920, 1080}.
OfxRectI readWindow(const PropertySet& args) {
    return OfxRectI{args.propGetInt(kOfxImageEffectPropRenderWindow, 0),
                    args.propGetInt(kOfxImageEffectPropRenderWindow, 1),
                    args.propGetInt(kOfxImageEffectPropRenderWindow, 2),
                    args.propGetInt(kOfxImageEffectPropRenderWindow, 3)};
}

// The pointer is whatever createInstance stored in the handle's instance-data property. If it is
// null (never created, or already destroyed), this throws a bad-handle status, which
// mainEntryStr's catch turns into a return value.
ImageEffect* instanceOf(OfxImageEffectHandle handle) {
    auto* instance = static_cast<ImageEffect*>(
        PropertySet(effectProperties(handle)).propGetPointer(kOfxPropInstanceData));
    if (instance == nullptr) {
        throw Exception::Suite(kOfxStatErrBadHandle, "no instance behind the handle");
    }
    return instance;
}

OfxStatus describe(PluginFactory& factory, OfxImageEffectHandle handle) {
    ImageEffectDescriptor desc(handle);
    factory.describe(desc);
    return kOfxStatOK;
}

OfxStatus describeInContext(PluginFactory& factory, OfxImageEffectHandle handle,
                            const PropertySet& inArgs) {
    // The host names the context as a string, and it is mapped to the enum before the factory sees
    // the descriptor.
    const ContextEnum context =
        mapContextStringToEnum(inArgs.propGetString(kOfxImageEffectPropContext));
    ImageEffectDescriptor desc(handle);
    factory.describeInContext(desc, context);
    return kOfxStatOK;
}

OfxStatus createInstance(PluginFactory& factory, OfxImageEffectHandle handle) {
    PropertySet props(effectProperties(handle));
    const ContextEnum context =
        mapContextStringToEnum(props.propGetString(kOfxImageEffectPropContext));
    // The unique_ptr owns the new instance until its pointer is stored on the handle, so an
    // exception from propSetPointer deletes the instance instead of leaking it.
    std::unique_ptr<ImageEffect> instance(factory.createInstance(handle, context));
    props.propSetPointer(kOfxPropInstanceData, instance.get());
    // From here on, the handle's instance-data property is the only owner, until destroyInstance
    // deletes the instance.
    instance.release();
    return kOfxStatOK;
}

OfxStatus destroyInstance(OfxImageEffectHandle handle) {
    ImageEffect* instance = instanceOf(handle);
    // The pointer is cleared before delete, so a later action on this handle fails in instanceOf
    // rather than reaching freed memory. The clear passes false, so a host refusal does not stop
    // the delete.
    instance->getPropertySet().propSetPointer(kOfxPropInstanceData, nullptr, 0, false);
    delete instance;
    return kOfxStatOK;
}

OfxStatus render(ImageEffect& effect, const PropertySet& in) {
    RenderArguments args;
    args.time = in.propGetDouble(kOfxPropTime);
    args.renderScale = readScale(in);
    args.renderWindow = readWindow(in);
    // The optional render properties are read with throwOnFailure false, so a host that lacks one
    // gets 0. With no eye property the view is 0, and with no status flags those flags are false.
    args.fieldToRender =
        mapFieldStringToEnum(in.propGetString(kOfxImageEffectPropFieldToRender, 0, false));
    args.renderView = in.propGetInt(kOfxImageEffectPropEyeToRender, 0, false);
    args.sequentialRenderStatus =
        in.propGetInt(kOfxImageEffectPropSequentialRenderStatus, 0, false) != 0;
    args.interactiveRenderStatus =
        in.propGetInt(kOfxImageEffectPropInteractiveRenderStatus, 0, false) != 0;
    args.renderQualityDraft = in.propGetInt(kOfxImageEffectPropRenderQualityDraft, 0, false) != 0;
    effect.render(args);
    return kOfxStatOK;
}

OfxStatus isIdentity(ImageEffect& effect, const PropertySet& in, PropertySet& out) {
    IsIdentityArguments args;
    args.time = in.propGetDouble(kOfxPropTime);
    args.renderScale = readScale(in);
    args.renderWindow = readWindow(in);
    args.fieldToRender =
        mapFieldStringToEnum(in.propGetString(kOfxImageEffectPropFieldToRender, 0, false));
    Clip* clip = nullptr;
    // time starts at the requested frame, so an effect that only names a clip passes that same
    // frame through.
    double time = args.time;
    // Not identity, or identity without a clip, leaves the answer to the host's default behaviour.
    if (!effect.isIdentity(args, clip, time) || clip == nullptr) {
        return kOfxStatReplyDefault;
    }
    out.propSetString(kOfxPropName, clip->getName());
    out.propSetDouble(kOfxPropTime, time);
    return kOfxStatOK;
}

OfxStatus regionOfDefinition(ImageEffect& effect, const PropertySet& in, PropertySet& out) {
    RegionOfDefinitionArguments args;
    args.time = in.propGetDouble(kOfxPropTime);
    args.renderScale = readScale(in);
    OfxRectD rod{0, 0, 0, 0};
    if (!effect.getRegionOfDefinition(args, rod)) {
        return kOfxStatReplyDefault;
    }
    // Written in x1, y1, x2, y2 order at indices 0 to 3. rod is read only after
    // getRegionOfDefinition returned true.
    out.propSetDouble(kOfxImageEffectPropRegionOfDefinition, rod.x1, 0);
    out.propSetDouble(kOfxImageEffectPropRegionOfDefinition, rod.y1, 1);
    out.propSetDouble(kOfxImageEffectPropRegionOfDefinition, rod.x2, 2);
    out.propSetDouble(kOfxImageEffectPropRegionOfDefinition, rod.y2, 3);
    return kOfxStatOK;
}

OfxStatus instanceChanged(ImageEffect& effect, const PropertySet& in) {
    InstanceChangedArgs args;
    args.reason = mapChangeReasonStringToEnum(in.propGetString(kOfxPropChangeReason));
    args.time = in.propGetDouble(kOfxPropTime);
    args.renderScale = readScale(in);
    const std::string type = in.propGetString(kOfxPropType);
    const std::string name = in.propGetString(kOfxPropName);
    // Only parameter and clip changes reach the effect; any other type is accepted with OK and
    // dropped.
    if (type == kOfxTypeParameter) {
        effect.changedParam(args, name);
    } else if (type == kOfxTypeClip) {
        effect.changedClip(args, name);
    }
    return kOfxStatOK;
}

OfxStatus timeDomain(ImageEffect& effect, PropertySet& out) {
    OfxRangeD range{0, 0};
    if (!effect.getTimeDomain(range)) {
        return kOfxStatReplyDefault;
    }
    // min goes to index 0 and max to index 1, and this happens only when the effect supplied a
    // range.
    out.propSetDouble(kOfxImageEffectPropFrameRange, range.min, 0);
    out.propSetDouble(kOfxImageEffectPropFrameRange, range.max, 1);
    return kOfxStatOK;
}

OfxStatus instanceAction(const std::string& action, OfxImageEffectHandle handle,
                         const PropertySet& in, PropertySet& out) {
    // The instance is resolved before the action name is examined. Every action below, and any
    // unrecognised one, therefore fails with a bad-handle status when the handle has no instance.
    ImageEffect& effect = *instanceOf(handle);
    if (action == kOfxImageEffectActionRender) {
        return render(effect, in);
    }
    if (action == kOfxImageEffectActionIsIdentity) {
        return isIdentity(effect, in, out);
    }
    if (action == kOfxImageEffectActionGetRegionOfDefinition) {
        return regionOfDefinition(effect, in, out);
    }
    if (action == kOfxActionInstanceChanged) {
        return instanceChanged(effect, in);
    }
    if (action == kOfxActionBeginInstanceChanged) {
        effect.beginChanged(mapChangeReasonStringToEnum(in.propGetString(kOfxPropChangeReason)));
        return kOfxStatOK;
    }
    if (action == kOfxActionEndInstanceChanged) {
        effect.endChanged(mapChangeReasonStringToEnum(in.propGetString(kOfxPropChangeReason)));
        return kOfxStatOK;
    }
    if (action == kOfxImageEffectActionBeginSequenceRender) {
        BeginSequenceRenderArguments args;
        // Frame range, step and the interactive flag are read as optional, so missing ones read as
        // 0.
        args.frameRange = {in.propGetDouble(kOfxImageEffectPropFrameRange, 0, false),
                           in.propGetDouble(kOfxImageEffectPropFrameRange, 1, false)};
        args.frameStep = in.propGetDouble(kOfxImageEffectPropFrameStep, 0, false);
        args.isInteractive = in.propGetInt(kOfxPropIsInteractive, 0, false) != 0;
        args.renderScale = readScale(in);
        effect.beginSequenceRender(args);
        return kOfxStatOK;
    }
    if (action == kOfxImageEffectActionEndSequenceRender) {
        EndSequenceRenderArguments args;
        args.isInteractive = in.propGetInt(kOfxPropIsInteractive, 0, false) != 0;
        args.renderScale = readScale(in);
        effect.endSequenceRender(args);
        return kOfxStatOK;
    }
    if (action == kOfxActionPurgeCaches) {
        effect.purgeCaches();
        return kOfxStatOK;
    }
    if (action == kOfxActionSyncPrivateData) {
        effect.syncPrivateData();
        return kOfxStatOK;
    }
    if (action == kOfxActionBeginInstanceEdit) {
        effect.beginEdit();
        return kOfxStatOK;
    }
    if (action == kOfxActionEndInstanceEdit) {
        effect.endEdit();
        return kOfxStatOK;
    }
    if (action == kOfxImageEffectActionGetTimeDomain) {
        return timeDomain(effect, out);
    }
    // Unrecognised instance actions get ReplyDefault, leaving the behaviour to the host.
    return kOfxStatReplyDefault;
}

} // namespace

OfxStatus mainEntryStr(const char* action, const void* handle, OfxPropertySetHandle inArgs,
                       OfxPropertySetHandle outArgs, const char* factoryUID) {
    try {
        // Load and unload are handled before the suite check below, because load is where
        // fetchSuites runs.
        PluginFactory* factory = factoryFor(factoryUID);
        if (factory == nullptr || action == nullptr) {
            return kOfxStatErrUnknown;
        }
        const std::string name(action);
        if (name == kOfxActionLoad) {
            // The suites are fetched before factory->load, so they are in place when the factory's
            // load runs.
            fetchSuites();
            ++loadCount;
            factory->load();
            return kOfxStatOK;
        }
        if (name == kOfxActionUnload) {
            factory->unload();
            // The guard keeps an unmatched unload from driving the count below zero. When the last
            // load is undone, the fetched suites are reset to a default HostSuites, and the host
            // pointer stored by setHost is kept.
            if (loadCount > 0 && --loadCount == 0) {
                OfxHost* host = suites().host;
                suites() = HostSuites{};
                suites().host = host;
            }
            return kOfxStatOK;
        }
        // Every action past this point needs the image-effect suite, which is null before load and
        // after the last unload.
        if (suites().imageEffect == nullptr) {
            return kOfxStatErrMissingHostFeature; // an action before load
        }
        // The host passes the handle as const void*, and image-effect actions treat it as an
        // OfxImageEffectHandle. A null handle is refused before any property access.
        auto effect = static_cast<OfxImageEffectHandle>(const_cast<void*>(handle));
        if (effect == nullptr) {
            return kOfxStatErrBadHandle;
        }
        // Describe, describe-in-context and create run before an instance exists, and destroy
        // removes one, so these four are dispatched here. Every other action goes to
        // instanceAction, which needs the instance.
        if (name == kOfxActionDescribe) {
            return describe(*factory, effect);
        }
        if (name == kOfxImageEffectActionDescribeInContext) {
            return describeInContext(*factory, effect, PropertySet(inArgs));
        }
        if (name == kOfxActionCreateInstance) {
            return createInstance(*factory, effect);
        }
        if (name == kOfxActionDestroyInstance) {
            return destroyInstance(effect);
        }
        PropertySet out(outArgs);
        return instanceAction(name, effect, PropertySet(inArgs), out);
    } catch (...) {
        return statusForCurrentException();
    }
}

} // namespace OFX::Private

OfxExport int OfxGetNumberOfPlugins(void) {
    try {
        // Building the registry can throw from the plug-in's getPluginIDs or from a factory; the
        // host then sees zero plug-ins.
        return static_cast<int>(OFX::Private::registry().plugins.size());
    } catch (...) {
        return 0;
    }
}

OfxExport OfxPlugin* OfxGetPlugin(int nth) {
    try {
        auto& plugins = OFX::Private::registry().plugins;
        // A negative or out-of-range index gives null. Any pointer returned stays valid, because
        // plugins lives in a function-level static and is not resized after the build.
        if (nth < 0 || static_cast<std::size_t>(nth) >= plugins.size()) {
            return nullptr;
        }
        return &plugins[static_cast<std::size_t>(nth)];
    } catch (...) {
        return nullptr;
    }
}
