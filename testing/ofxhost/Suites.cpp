// The suites the host answers. Every handle a plug-in holds points to a host object: property
// sets to PropertySet, effects and parameter sets to Effect, parameters to Param, clips to Clip.

#include "ofxImageEffect.h"
#include "testing/ofxhost/Effect.h"
#include "testing/ofxhost/Host.h"
#include "testing/ofxhost/HostInternal.h"

#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <mutex>
#include <thread>

namespace zv::ofxhost {

// Each thread has its own slot, starting as nullptr, so a render set on one thread is not seen by
// threads started in multiThread. The reference return lets the caller set and clear it.
RenderContext*& currentRender() {
    thread_local RenderContext* context = nullptr;
    return context;
}

// stride adds the padding to the tight row length. With negative row bytes, data starts at the
// last row of the buffer and each row steps back by stride. Example: 3 rows with stride 40 put
// data at offset 80, row 1 at 40 and row 2, the top one, at 0.
LaidOutImage::LaidOutImage(const FloatImage& image, int padding, bool negativeRowBytes) {
    const int stride = static_cast<int>(image.rowBytes()) + padding;
    const int rows = image.height();
    // Padding reads as NaN, so a plug-in that takes it for pixels is seen.
    bytes.assign(static_cast<std::size_t>(stride) * static_cast<std::size_t>(rows), '\xff');
    rowBytes = negativeRowBytes ? -stride : stride;
    // The rows > 0 test keeps an empty image from offsetting data by -stride.
    data = bytes.data() +
           (negativeRowBytes && rows > 0 ? static_cast<std::ptrdiff_t>(rows - 1) * stride : 0);
    // Only image.rowBytes() bytes are copied per row, so the padding after each row keeps its 0xff
    // fill.
    for (int row = 0; row < rows; ++row) {
        std::memcpy(data + static_cast<std::ptrdiff_t>(row) * rowBytes,
                    image.pixel(image.bounds.x1, image.bounds.y1 + row), image.rowBytes());
    }
}

// Reads rows through the same signed rowBytes, which undoes the layout. image must have the height
// and row length of the image it was laid out from.
void LaidOutImage::copyTo(FloatImage& image) const {
    for (int row = 0; row < image.height(); ++row) {
        std::memcpy(image.pixel(image.bounds.x1, image.bounds.y1 + row),
                    data + static_cast<std::ptrdiff_t>(row) * rowBytes, image.rowBytes());
    }
}

// Per-thread name of the action being run, nullptr outside one; paramWriteRefused reads it.
const char*& currentAction() {
    thread_local const char* action = nullptr;
    return action;
}

namespace {

// Effects and parameter sets share one address, so both handle kinds come through here. const is
// dropped because suite handles are opaque.
Effect* effectOf(const void* handle) {
    return const_cast<Effect*>(static_cast<const Effect*>(handle));
}

// ---- property suite ---------------------------------------------------------------------------

template <typename T>
OfxStatus propSet(OfxPropertySetHandle h, const char* name, int index, T value,
                  PropertySet::Type type) {
    // value is the by-value argument, so suiteSet reads through a pointer to T. For strings T is
    // const char*, so suiteSet sees a const char* const*, which matches its cast.
    return h == nullptr ? kOfxStatErrBadHandle : fromHandle(h)->suiteSet(name, type, index, &value);
}

template <typename T>
OfxStatus propSetN(OfxPropertySetHandle h, const char* name, int count, const T* values,
                   PropertySet::Type type) {
    // A null array is accepted when count is 0 or negative; that sets nothing and returns
    // kOfxStatOK.
    if (h == nullptr || (values == nullptr && count > 0)) {
        return kOfxStatErrBadHandle;
    }
    // Values go in one index at a time, so a failure at index i leaves the indices below i already
    // written. Entries past count keep their values; the property never shrinks here.
    for (int i = 0; i < count; ++i) {
        if (OfxStatus s = fromHandle(h)->suiteSet(name, type, i, &values[i]); s != kOfxStatOK) {
            return s;
        }
    }
    return kOfxStatOK;
}

template <typename T>
OfxStatus propGet(OfxPropertySetHandle h, const char* name, int index, T* value,
                  PropertySet::Type type) {
    return h == nullptr ? kOfxStatErrBadHandle : fromHandle(h)->suiteGet(name, type, index, value);
}

template <typename T>
OfxStatus propGetN(OfxPropertySetHandle h, const char* name, int count, T* values,
                   PropertySet::Type type) {
    // Follows the same rules as propSetN. For strings, each char* points into the stored string,
    // as suiteGet gives it.
    if (h == nullptr || (values == nullptr && count > 0)) {
        return kOfxStatErrBadHandle;
    }
    for (int i = 0; i < count; ++i) {
        if (OfxStatus s = fromHandle(h)->suiteGet(name, type, i, &values[i]); s != kOfxStatOK) {
            return s;
        }
    }
    return kOfxStatOK;
}

// One-letter aliases keep each entry of the suite table below on one line.
constexpr auto P = PropertySet::Type::Pointer;
constexpr auto S = PropertySet::Type::String;
constexpr auto D = PropertySet::Type::Double;
constexpr auto I = PropertySet::Type::Int;

// Positional initialisation, so the order must match OfxPropertySuiteV1 field by field: single
// sets, array sets, single gets, array gets, then reset and dimension, each group in pointer,
// string, double, int order. Capture-less lambdas convert to the plain function pointers the
// struct holds.
const OfxPropertySuiteV1 propertySuite = {
    [](OfxPropertySetHandle h, const char* n, int i, void* v) { return propSet(h, n, i, v, P); },
    [](OfxPropertySetHandle h, const char* n, int i, const char* v) {
        return propSet(h, n, i, v, S);
    },
    [](OfxPropertySetHandle h, const char* n, int i, double v) { return propSet(h, n, i, v, D); },
    [](OfxPropertySetHandle h, const char* n, int i, int v) { return propSet(h, n, i, v, I); },
    [](OfxPropertySetHandle h, const char* n, int c, void* const* v) {
        return propSetN(h, n, c, v, P);
    },
    [](OfxPropertySetHandle h, const char* n, int c, const char* const* v) {
        return propSetN(h, n, c, v, S);
    },
    [](OfxPropertySetHandle h, const char* n, int c, const double* v) {
        return propSetN(h, n, c, v, D);
    },
    [](OfxPropertySetHandle h, const char* n, int c, const int* v) {
        return propSetN(h, n, c, v, I);
    },
    [](OfxPropertySetHandle h, const char* n, int i, void** v) { return propGet(h, n, i, v, P); },
    [](OfxPropertySetHandle h, const char* n, int i, char** v) { return propGet(h, n, i, v, S); },
    [](OfxPropertySetHandle h, const char* n, int i, double* v) { return propGet(h, n, i, v, D); },
    [](OfxPropertySetHandle h, const char* n, int i, int* v) { return propGet(h, n, i, v, I); },
    [](OfxPropertySetHandle h, const char* n, int c, void** v) { return propGetN(h, n, c, v, P); },
    [](OfxPropertySetHandle h, const char* n, int c, char** v) { return propGetN(h, n, c, v, S); },
    [](OfxPropertySetHandle h, const char* n, int c, double* v) { return propGetN(h, n, c, v, D); },
    [](OfxPropertySetHandle h, const char* n, int c, int* v) { return propGetN(h, n, c, v, I); },
    [](OfxPropertySetHandle h, const char* n) {
        return h == nullptr ? kOfxStatErrBadHandle : fromHandle(h)->suiteReset(n);
    },
    [](OfxPropertySetHandle h, const char* n, int* count) {
        return h == nullptr ? kOfxStatErrBadHandle : fromHandle(h)->suiteDimension(n, count);
    },
};

// ---- parameter suite --------------------------------------------------------------------------

Param* paramOf(OfxParamHandle h) {
    return reinterpret_cast<Param*>(h);
}

// Looks only at which alternative the current value holds.
bool holdsInt(const Param& p) {
    return std::holds_alternative<int>(p.value());
}

// The type read from args is chosen by the parameter's current value, so the plug-in must pass a
// pointer of the matching kind: int*, double* or const char**. A value holding any other
// alternative answers kOfxStatErrUnsupported without touching args.
OfxStatus getValue(OfxParamHandle h, va_list args) {
    if (h == nullptr) {
        return kOfxStatErrBadHandle;
    }
    const Param& param = *paramOf(h);
    // value is a local copy, so the string case takes its pointer from param.stringData() rather
    // than from this copy, which ends on return.
    const ParamValue value = param.value();
    if (const int* i = std::get_if<int>(&value)) {
        *va_arg(args, int*) = *i;
    } else if (const double* d = std::get_if<double>(&value)) {
        *va_arg(args, double*) = *d;
    } else if (std::holds_alternative<std::string>(value)) {
        *va_arg(args, const char**) = param.stringData();
    } else {
        return kOfxStatErrUnsupported;
    }
    return kOfxStatOK;
}

// Some hosts take parameter writes only where OFX promises them, never while an instance is
// created or a frame rendered.
bool paramWriteRefused() {
    // Refusal needs all three conditions: an action running on this thread, the strictness switch
    // on, and that action being create-instance or render. Other actions, and calls made outside
    // any action, are never refused here.
    const char* action = currentAction();
    return action != nullptr && Host::current()->strictness().refuseParamWritesInActions &&
           (std::string(action) == kOfxActionCreateInstance ||
            std::string(action) == kOfxImageEffectActionRender);
}

// The null check comes before the strictness check, so a null handle gives kOfxStatErrBadHandle
// even inside a refused action.
OfxStatus setValue(OfxParamHandle h, va_list args) {
    if (h == nullptr) {
        return kOfxStatErrBadHandle;
    }
    if (paramWriteRefused()) {
        return kOfxStatErrUnsupported;
    }
    Param& param = *paramOf(h);
    const ParamValue value = param.value();
    if (holdsInt(param)) {
        // Variadic promotion turns a char or short argument into int, and a float into double for
        // the next branch, which is why only int and double are read.
        param.setValue(va_arg(args, int));
    } else if (std::holds_alternative<double>(value)) {
        param.setValue(va_arg(args, double));
    } else if (std::holds_alternative<std::string>(value)) {
        const char* text = va_arg(args, const char*);
        // A null pointer stores an empty string rather than failing.
        param.setValue(std::string(text != nullptr ? text : ""));
    } else {
        return kOfxStatErrUnsupported;
    }
    return kOfxStatOK;
}

// When defineParam gives nullptr the answer is kOfxStatErrExists. On success, the new parameter's
// properties are filled with descriptor defaults for that type before the plug-in sees them.
OfxStatus paramDefine(OfxParamSetHandle set, const char* type, const char* name,
                      OfxPropertySetHandle* props) {
    if (set == nullptr || type == nullptr || name == nullptr) {
        return kOfxStatErrBadHandle;
    }
    Param* param = effectOf(set)->defineParam(name, type);
    if (param == nullptr) {
        return kOfxStatErrExists;
    }
    initParamDescriptor(param->properties(), name, type);
    // props is optional; the parameter is defined whether or not the caller asks for its property
    // set.
    if (props != nullptr) {
        *props = toHandle(&param->properties());
    }
    return kOfxStatOK;
}

// The parameter handle is the Param address itself, the reverse of paramOf.
OfxStatus paramGetHandle(OfxParamSetHandle set, const char* name, OfxParamHandle* handle,
                         OfxPropertySetHandle* props) {
    if (set == nullptr || name == nullptr || handle == nullptr) {
        return kOfxStatErrBadHandle;
    }
    Param* param = effectOf(set)->findParam(name);
    if (param == nullptr) {
        return kOfxStatErrUnknown;
    }
    *handle = reinterpret_cast<OfxParamHandle>(param);
    if (props != nullptr) {
        *props = toHandle(&param->properties());
    }
    return kOfxStatOK;
}

OfxStatus paramGetValue(OfxParamHandle h, ...) {
    va_list args;
    // va_start must name the last fixed parameter, so the variable arguments begin right after h.
    va_start(args, h);
    const OfxStatus status = getValue(h, args);
    va_end(args);
    return status;
}

// Nothing animates here: the value at any time is the current one.
OfxStatus paramGetValueAtTime(OfxParamHandle h, OfxTime time, ...) {
    va_list args;
    // Here the last fixed parameter is time, so va_start anchors on it rather than on h.
    va_start(args, time);
    const OfxStatus status = getValue(h, args);
    va_end(args);
    return status;
}

OfxStatus paramGetDerivative(OfxParamHandle, OfxTime, ...) {
    return kOfxStatErrUnsupported;
}

OfxStatus paramGetIntegral(OfxParamHandle, OfxTime, OfxTime, ...) {
    return kOfxStatErrUnsupported;
}

OfxStatus paramSetValue(OfxParamHandle h, ...) {
    va_list args;
    va_start(args, h);
    const OfxStatus status = setValue(h, args);
    va_end(args);
    return status;
}

// time serves only as the anchor for va_start and plays no part in the write; setValue's refusal
// rules apply as for paramSetValue.
OfxStatus paramSetValueAtTime(OfxParamHandle h, OfxTime time, ...) {
    va_list args;
    va_start(args, time);
    const OfxStatus status = setValue(h, args);
    va_end(args);
    return status;
}

// Positional, in OfxParameterSuiteV1 order. With no animation, the key entries answer as a
// parameter without keys would: a count of 0, kOfxStatErrBadIndex for key time and key deletion,
// and kOfxStatFailed for key index. Delete-all, edit begin and edit end succeed, and copy is
// unsupported.
const OfxParameterSuiteV1 parameterSuite = {
    paramDefine,
    paramGetHandle,
    [](OfxParamSetHandle set, OfxPropertySetHandle* props) {
        if (set == nullptr || props == nullptr) {
            return kOfxStatErrBadHandle;
        }
        *props = toHandle(&effectOf(set)->paramSetProperties());
        return kOfxStatOK;
    },
    [](OfxParamHandle h, OfxPropertySetHandle* props) {
        if (h == nullptr || props == nullptr) {
            return kOfxStatErrBadHandle;
        }
        *props = toHandle(&paramOf(h)->properties());
        return kOfxStatOK;
    },
    paramGetValue,
    paramGetValueAtTime,
    paramGetDerivative,
    paramGetIntegral,
    paramSetValue,
    paramSetValueAtTime,
    [](OfxParamHandle, unsigned int* keys) {
        // A null keys pointer still answers kOfxStatOK.
        if (keys != nullptr) {
            *keys = 0;
        }
        return kOfxStatOK;
    },
    [](OfxParamHandle, unsigned int, OfxTime*) { return kOfxStatErrBadIndex; },
    [](OfxParamHandle, OfxTime, int, int*) { return kOfxStatFailed; },
    [](OfxParamHandle, OfxTime) { return kOfxStatErrBadIndex; },
    [](OfxParamHandle) { return kOfxStatOK; },
    [](OfxParamHandle, OfxParamHandle, OfxTime, const OfxRangeD*) {
        return kOfxStatErrUnsupported;
    },
    [](OfxParamSetHandle, const char*) { return kOfxStatOK; },
    [](OfxParamSetHandle) { return kOfxStatOK; },
};

// ---- image-effect suite -----------------------------------------------------------------------

Clip* clipOf(OfxImageClipHandle h) {
    return reinterpret_cast<Clip*>(h);
}

// The heap PropertySet is registered with the host together with keepAlive, and the image-effect
// suite's release entry deletes it. The data pointer is either the laid-out buffer or the
// FloatImage's own pixels with const removed, so a plug-in writes straight into them. Bounds and
// region of definition are the same rectangle. The render request, when given, supplies the scale
// and field.
PropertySet* makeImage(const FloatImage& image, const RenderRequest* request,
                       std::shared_ptr<const void> keepAlive,
                       const std::shared_ptr<LaidOutImage>& laidOut = nullptr) {
    auto* props = new PropertySet;
    props->setString(kOfxPropType, kOfxTypeImage);
    props->setString(kOfxImageEffectPropPixelDepth, kOfxBitDepthFloat);
    props->setString(kOfxImageEffectPropComponents, kOfxImageComponentRGBA);
    props->setString(kOfxImageEffectPropPreMultiplication, kOfxImagePreMultiplied);
    props->setDoubles(kOfxImageEffectPropRenderScale,
                      request != nullptr
                          ? std::vector<double>{request->renderScale.x, request->renderScale.y}
                          : std::vector<double>{1.0, 1.0});
    props->setDouble(kOfxImagePropPixelAspectRatio, 1.0);
    props->setPointer(kOfxImagePropData, laidOut ? static_cast<void*>(laidOut->data)
                                                 : const_cast<float*>(image.pixels.data()));
    const OfxRectI b = image.bounds;
    props->setInts(kOfxImagePropBounds, {b.x1, b.y1, b.x2, b.y2});
    props->setInts(kOfxImagePropRegionOfDefinition, {b.x1, b.y1, b.x2, b.y2});
    props->setInt(kOfxImagePropRowBytes,
                  laidOut ? laidOut->rowBytes : static_cast<int>(image.rowBytes()));
    props->setString(kOfxImagePropField, request != nullptr ? request->field : kOfxImageFieldNone);
    // The identifier is the address of the source pixels, so two fetches of the same image share
    // it even when each gets its own laid-out copy.
    props->setString(kOfxImagePropUniqueIdentifier,
                     std::to_string(reinterpret_cast<std::uintptr_t>(image.pixels.data())));
    Host::current()->addImage(props, std::move(keepAlive));
    return props;
}

// time and region are ignored: the whole image is handed over.
OfxStatus clipGetImage(OfxImageClipHandle h, OfxTime, const OfxRectD*,
                       OfxPropertySetHandle* image) {
    if (h == nullptr || image == nullptr) {
        return kOfxStatErrBadHandle;
    }
    Clip* clip = clipOf(h);
    RenderContext* render = currentRender();
    const Strictness rules = Host::current()->strictness();
    // Any padding or a negative stride means the plug-in gets a copy laid out by LaidOutImage
    // instead of the image's own memory.
    const bool layOut = rules.rowPadding > 0 || rules.negativeRowBytes;
    if (clip->name() == kOfxImageEffectOutputClipName) {
        // The output image is available only on the thread running the render, only for that
        // render's output clip, and only when the request lets it be delivered; every other case
        // gives kOfxStatFailed.
        if (render == nullptr || render->outputClip != clip || !render->request->deliverOutput) {
            return kOfxStatFailed;
        }
        // Created once per render and reused by later fetches, so every fetch of the output writes
        // into the one buffer.
        if (layOut && !render->laidOutOutput) {
            render->laidOutOutput = std::make_shared<LaidOutImage>(
                *render->output, rules.rowPadding, rules.negativeRowBytes);
        }
        *image = toHandle(makeImage(*render->output, render->request, render->laidOutOutput,
                                    render->laidOutOutput));
        return kOfxStatOK;
    }
    // Input clips can be read whether or not a render is running. With no render, the image gets
    // render scale 1, 1 and no field.
    const std::shared_ptr<const FloatImage> source = clip->image();
    if (!source) {
        return kOfxStatFailed;
    }
    // The pixels stay alive until the plug-in releases the image, even if the clip is
    // re-connected meanwhile.
    const RenderRequest* request = render != nullptr ? render->request : nullptr;
    // Each input fetch gets a fresh copy, and the shared_ptr to it serves as both the keep-alive
    // and the layout source.
    if (layOut) {
        auto laidOut =
            std::make_shared<LaidOutImage>(*source, rules.rowPadding, rules.negativeRowBytes);
        *image = toHandle(makeImage(*source, request, laidOut, laidOut));
    } else {
        *image = toHandle(makeImage(*source, request, source));
    }
    return kOfxStatOK;
}

// During a render the output clip reports the output image's bounds. Any other clip reports its
// connected image's bounds converted to doubles, and fails when nothing is connected. Example: {0,
// 0, 64, 32} becomes {0.0, 0.0, 64.0, 32.0}.
OfxStatus clipGetRegionOfDefinition(OfxImageClipHandle h, OfxTime, OfxRectD* bounds) {
    if (h == nullptr || bounds == nullptr) {
        return kOfxStatErrBadHandle;
    }
    Clip* clip = clipOf(h);
    const RenderContext* render = currentRender();
    OfxRectI b{};
    if (render != nullptr && render->outputClip == clip) {
        b = render->output->bounds;
    } else if (auto source = clip->image()) {
        b = source->bounds;
    } else {
        return kOfxStatFailed;
    }
    *bounds = OfxRectD{double(b.x1), double(b.y1), double(b.x2), double(b.y2)};
    return kOfxStatOK;
}

// Wrapping the block gives the handle an address of its own, apart from the data pointer, so a
// zero-byte allocation with null data still has a handle.
struct ImageMemory {
    void* data = nullptr;
};

// Positional, in OfxImageEffectSuiteV1 order. The parameter-set handle given out is the effect's
// own address, which is why effectOf serves both kinds of handle.
const OfxImageEffectSuiteV1 imageEffectSuite = {
    [](OfxImageEffectHandle h, OfxPropertySetHandle* props) {
        if (h == nullptr || props == nullptr) {
            return kOfxStatErrBadHandle;
        }
        *props = toHandle(&effectOf(h)->properties());
        return kOfxStatOK;
    },
    [](OfxImageEffectHandle h, OfxParamSetHandle* set) {
        if (h == nullptr || set == nullptr) {
            return kOfxStatErrBadHandle;
        }
        *set = reinterpret_cast<OfxParamSetHandle>(h);
        return kOfxStatOK;
    },
    [](OfxImageEffectHandle h, const char* name, OfxPropertySetHandle* props) {
        if (h == nullptr || name == nullptr) {
            return kOfxStatErrBadHandle;
        }
        // When defineClip gives nullptr the answer is kOfxStatErrExists. The new clip's properties
        // get descriptor defaults from initClipDescriptor.
        Clip* clip = effectOf(h)->defineClip(name);
        if (clip == nullptr) {
            return kOfxStatErrExists;
        }
        initClipDescriptor(clip->properties(), name);
        if (props != nullptr) {
            *props = toHandle(&clip->properties());
        }
        return kOfxStatOK;
    },
    [](OfxImageEffectHandle h, const char* name, OfxImageClipHandle* clip,
       OfxPropertySetHandle* props) {
        if (h == nullptr || name == nullptr || clip == nullptr) {
            return kOfxStatErrBadHandle;
        }
        Clip* found = effectOf(h)->findClip(name);
        if (found == nullptr) {
            return kOfxStatErrUnknown;
        }
        *clip = reinterpret_cast<OfxImageClipHandle>(found);
        if (props != nullptr) {
            *props = toHandle(&found->properties());
        }
        return kOfxStatOK;
    },
    [](OfxImageClipHandle h, OfxPropertySetHandle* props) {
        if (h == nullptr || props == nullptr) {
            return kOfxStatErrBadHandle;
        }
        *props = toHandle(&clipOf(h)->properties());
        return kOfxStatOK;
    },
    clipGetImage,
    [](OfxPropertySetHandle image) {
        // The set is deleted only when the host's releaseImage accepts it; a set it rejects gets
        // kOfxStatErrBadHandle and is left alone.
        PropertySet* props = fromHandle(image);
        if (props == nullptr || !Host::current()->releaseImage(props)) {
            return kOfxStatErrBadHandle;
        }
        delete props;
        return kOfxStatOK;
    },
    clipGetRegionOfDefinition,
    [](OfxImageEffectHandle h) { return h != nullptr && effectOf(h)->queryAbort() ? 1 : 0; },
    [](OfxImageEffectHandle, size_t bytes, OfxImageMemoryHandle* memory) {
        if (memory == nullptr) {
            return kOfxStatErrBadHandle;
        }
        // malloc(0) may return nullptr, and the bytes != 0 test treats that as success.
        auto* block = new ImageMemory{std::malloc(bytes)};
        if (block->data == nullptr && bytes != 0) {
            delete block;
            return kOfxStatErrMemory;
        }
        *memory = reinterpret_cast<OfxImageMemoryHandle>(block);
        return kOfxStatOK;
    },
    [](OfxImageMemoryHandle memory) {
        auto* block = reinterpret_cast<ImageMemory*>(memory);
        if (block == nullptr) {
            return kOfxStatErrBadHandle;
        }
        std::free(block->data);
        delete block;
        return kOfxStatOK;
    },
    [](OfxImageMemoryHandle memory, void** data) {
        if (memory == nullptr || data == nullptr) {
            return kOfxStatErrBadHandle;
        }
        *data = reinterpret_cast<ImageMemory*>(memory)->data;
        return kOfxStatOK;
    },
    [](OfxImageMemoryHandle memory) {
        return memory == nullptr ? kOfxStatErrBadHandle : kOfxStatOK;
    },
};

// ---- memory suite -----------------------------------------------------------------------------

const OfxMemorySuiteV1 memorySuite = {
    [](void*, size_t bytes, void** data) {
        // The instance handle is ignored. As with image memory, a null result is an error only
        // when bytes is nonzero.
        if (data == nullptr) {
            return kOfxStatErrBadHandle;
        }
        *data = std::malloc(bytes);
        return *data != nullptr || bytes == 0 ? kOfxStatOK : kOfxStatErrMemory;
    },
    [](void* data) {
        // free accepts nullptr, so freeing a zero-byte result needs no check.
        std::free(data);
        return kOfxStatOK;
    },
};

// ---- multi-thread suite -----------------------------------------------------------------------

struct ThreadSlot {
    // index is what the thread-index entry reports, and spawned marks threads created by
    // multiThread. Any other thread keeps {0, false}.
    unsigned index = 0;
    bool spawned = false;
};

ThreadSlot& threadSlot() {
    thread_local ThreadSlot slot;
    return slot;
}

// Starts nThreads new std::thread objects on every call, with no pool. It joins them all before
// returning and only then records the run with the host. The worker lambdas capture run, runMutex,
// function and arg by reference, which holds because every worker is joined before these locals go
// out of scope.
OfxStatus multiThread(OfxThreadFunctionV1 function, unsigned int nThreads, void* arg) {
    if (function == nullptr) {
        return kOfxStatErrBadHandle;
    }
    if (threadSlot().spawned) {
        return kOfxStatErrExists; // no nested thread pools
    }
    // Zero threads returns at once: the function never runs and no run is recorded.
    if (nThreads == 0) {
        return kOfxStatOK;
    }
    Host::ThreadRun run;
    run.requested = nThreads;
    std::mutex runMutex;
    std::vector<std::thread> workers;
    workers.reserve(nThreads);
    for (unsigned i = 0; i < nThreads; ++i) {
        workers.emplace_back([&, i] {
            // Set first, so the thread-index and is-spawned entries already answer correctly
            // inside function.
            threadSlot() = ThreadSlot{i, true};
            {
                std::lock_guard lock(runMutex);
                // Workers add their ids concurrently, hence the lock around run.threads.
                run.threads.insert(std::this_thread::get_id());
            }
            function(i, nThreads, arg);
        });
    }
    for (auto& worker : workers) {
        worker.join();
    }
    Host::current()->recordThreadRun(std::move(run));
    return kOfxStatOK;
}

// Recursive, so the locks taken at creation and later locks by the same thread nest instead of
// deadlocking.
struct HostMutex {
    std::recursive_mutex mutex;
};

HostMutex* mutexOf(OfxMutexHandle h) {
    return reinterpret_cast<HostMutex*>(h);
}

const OfxMultiThreadSuiteV1 multiThreadSuite = {
    multiThread,
    [](unsigned int* count) {
        if (count == nullptr) {
            return kOfxStatErrBadHandle;
        }
        *count = Host::current()->cpuCount();
        return kOfxStatOK;
    },
    [](unsigned int* index) {
        if (index == nullptr) {
            return kOfxStatErrBadHandle;
        }
        *index = threadSlot().index;
        return kOfxStatOK;
    },
    []() { return threadSlot().spawned ? 1 : 0; },
    [](OfxMutexHandle* mutex, int lockCount) {
        if (mutex == nullptr) {
            return kOfxStatErrBadHandle;
        }
        // The creating thread takes the lock lockCount times, so it owns the mutex on return; a
        // count of zero or less leaves it unlocked.
        auto* m = new HostMutex;
        for (int i = 0; i < lockCount; ++i) {
            m->mutex.lock();
        }
        *mutex = reinterpret_cast<OfxMutexHandle>(m);
        return kOfxStatOK;
    },
    [](const OfxMutexHandle mutex) {
        // Deleting nullptr is a no-op, so destroying a null handle also answers kOfxStatOK.
        delete mutexOf(mutex);
        return kOfxStatOK;
    },
    [](const OfxMutexHandle mutex) {
        if (mutex == nullptr) {
            return kOfxStatErrBadHandle;
        }
        mutexOf(mutex)->mutex.lock();
        return kOfxStatOK;
    },
    [](const OfxMutexHandle mutex) {
        if (mutex == nullptr) {
            return kOfxStatErrBadHandle;
        }
        mutexOf(mutex)->mutex.unlock();
        return kOfxStatOK;
    },
    [](const OfxMutexHandle mutex) {
        if (mutex == nullptr) {
            return kOfxStatErrBadHandle;
        }
        // A thread that already holds the recursive mutex succeeds again here; another thread gets
        // kOfxStatFailed instead of waiting.
        return mutexOf(mutex)->mutex.try_lock() ? kOfxStatOK : kOfxStatFailed;
    },
};

// ---- message suite ----------------------------------------------------------------------------

std::string format(const char* fmt, va_list args) {
    // A null format gives an empty text.
    if (fmt == nullptr) {
        return {};
    }
    // Two passes of vsnprintf: the first measures, on a copy because a va_list can be consumed
    // only once, and the second writes. Example: "%d px" with 42 measures 5, allocates 6 to hold
    // the terminator, then trims to 5.
    va_list copy;
    va_copy(copy, args);
    const int size = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    // Zero means an empty result and a negative value an encoding error; both give an empty text.
    if (size <= 0) {
        return {};
    }
    std::string text(static_cast<std::size_t>(size) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), fmt, args);
    text.resize(static_cast<std::size_t>(size));
    return text;
}

OfxStatus record(void* handle, const char* type, const char* id, bool persistent,
                 const std::string& text) {
    // A null type or id becomes an empty string, so a Message never holds a null.
    Message message{type != nullptr ? type : "", id != nullptr ? id : "", text, persistent};
    Host* host = Host::current();
    // A handle the host knows as an effect gets the message attached to it. Anything else,
    // including a null handle, goes to the host's stray list.
    if (handle != nullptr && host->knowsEffect(handle)) {
        effectOf(handle)->addMessage(std::move(message));
    } else {
        host->addStrayMessage(std::move(message));
    }
    // A question gets the answer a user in a hurry would give.
    return type != nullptr && std::string(type) == kOfxMessageQuestion ? kOfxStatReplyYes
                                                                       : kOfxStatOK;
}

OfxStatus message(void* handle, const char* type, const char* id, const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    // The text is formatted here, before record is called, because args is valid only within this
    // variadic call.
    const std::string text = format(fmt, args);
    va_end(args);
    return record(handle, type, id, false, text);
}

// Differs from message only in marking the record persistent.
OfxStatus setPersistentMessage(void* handle, const char* type, const char* id, const char* fmt,
                               ...) {
    va_list args;
    va_start(args, fmt);
    const std::string text = format(fmt, args);
    va_end(args);
    return record(handle, type, id, true, text);
}

// Positional, in OfxMessageSuiteV2 order: message, persistent message, clear. fetchSuite serves
// this one table for both versions.
const OfxMessageSuiteV2 messageSuite = {
    message,
    setPersistentMessage,
    [](void* handle) {
        // Uses the same handle test as record, but here an unknown handle is an error rather than
        // a stray message.
        Host* host = Host::current();
        if (handle == nullptr || !host->knowsEffect(handle)) {
            return kOfxStatErrBadHandle;
        }
        effectOf(handle)->clearPersistentMessages();
        return kOfxStatOK;
    },
};

} // namespace

// The host handle is ignored. Name and version must match exactly; anything else, including a null
// name or an unlisted version, yields nullptr.
const void* fetchSuite(OfxPropertySetHandle, const char* name, int version) {
    if (name == nullptr) {
        return nullptr;
    }
    const std::string suite(name);
    if (suite == kOfxPropertySuite && version == 1) {
        return &propertySuite;
    }
    if (suite == kOfxParameterSuite && version == 1) {
        return &parameterSuite;
    }
    if (suite == kOfxImageEffectSuite && version == 1) {
        return &imageEffectSuite;
    }
    if (suite == kOfxMemorySuite && version == 1) {
        return &memorySuite;
    }
    if (suite == kOfxMultiThreadSuite && version == 1) {
        return &multiThreadSuite;
    }
    // Version 1 is the first member of version 2.
    if (suite == kOfxMessageSuite && (version == 1 || version == 2)) {
        return &messageSuite;
    }
    return nullptr;
}

} // namespace zv::ofxhost
