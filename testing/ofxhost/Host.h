#pragma once

#include "ofxCore.h"
#include "testing/ofxhost/Message.h"
#include "testing/ofxhost/PropertySet.h"
#include "testing/ofxhost/Strictness.h"

#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace zv::ofxhost {

class Bundle;
class Effect;

// The host: answers the property, parameter, image-effect, memory, multi-thread and message
// suites, and loads bundles. The suites' C entry points carry no host pointer, so one Host
// serves the whole process: constructing a second while one lives throws std::logic_error.
class Host {
public:
    Host();
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    // The host's own properties (type, name, capabilities), handed to plug-ins by setHost.
    PropertySet& properties() { return props; }
    OfxHost* ofxHost() { return &hostStruct; }

    // Loads the bundle (an "X.ofx.bundle" folder, or the binary itself). nullptr and a message
    // in error when it cannot be loaded.
    std::unique_ptr<Bundle> loadBundle(const std::string& path, std::string& error);

    // How strictly the host answers; set it before describing a plug-in.
    void setStrictness(Strictness rules);
    Strictness strictness() const;

    // The CPU count the multi-thread suite reports; the machine's by default.
    void setCpuCount(unsigned count);
    unsigned cpuCount() const;

    // One call of the multi-thread suite's multiThread: how many threads were asked for and
    // which threads ran the function.
    struct ThreadRun {
        unsigned requested = 0;
        std::set<std::thread::id> threads;
    };
    std::vector<ThreadRun> threadRuns() const;
    void clearThreadRuns();

    // Messages sent with a handle that is no effect of this host (for example none).
    std::vector<Message> strayMessages() const;

    // Image property sets handed out by clipGetImage and not released yet.
    std::size_t liveImages() const;

    // The single living host; used by the suites.
    static Host* current();

    // Bookkeeping for the suites and the other host classes.
    void registerEffect(Effect* effect);
    void unregisterEffect(Effect* effect);
    bool knowsEffect(const void* handle) const;
    void addStrayMessage(Message message);
    void recordThreadRun(ThreadRun run);
    // An image handed to the plug-in; keepAlive holds its pixels until it is released.
    void addImage(PropertySet* image, std::shared_ptr<const void> keepAlive);
    bool releaseImage(PropertySet* image);

private:
    PropertySet props;
    OfxHost hostStruct{};
    mutable std::mutex mutex;
    Strictness rules;
    unsigned cpus;
    std::vector<ThreadRun> runs;
    std::vector<Message> stray;
    std::set<const void*> effects;
    std::map<PropertySet*, std::shared_ptr<const void>> images;
};

} // namespace zv::ofxhost
