/*
 * Holds one parameter's value in a variant whose kind is fixed at construction from its OFX type,
 * together with a log of the plug-in's writes. The mutex guards both, so host and plug-in threads
 * can read and write concurrently.
 */
#include "testing/ofxhost/Param.h"

#include "ofxParam.h"

#include <stdexcept>

namespace zv::ofxhost {

Param::Param(std::string name, std::string type)
    : paramName(std::move(name)), paramType(std::move(type)), current(emptyValueFor(paramType)) {}

ParamValue Param::emptyValueFor(const std::string& type) {
    if (type == kOfxParamTypeInteger || type == kOfxParamTypeChoice ||
        type == kOfxParamTypeBoolean) {
        return 0;
    }
    if (type == kOfxParamTypeDouble) {
        return 0.0;
    }
    if (type == kOfxParamTypeString) {
        return std::string();
    }
    return std::monostate{};
}

ParamValue Param::value() const {
    std::lock_guard lock(mutex);
    return current;
}

void Param::setValue(const ParamValue& value) {
    // The kind never changes after construction, since every assignment keeps it; for example, an
    // integer parameter given 1.0 throws.
    if (value.index() != current.index()) {
        throw std::invalid_argument("parameter " + paramName + " (" + paramType +
                                    ") cannot hold a value of that kind");
    }
    std::lock_guard lock(mutex);
    current = value;
}

std::vector<ParamValue> Param::pluginWrites() const {
    std::lock_guard lock(mutex);
    return writes;
}

void Param::notePluginWrite(const ParamValue& value) {
    std::lock_guard lock(mutex);
    writes.push_back(value);
}

const char* Param::stringData() const {
    std::lock_guard lock(mutex);
    const auto* text = std::get_if<std::string>(&current);
    // A parameter that holds no string yields nullptr.
    return text == nullptr ? nullptr : text->c_str();
}

} // namespace zv::ofxhost
