#pragma once

#include "testing/ofxhost/Clip.h"
#include "testing/ofxhost/Message.h"
#include "testing/ofxhost/Param.h"
#include "testing/ofxhost/PropertySet.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace zv::ofxhost {

// What an OfxImageEffectHandle points to: the effect descriptor of a plug-in, its descriptor for
// one context, or an instance. Holds the effect's properties, its parameters and clips in the
// order the plug-in defined them, and the messages the plug-in sent about it.
class Effect {
public:
    explicit Effect(PropertySet properties);
    // A deep copy: properties, parameters (with their properties and values) and clips.
    std::unique_ptr<Effect> clone() const;

    PropertySet& properties() { return props; }
    const PropertySet& properties() const { return props; }
    PropertySet& paramSetProperties() { return paramSetProps; }

    // nullptr when a parameter or clip of that name exists already.
    Param* defineParam(const std::string& name, const std::string& type);
    Clip* defineClip(const std::string& name);
    Param* findParam(const std::string& name) const;
    Clip* findClip(const std::string& name) const;
    const std::vector<std::unique_ptr<Param>>& params() const { return paramList; }
    const std::vector<std::unique_ptr<Clip>>& clips() const { return clipList; }

    void addMessage(Message message);
    void clearPersistentMessages();
    std::vector<Message> messages() const;

    // Abort: abort() answers true once more than `budget` queries were made since the budget
    // was set (which restarts the count); a negative budget never aborts.
    void setAbortBudget(long budget);
    // Never abort again, keeping the count of queries made so far.
    void stopAborting() { budget = -1; }
    // Called with the query's number on every query; set only while no render runs.
    void setAbortHook(std::function<void(long)> hook) { abortHook = std::move(hook); }
    bool queryAbort();
    long abortQueries() const { return queries.load(); }

private:
    PropertySet props;
    PropertySet paramSetProps;
    std::vector<std::unique_ptr<Param>> paramList;
    std::vector<std::unique_ptr<Clip>> clipList;
    mutable std::mutex messageMutex;
    std::vector<Message> messageList;
    std::atomic<long> budget{-1};
    std::atomic<long> queries{0};
    std::function<void(long)> abortHook;
};

} // namespace zv::ofxhost
