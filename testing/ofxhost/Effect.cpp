/*
 * Effect keeps properties, parameters and clips, each list in definition order with unique names,
 * plus messages and an abort budget. Messages are guarded by a mutex and the abort counters are
 * atomics, so render threads may send messages and query abort while a test reads them.
 */
#include "testing/ofxhost/Effect.h"

#include <algorithm>

namespace zv::ofxhost {

Effect::Effect(PropertySet properties) : props(std::move(properties)) {}

// Parameters and clips are recreated through defineParam and defineClip, which keeps the source's
// order and names.
std::unique_ptr<Effect> Effect::clone() const {
    auto copy = std::make_unique<Effect>(props);
    copy->paramSetProps = paramSetProps;
    for (const auto& param : paramList) {
        Param* p = copy->defineParam(param->name(), param->type());
        p->properties() = param->properties();
        p->setValue(param->value());
    }
    for (const auto& clip : clipList) {
        copy->defineClip(clip->name())->properties() = clip->properties();
    }
    return copy;
}

Param* Effect::defineParam(const std::string& name, const std::string& type) {
    if (findParam(name) != nullptr) {
        return nullptr;
    }
    paramList.push_back(std::make_unique<Param>(name, type));
    return paramList.back().get();
}

Clip* Effect::defineClip(const std::string& name) {
    if (findClip(name) != nullptr) {
        return nullptr;
    }
    clipList.push_back(std::make_unique<Clip>(name));
    return clipList.back().get();
}

Param* Effect::findParam(const std::string& name) const {
    auto it = std::find_if(paramList.begin(), paramList.end(),
                           [&](const auto& p) { return p->name() == name; });
    return it == paramList.end() ? nullptr : it->get();
}

Clip* Effect::findClip(const std::string& name) const {
    auto it = std::find_if(clipList.begin(), clipList.end(),
                           [&](const auto& c) { return c->name() == name; });
    return it == clipList.end() ? nullptr : it->get();
}

void Effect::addMessage(Message message) {
    std::lock_guard lock(messageMutex);
    messageList.push_back(std::move(message));
}

void Effect::clearPersistentMessages() {
    std::lock_guard lock(messageMutex);
    // Transient messages stay; only those marked persistent are removed.
    std::erase_if(messageList, [](const Message& m) { return m.persistent; });
}

std::vector<Message> Effect::messages() const {
    std::lock_guard lock(messageMutex);
    return messageList;
}

void Effect::setAbortBudget(long newBudget) {
    queries = 0;
    budget = newBudget;
}

// With a budget of 2, the first two queries answer false and the third answers true; the count
// grows on every query, even after a stop.
bool Effect::queryAbort() {
    const long limit = budget.load();
    const long asked = ++queries;
    // The hook runs on whichever thread asked, before the answer is returned.
    if (abortHook) {
        abortHook(asked);
    }
    return limit >= 0 && asked > limit;
}

} // namespace zv::ofxhost
