#pragma once

#include "testing/ofxhost/PropertySet.h"

#include <mutex>
#include <string>
#include <variant>
#include <vector>

namespace zv::ofxhost {

// A parameter's value as the host stores it: int for integer, choice and Boolean parameters,
// double for double parameters, text for string parameters. Pages, groups and push buttons hold
// no value (std::monostate).
using ParamValue = std::variant<std::monostate, int, double, std::string>;

// One parameter of a descriptor or an instance: its script name, OFX type
// (kOfxParamType...), properties, and on an instance its current value. Parameters are not
// animated here: a value read at any time is the current one.
class Param {
public:
    Param(std::string name, std::string type);

    const std::string& name() const { return paramName; }
    const std::string& type() const { return paramType; }
    PropertySet& properties() { return props; }
    const PropertySet& properties() const { return props; }

    ParamValue value() const;
    // Throws std::invalid_argument when the value's kind does not fit the parameter's type.
    void setValue(const ParamValue& value);

    // Every value the plug-in asked to set through the parameter suite, oldest first, whether the
    // host took it or refused it: a host may treat each write as an edit of the project.
    std::vector<ParamValue> pluginWrites() const;
    void notePluginWrite(const ParamValue& value);

    // For the parameter suite: the current string's characters, valid until the value changes.
    const char* stringData() const;

    // The value kind that a parameter of this OFX type holds.
    static ParamValue emptyValueFor(const std::string& type);

private:
    std::string paramName;
    std::string paramType;
    PropertySet props;
    mutable std::mutex mutex;
    ParamValue current;
    std::vector<ParamValue> writes;
};

} // namespace zv::ofxhost
