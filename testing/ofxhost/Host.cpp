/*
 * Host claims the single process-wide slot theHost when it is built and clears it when destroyed;
 * the suites reach it through current(). Its constructor fills the properties handed to plug-ins,
 * and loadBundle opens a binary and wraps each plug-in the binary offers. The rest is bookkeeping
 * for the suites, all behind one mutex so that calls can come from several threads.
 */
#include "testing/ofxhost/Host.h"

#include "ofxImageEffect.h"
#include "testing/ofxhost/Bundle.h"
#include "testing/ofxhost/HostInternal.h"
#include "testing/ofxhost/Plugin.h"

#include <atomic>
#include <dlfcn.h>
#include <stdexcept>

namespace zv::ofxhost {

namespace {
std::atomic<Host*> theHost{nullptr};
}

// hardware_concurrency may report 0, so at least one CPU is reported.
Host::Host() : cpus(std::max(1u, std::thread::hardware_concurrency())) {
    Host* expected = nullptr;
    // This succeeds only while no host lives. On the throw, theHost is left alone, and since a
    // constructor that throws runs no destructor, the living host stays registered.
    if (!theHost.compare_exchange_strong(expected, this)) {
        throw std::logic_error("only one OFX host may live in a process at a time");
    }
    // Plug-ins receive the host's property set as the OfxHost's host handle and ask for suites
    // through fetchSuite.
    hostStruct.host = toHandle(&props);
    hostStruct.fetchSuite = &fetchSuite;

    props.setString(kOfxPropType, kOfxTypeImageEffectHost);
    props.setString(kOfxPropName, "com.zelovantis.testhost");
    props.setString(kOfxPropLabel, "ZeloVantis test host");
    props.setInts(kOfxPropAPIVersion, {1, 4});
    props.setInts(kOfxPropVersion, {1, 0, 0});
    props.setString(kOfxPropVersionLabel, "1.0");
    props.setInt(kOfxImageEffectHostPropIsBackground, 0);
    props.setInt(kOfxImageEffectPropSupportsOverlays, 0);
    props.setInt(kOfxImageEffectPropSupportsMultiResolution, 1);
    props.setInt(kOfxImageEffectPropSupportsTiles, 1);
    props.setInt(kOfxImageEffectPropTemporalClipAccess, 0);
    props.setStrings(kOfxImageEffectPropSupportedComponents, {kOfxImageComponentRGBA});
    props.setStrings(kOfxImageEffectPropSupportedContexts,
                     {kOfxImageEffectContextFilter, kOfxImageEffectContextGeneral});
    props.setStrings(kOfxImageEffectPropSupportedPixelDepths, {kOfxBitDepthFloat});
    props.setInt(kOfxImageEffectPropSupportsMultipleClipDepths, 0);
    props.setInt(kOfxImageEffectPropSupportsMultipleClipPARs, 0);
    props.setInt(kOfxImageEffectPropSetableFrameRate, 0);
    props.setInt(kOfxImageEffectPropSetableFielding, 0);
    props.setInt(kOfxImageEffectInstancePropSequentialRender, 0);
    props.setInt(kOfxParamHostPropSupportsCustomInteract, 0);
    props.setInt(kOfxParamHostPropSupportsCustomAnimation, 0);
    props.setInt(kOfxParamHostPropSupportsStringAnimation, 0);
    props.setInt(kOfxParamHostPropSupportsBooleanAnimation, 0);
    props.setInt(kOfxParamHostPropSupportsChoiceAnimation, 0);
    props.setInt(kOfxParamHostPropMaxParameters, -1);
    props.setInt(kOfxParamHostPropMaxPages, 0);
    props.setInts(kOfxParamHostPropPageRowColumnCount, {0, 0});
}

void Host::setStrictness(Strictness newRules) {
    std::lock_guard lock(mutex);
    rules = std::move(newRules);
}

Strictness Host::strictness() const {
    std::lock_guard lock(mutex);
    return rules;
}

Host::~Host() {
    theHost = nullptr;
}

Host* Host::current() {
    return theHost.load();
}

std::unique_ptr<Bundle> Host::loadBundle(const std::string& path, std::string& error) {
    const std::string binary = Bundle::binaryPathFor(path);
    // RTLD_NOW makes unresolved symbols fail here rather than on first use, and RTLD_LOCAL keeps
    // this binary's symbols from resolving those of binaries loaded later.
    void* library = dlopen(binary.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        const char* why = dlerror();
        error = "cannot load " + binary + ": " + (why != nullptr ? why : "unknown error");
        return nullptr;
    }
    using CountFunction = int (*)();
    using GetFunction = OfxPlugin* (*)(int);
    auto count = reinterpret_cast<CountFunction>(dlsym(library, "OfxGetNumberOfPlugins"));
    auto get = reinterpret_cast<GetFunction>(dlsym(library, "OfxGetPlugin"));
    // Both entry points are required, and the library is closed again before the error returns.
    if (count == nullptr || get == nullptr) {
        dlclose(library);
        error = binary + " does not export OfxGetNumberOfPlugins and OfxGetPlugin";
        return nullptr;
    }
    // From here the bundle owns the library: an early return destroys it, which unloads the
    // plug-ins made so far and closes the library.
    std::unique_ptr<Bundle> bundle(new Bundle(binary, library));
    const int n = count();
    for (int i = 0; i < n; ++i) {
        OfxPlugin* plugin = get(i);
        if (plugin == nullptr) {
            error = binary + " returned no plug-in for index " + std::to_string(i);
            return nullptr;
        }
        bundle->plugins.push_back(std::make_unique<Plugin>(*this, plugin));
    }
    return bundle;
}

void Host::setCpuCount(unsigned count) {
    std::lock_guard lock(mutex);
    // Zero is raised to one, like the default.
    cpus = std::max(1u, count);
}

unsigned Host::cpuCount() const {
    std::lock_guard lock(mutex);
    return cpus;
}

std::vector<Host::ThreadRun> Host::threadRuns() const {
    std::lock_guard lock(mutex);
    return runs;
}

void Host::clearThreadRuns() {
    std::lock_guard lock(mutex);
    runs.clear();
}

void Host::recordThreadRun(ThreadRun run) {
    std::lock_guard lock(mutex);
    runs.push_back(std::move(run));
}

std::vector<Message> Host::strayMessages() const {
    std::lock_guard lock(mutex);
    return stray;
}

void Host::addStrayMessage(Message message) {
    std::lock_guard lock(mutex);
    stray.push_back(std::move(message));
}

void Host::registerEffect(Effect* effect) {
    std::lock_guard lock(mutex);
    effects.insert(effect);
}

void Host::unregisterEffect(Effect* effect) {
    std::lock_guard lock(mutex);
    effects.erase(effect);
}

bool Host::knowsEffect(const void* handle) const {
    std::lock_guard lock(mutex);
    // This compares the raw handle, so any pointer, null included, can be asked about.
    return effects.count(handle) != 0;
}

std::size_t Host::liveImages() const {
    std::lock_guard lock(mutex);
    return images.size();
}

void Host::addImage(PropertySet* image, std::shared_ptr<const void> keepAlive) {
    std::lock_guard lock(mutex);
    // Handing out the same property set again replaces its keepAlive.
    images[image] = std::move(keepAlive);
}

bool Host::releaseImage(PropertySet* image) {
    std::lock_guard lock(mutex);
    // False when the set was never handed out or was released already.
    return images.erase(image) != 0;
}

} // namespace zv::ofxhost
