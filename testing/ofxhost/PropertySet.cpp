/*
 * Stores OFX properties as a map from name to a typed Value and serves two kinds of caller. The
 * host's own C++ getters and setters throw when a name is missing, holds the wrong type or lacks
 * the index. The suite* entry points, called through the property suite, answer an OfxStatus
 * instead. Every public member takes the one mutex before touching the map, and the private find
 * and slot helpers assume it is already held. Writes go through slot, which creates, retypes and
 * grows a property; seal narrows only what suiteSet accepts afterwards.
 */
#include "testing/ofxhost/PropertySet.h"

#include "ofxImageEffect.h"
#include "ofxParam.h"

#include <set>
#include <stdexcept>

namespace zv::ofxhost {

// Only the vector matching type counts. The others stay empty in normal use, because slot and the
// bulk setters build a fresh Value on a retype. The trailing 0 is reached only for a value outside
// the four enumerators.
int PropertySet::Value::size() const {
    switch (type) {
    case Type::Int:
        return static_cast<int>(ints.size());
    case Type::Double:
        return static_cast<int>(doubles.size());
    case Type::String:
        return static_cast<int>(strings.size());
    case Type::Pointer:
        return static_cast<int>(pointers.size());
    }
    return 0;
}

// Only the source needs locking, since no other thread can see the new object yet. The seal flag
// is copied along, so a copy of a sealed set stays sealed.
PropertySet::PropertySet(const PropertySet& other) {
    std::lock_guard lock(other.mutex);
    values = other.values;
    sealed = other.sealed;
}

// The self check comes first because locking the same mutex twice in one scoped_lock would lock it
// twice. scoped_lock takes both mutexes with deadlock avoidance, so two threads assigning a to b
// and b to a at once cannot block each other.
PropertySet& PropertySet::operator=(const PropertySet& other) {
    if (this != &other) {
        std::scoped_lock lock(mutex, other.mutex);
        values = other.values;
        sealed = other.sealed;
    }
    return *this;
}

// Compares only the map, so a sealed and an unsealed set with the same properties are equal. The
// same-object shortcut avoids locking one mutex twice.
bool operator==(const PropertySet& a, const PropertySet& b) {
    if (&a == &b) {
        return true;
    }
    std::scoped_lock lock(a.mutex, b.mutex);
    return a.values == b.values;
}

bool PropertySet::has(const std::string& name) const {
    std::lock_guard lock(mutex);
    return values.count(name) != 0;
}

PropertySet::Type PropertySet::type(const std::string& name) const {
    std::lock_guard lock(mutex);
    auto it = values.find(name);
    if (it == values.end()) {
        throw std::out_of_range("no property " + name);
    }
    return it->second.type;
}

// Answers 0 both for an absent name and for a present property set to an empty vector, for example
// after setInts(name, {}); has tells the two apart.
int PropertySet::dimension(const std::string& name) const {
    std::lock_guard lock(mutex);
    auto it = values.find(name);
    return it == values.end() ? 0 : it->second.size();
}

// Names come out in std::map key order, which is why the header can promise a sorted list.
std::vector<std::string> PropertySet::names() const {
    std::lock_guard lock(mutex);
    std::vector<std::string> result;
    for (const auto& entry : values) {
        result.push_back(entry.first);
    }
    return result;
}

// Caller must hold the mutex. Checks run in the order name, type, index, so a wrong type is
// reported even when the index is also out of range. The returned reference points into the map
// and stays usable while the lock is held.
const PropertySet::Value& PropertySet::find(const std::string& name, Type wanted, int index) const {
    auto it = values.find(name);
    if (it == values.end()) {
        throw std::out_of_range("no property " + name);
    }
    if (it->second.type != wanted) {
        throw std::invalid_argument("property " + name + " holds another type");
    }
    if (index < 0 || index >= it->second.size()) {
        throw std::out_of_range("property " + name + " has no index " + std::to_string(index));
    }
    return it->second;
}

// Caller must hold the mutex. For a new name, values[name] inserts a default Value (type Int, all
// vectors empty). A different stored type discards every old value before the retype. Growth fills
// new positions with 0, 0.0, an empty string or nullptr, so setInt("w", 5, 2) on an absent name
// leaves ints {0, 0, 5}. A longer existing vector is never shrunk.
PropertySet::Value& PropertySet::slot(const std::string& name, Type wanted, int index) {
    // The check comes before values[name], so a negative index never creates an empty entry.
    if (index < 0) {
        throw std::out_of_range("negative index for property " + name);
    }
    Value& value = values[name];
    if (value.type != wanted) {
        value = Value{};
        value.type = wanted;
    }
    const auto needed = static_cast<std::size_t>(index) + 1;
    switch (wanted) {
    case Type::Int:
        if (value.ints.size() < needed) {
            value.ints.resize(needed);
        }
        break;
    case Type::Double:
        if (value.doubles.size() < needed) {
            value.doubles.resize(needed);
        }
        break;
    case Type::String:
        if (value.strings.size() < needed) {
            value.strings.resize(needed);
        }
        break;
    case Type::Pointer:
        if (value.pointers.size() < needed) {
            value.pointers.resize(needed);
        }
        break;
    }
    return value;
}

// Returns a copy of the element, taken while the lock is held.
int PropertySet::getInt(const std::string& name, int index) const {
    std::lock_guard lock(mutex);
    return find(name, Type::Int, index).ints[static_cast<std::size_t>(index)];
}

double PropertySet::getDouble(const std::string& name, int index) const {
    std::lock_guard lock(mutex);
    return find(name, Type::Double, index).doubles[static_cast<std::size_t>(index)];
}

std::string PropertySet::getString(const std::string& name, int index) const {
    std::lock_guard lock(mutex);
    return find(name, Type::String, index).strings[static_cast<std::size_t>(index)];
}

void* PropertySet::getPointer(const std::string& name, int index) const {
    std::lock_guard lock(mutex);
    return find(name, Type::Pointer, index).pointers[static_cast<std::size_t>(index)];
}

// Unlike the single-value getters, a wrong type here throws std::out_of_range, not
// std::invalid_argument. An existing property with no values returns an empty vector.
std::vector<int> PropertySet::getInts(const std::string& name) const {
    std::lock_guard lock(mutex);
    auto it = values.find(name);
    if (it == values.end() || it->second.type != Type::Int) {
        throw std::out_of_range("no int property " + name);
    }
    return it->second.ints;
}

std::vector<double> PropertySet::getDoubles(const std::string& name) const {
    std::lock_guard lock(mutex);
    auto it = values.find(name);
    if (it == values.end() || it->second.type != Type::Double) {
        throw std::out_of_range("no double property " + name);
    }
    return it->second.doubles;
}

std::vector<std::string> PropertySet::getStrings(const std::string& name) const {
    std::lock_guard lock(mutex);
    auto it = values.find(name);
    if (it == values.end() || it->second.type != Type::String) {
        throw std::out_of_range("no string property " + name);
    }
    return it->second.strings;
}

// Goes through slot, so this setter may retype the property or lengthen it but never shortens it:
// setInt(name, 7) on {1, 2, 3} gives {7, 2, 3}.
void PropertySet::setInt(const std::string& name, int value, int index) {
    std::lock_guard lock(mutex);
    slot(name, Type::Int, index).ints[static_cast<std::size_t>(index)] = value;
}

void PropertySet::setDouble(const std::string& name, double value, int index) {
    std::lock_guard lock(mutex);
    slot(name, Type::Double, index).doubles[static_cast<std::size_t>(index)] = value;
}

void PropertySet::setString(const std::string& name, const std::string& value, int index) {
    std::lock_guard lock(mutex);
    slot(name, Type::String, index).strings[static_cast<std::size_t>(index)] = value;
}

void PropertySet::setPointer(const std::string& name, void* value, int index) {
    std::lock_guard lock(mutex);
    slot(name, Type::Pointer, index).pointers[static_cast<std::size_t>(index)] = value;
}

// Replaces the whole Value, so the new dimension is exactly newValues.size(), shorter or longer
// than before, and any former type is dropped.
void PropertySet::setInts(const std::string& name, const std::vector<int>& newValues) {
    std::lock_guard lock(mutex);
    Value value;
    value.type = Type::Int;
    value.ints = newValues;
    values[name] = std::move(value);
}

void PropertySet::setDoubles(const std::string& name, const std::vector<double>& newValues) {
    std::lock_guard lock(mutex);
    Value value;
    value.type = Type::Double;
    value.doubles = newValues;
    values[name] = std::move(value);
}

void PropertySet::setStrings(const std::string& name, const std::vector<std::string>& newValues) {
    std::lock_guard lock(mutex);
    Value value;
    value.type = Type::String;
    value.strings = newValues;
    values[name] = std::move(value);
}

// Erasing an absent name does nothing. Removal also works on a sealed set, since the seal only
// limits suiteSet.
void PropertySet::remove(const std::string& name) {
    std::lock_guard lock(mutex);
    values.erase(name);
}

// Only suiteSet reads the flag; the C++ setters and remove keep working on a sealed set.
void PropertySet::seal() {
    std::lock_guard lock(mutex);
    sealed = true;
}

namespace {

// The properties whose dimension the plug-in chooses by setting more values.
bool hasVariableDimension(const std::string& name) {
    // A function-local static, built once on first call and thread-safe under C++11 rules. Listed
    // names are the ones a plug-in lengthens itself, for example adding one choice option per
    // call.
    static const std::set<std::string> names = {kOfxImageEffectPropSupportedContexts,
                                                kOfxImageEffectPropSupportedPixelDepths,
                                                kOfxImageEffectPropSupportedComponents,
                                                kOfxParamPropChoiceOption,
                                                kOfxParamPropPageChild,
                                                kOfxImageEffectPropClipPreferencesSlaveParam};
    return names.count(name) != 0;
}

} // namespace

// Checks run in a fixed order, and the first failing one decides the status: null pointers,
// negative index, unknown name on a sealed set, type mismatch, then an index past the end on a
// sealed set for a fixed-dimension name. An unsealed set accepts any name and index and slot grows
// the property, so index 3 on a new name yields four values, the first three zero.
int PropertySet::suiteSet(const char* name, Type wanted, int index, const void* value) {
    if (name == nullptr || value == nullptr) {
        return kOfxStatErrBadHandle;
    }
    if (index < 0) {
        return kOfxStatErrBadIndex;
    }
    std::lock_guard lock(mutex);
    auto it = values.find(name);
    if (sealed && it == values.end()) {
        return kOfxStatErrUnknown;
    }
    // A plug-in may not change the type of a known property.
    if (it != values.end() && it->second.type != wanted) {
        return kOfxStatErrValue;
    }
    // it is valid here, because a sealed set with an absent name has already returned. For a
    // sealed property with two values, index 2 fails unless the name is variable-dimension, in
    // which case slot appends a third value.
    if (sealed && index >= it->second.size() && !hasVariableDimension(name)) {
        return kOfxStatErrBadIndex;
    }
    Value& slotValue = slot(name, wanted, index);
    const auto i = static_cast<std::size_t>(index);
    switch (wanted) {
    case Type::Int:
        slotValue.ints[i] = *static_cast<const int*>(value);
        break;
    case Type::Double:
        slotValue.doubles[i] = *static_cast<const double*>(value);
        break;
    case Type::String:
        // value points at the caller's const char*. A null one is stored as an empty string;
        // otherwise the text is copied, so the plug-in may reuse its buffer.
        slotValue.strings[i] = *static_cast<const char* const*>(value) == nullptr
                                   ? std::string()
                                   : std::string(*static_cast<const char* const*>(value));
        break;
    case Type::Pointer:
        slotValue.pointers[i] = *static_cast<void* const*>(value);
        break;
    }
    return kOfxStatOK;
}

// Unlike suiteSet, reading never creates or grows a property. A negative index and one past the
// end both give kOfxStatErrBadIndex.
int PropertySet::suiteGet(const char* name, Type wanted, int index, void* value) const {
    if (name == nullptr || value == nullptr) {
        return kOfxStatErrBadHandle;
    }
    std::lock_guard lock(mutex);
    auto it = values.find(name);
    if (it == values.end()) {
        return kOfxStatErrUnknown;
    }
    if (it->second.type != wanted) {
        return kOfxStatErrValue;
    }
    if (index < 0 || index >= it->second.size()) {
        return kOfxStatErrBadIndex;
    }
    const auto i = static_cast<std::size_t>(index);
    switch (wanted) {
    case Type::Int:
        *static_cast<int*>(value) = it->second.ints[i];
        break;
    case Type::Double:
        *static_cast<double*>(value) = it->second.doubles[i];
        break;
    // The pointer refers to the std::string inside the map node. std::map nodes do not move when
    // other names are inserted, so only a write to this property itself changes it.
    case Type::String:
        // Valid until the property changes, as the API promises.
        *static_cast<char**>(value) = const_cast<char*>(it->second.strings[i].c_str());
        break;
    case Type::Pointer:
        *static_cast<void**>(value) = it->second.pointers[i];
        break;
    }
    return kOfxStatOK;
}

// Differs from dimension(): an absent name gives kOfxStatErrUnknown here rather than a count of 0.
int PropertySet::suiteDimension(const char* name, int* count) const {
    if (name == nullptr || count == nullptr) {
        return kOfxStatErrBadHandle;
    }
    std::lock_guard lock(mutex);
    auto it = values.find(name);
    if (it == values.end()) {
        return kOfxStatErrUnknown;
    }
    *count = it->second.size();
    return kOfxStatOK;
}

// Answers kOfxStatOK for a known name and kOfxStatErrUnknown otherwise; the stored values are not
// touched.
int PropertySet::suiteReset(const char* name) {
    if (name == nullptr) {
        return kOfxStatErrBadHandle;
    }
    std::lock_guard lock(mutex);
    return values.count(name) != 0 ? kOfxStatOK : kOfxStatErrUnknown;
}

} // namespace zv::ofxhost
