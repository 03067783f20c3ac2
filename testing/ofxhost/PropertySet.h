#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace zv::ofxhost {

// A host-side OFX property set: named properties, each holding one or more values of one type.
// The plug-in reaches it through the property suite (its address is the OfxPropertySetHandle);
// tests read and change it directly. Reads and writes are serialised, so renders on several
// threads may use one set.
class PropertySet {
public:
    enum class Type { Pointer, String, Double, Int };

    PropertySet() = default;
    PropertySet(const PropertySet& other);
    PropertySet& operator=(const PropertySet& other);

    bool has(const std::string& name) const;
    Type type(const std::string& name) const;     // throws std::out_of_range when absent
    int dimension(const std::string& name) const; // 0 when absent
    std::vector<std::string> names() const;       // sorted

    // Getters throw std::out_of_range naming the property when it or the index is missing, and
    // std::invalid_argument when it holds another type.
    int getInt(const std::string& name, int index = 0) const;
    double getDouble(const std::string& name, int index = 0) const;
    std::string getString(const std::string& name, int index = 0) const;
    void* getPointer(const std::string& name, int index = 0) const;
    std::vector<int> getInts(const std::string& name) const;
    std::vector<double> getDoubles(const std::string& name) const;
    std::vector<std::string> getStrings(const std::string& name) const;

    // Setters create the property (of the value's type) when absent and grow it to the index;
    // they replace a property of another type.
    void setInt(const std::string& name, int value, int index = 0);
    void setDouble(const std::string& name, double value, int index = 0);
    void setString(const std::string& name, const std::string& value, int index = 0);
    void setPointer(const std::string& name, void* value, int index = 0);
    void setInts(const std::string& name, const std::vector<int>& values);
    void setDoubles(const std::string& name, const std::vector<double>& values);
    void setStrings(const std::string& name, const std::vector<std::string>& values);
    void remove(const std::string& name);

    // From now on the property suite may only set the names already here (kOfxStatErrUnknown
    // otherwise), within their dimension unless it is variable (kOfxStatErrBadIndex otherwise),
    // as a host with fixed tables answers. The host's own setters stay free. Copies keep it.
    void seal();

    // Equal names, types and values (pointers compared by address).
    friend bool operator==(const PropertySet& a, const PropertySet& b);

    // What the property suite needs: a status instead of exceptions, a string pointer that stays
    // valid until that property changes.
    struct Value {
        Type type = Type::Int;
        std::vector<int> ints;
        std::vector<double> doubles;
        std::vector<std::string> strings;
        std::vector<void*> pointers;

        int size() const;
        bool operator==(const Value& other) const = default;
    };
    int suiteSet(const char* name, Type type, int index, const void* value);
    int suiteGet(const char* name, Type type, int index, void* value) const;
    int suiteDimension(const char* name, int* count) const;
    int suiteReset(const char* name);

private:
    const Value& find(const std::string& name, Type type, int index) const;
    Value& slot(const std::string& name, Type type, int index);

    mutable std::mutex mutex;
    std::map<std::string, Value> values;
    bool sealed = false;
};

} // namespace zv::ofxhost
