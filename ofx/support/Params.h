#pragma once

#include "ofx/support/PropertySet.h"
#include "ofxParam.h"

#include <string>

namespace OFX {

// An instance's parameters: the value and the flags a plug-in reads and changes while running.
// The effect instance fetches and owns them. Failures throw the status exceptions.
class Param {
public:
    Param(const std::string& name, OfxParamHandle handle);
    virtual ~Param() = default;
    Param(const Param&) = delete;
    Param& operator=(const Param&) = delete;

    const std::string& getName() const { return name; }
    PropertySet& getPropertySet() { return props; }

    void setEnabled(bool enabled);
    void setIsSecret(bool secret);
    bool getIsEnabled() const;
    bool getIsSecret() const;

protected:
    std::string name;
    OfxParamHandle handle;
    PropertySet props;
};

// What integer and choice parameters share: an int value.
class IntValuedParam : public Param {
public:
    using Param::Param;
    void getValue(int& value) const;
    int getValue() const;
    void getValueAtTime(double time, int& value) const;
    int getValueAtTime(double time) const;
    void setValue(int value);
};

class IntParam : public IntValuedParam {
public:
    using IntValuedParam::IntValuedParam;
};

class BooleanParam : public Param {
public:
    using Param::Param;
    void getValue(bool& value) const;
    bool getValue() const;
    void getValueAtTime(double time, bool& value) const;
    bool getValueAtTime(double time) const;
    void setValue(bool value);
};

// The value is the chosen option's index.
class ChoiceParam : public IntValuedParam {
public:
    using IntValuedParam::IntValuedParam;
    int getNOptions() const;
};

class StringParam : public Param {
public:
    using Param::Param;
    void getValue(std::string& value) const;
    std::string getValue() const;
    void getValueAtTime(double time, std::string& value) const;
    std::string getValueAtTime(double time) const;
    void setValue(const std::string& value);
};

class PushButtonParam : public Param {
public:
    using Param::Param;
};

} // namespace OFX
