/*
 * Implements the effect-instance base. The constructor reads the instance's property set, context
 * and parameter set from the host. The virtual defaults report that nothing was done, and the
 * message calls go through the message suites when the host has them. Clips and parameters are
 * fetched from the host at most once per name under a mutex. They are cached in maps that own
 * them, so the returned pointers stay valid for the instance's lifetime.
 */
#include "ofx/support/ImageEffect.h"

#include "ofx/support/Exceptions.h"
#include "ofx/support/HostSuites.h"

namespace OFX {

// _props is built before _context reads from it because the members are declared in that order.
ImageEffect::ImageEffect(OfxImageEffectHandle effectHandle)
    : _handle(effectHandle), _props(Private::effectProperties(effectHandle)),
      _context(mapContextStringToEnum(_props.propGetString(kOfxImageEffectPropContext))) {
    throwSuiteStatusException(Private::imageEffectSuite().getParamSet(_handle, &_paramSet));
}

ImageEffect::~ImageEffect() = default;

bool ImageEffect::isIdentity(const IsIdentityArguments&, Clip*&, double&) {
    return false;
}

bool ImageEffect::getRegionOfDefinition(const RegionOfDefinitionArguments&, OfxRectD&) {
    return false;
}

void ImageEffect::changedParam(const InstanceChangedArgs&, const std::string&) {}

void ImageEffect::changedClip(const InstanceChangedArgs&, const std::string&) {}

bool ImageEffect::getTimeDomain(OfxRangeD&) {
    return false;
}

bool ImageEffect::abort() const {
    return Private::imageEffectSuite().abort(_handle) != 0;
}

// Without a message suite the call answers kOfxStatErrMissingHostFeature instead of throwing, so
// the caller can carry on.
OfxStatus ImageEffect::sendMessage(MessageType type, const std::string& id,
                                   const std::string& message) {
    const OfxMessageSuiteV1* suite = Private::suites().message;
    if (suite == nullptr) {
        return kOfxStatErrMissingHostFeature;
    }
    // The text goes as an argument, never as the format: a '%' in it stays a '%'.
    return suite->message(_handle, mapMessageTypeEnumToString(type), id.c_str(), "%s",
                          message.c_str());
}

OfxStatus ImageEffect::setPersistentMessage(MessageType type, const std::string& id,
                                            const std::string& message) {
    const OfxMessageSuiteV2* suite = Private::suites().messageV2;
    if (suite == nullptr) {
        return kOfxStatErrMissingHostFeature;
    }
    return suite->setPersistentMessage(_handle, mapMessageTypeEnumToString(type), id.c_str(), "%s",
                                       message.c_str());
}

OfxStatus ImageEffect::clearPersistentMessage() {
    const OfxMessageSuiteV2* suite = Private::suites().messageV2;
    return suite == nullptr ? kOfxStatErrMissingHostFeature
                            : suite->clearPersistentMessage(_handle);
}

Clip* ImageEffect::fetchClip(const std::string& name) {
    // The lock lets several threads fetch at once, and the same name always yields the same Clip
    // object.
    std::lock_guard lock(_fetchMutex);
    auto& slot = _clips[name];
    if (!slot) {
        OfxImageClipHandle clip = nullptr;
        OfxPropertySetHandle clipProps = nullptr;
        const OfxStatus status =
            Private::imageEffectSuite().clipGetHandle(_handle, name.c_str(), &clip, &clipProps);
        if (status != kOfxStatOK) {
            // The empty slot that operator[] made is removed, so a later call asks the host again.
            // kOfxStatReplyDefault would pass throwSuiteStatusException as success, so it becomes
            // kOfxStatFailed to make sure the failure throws.
            _clips.erase(name);
            throwSuiteStatusException(status == kOfxStatReplyDefault ? kOfxStatFailed : status);
        }
        slot = std::make_unique<Clip>(name, clip, clipProps);
    }
    return slot.get();
}

template <class T> T* ImageEffect::fetchParam(const std::string& name) {
    std::lock_guard lock(_fetchMutex);
    if (auto it = _params.find(name); it != _params.end()) {
        // A name cached as another parameter type is refused with kOfxStatErrValue rather than
        // cast to the wrong type.
        if (T* existing = dynamic_cast<T*>(it->second.get())) {
            return existing;
        }
        throw Exception::Suite(kOfxStatErrValue, "parameter " + name + " is of another kind");
    }
    OfxParamHandle param = nullptr;
    const OfxStatus status =
        Private::parameterSuite().paramGetHandle(_paramSet, name.c_str(), &param, nullptr);
    if (status != kOfxStatOK) {
        // Nothing is cached on failure, so a later fetch of this name tries the host again.
        throw Exception::Suite(status == kOfxStatReplyDefault ? kOfxStatFailed : status,
                               "parameter " + name);
    }
    // The object is stored only after its constructor returns, so a throwing constructor leaves
    // _params unchanged.
    auto created = std::make_unique<T>(name, param);
    T* result = created.get();
    _params[name] = std::move(created);
    return result;
}

IntParam* ImageEffect::fetchIntParam(const std::string& name) {
    return fetchParam<IntParam>(name);
}

BooleanParam* ImageEffect::fetchBooleanParam(const std::string& name) {
    return fetchParam<BooleanParam>(name);
}

ChoiceParam* ImageEffect::fetchChoiceParam(const std::string& name) {
    return fetchParam<ChoiceParam>(name);
}

StringParam* ImageEffect::fetchStringParam(const std::string& name) {
    return fetchParam<StringParam>(name);
}

PushButtonParam* ImageEffect::fetchPushButtonParam(const std::string& name) {
    return fetchParam<PushButtonParam>(name);
}

} // namespace OFX
