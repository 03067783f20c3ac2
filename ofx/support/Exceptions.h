#pragma once

#include "ofxCore.h"

#include <stdexcept>
#include <string>

// The support library's exceptions. Each one stops at the plug-in's entry point, which turns it
// into the status named beside it; no exception ever reaches the host.
namespace OFX::Exception {

// A suite call failed, or the plug-in gives up with a status of its choice: that status.
class Suite : public std::runtime_error {
public:
    explicit Suite(OfxStatus status, const std::string& what = "OFX suite call failed");
    OfxStatus status() const { return stat; }

private:
    OfxStatus stat;
};

// The host lacks a suite or feature the plug-in needs: kOfxStatErrMissingHostFeature.
class HostInadequate : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The host does not know a property: kOfxStatErrUnknown.
class PropertyUnknownToHost : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The host refused a property's value or type: kOfxStatErrValue.
class PropertyValueIllegalToHost : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace OFX::Exception

namespace OFX {

// Throws the exception for a failed status (std::bad_alloc for kOfxStatErrMemory); does
// nothing for kOfxStatOK and the reply statuses.
void throwSuiteStatusException(OfxStatus status);

// Throws Exception::HostInadequate naming the suite.
[[noreturn]] void throwHostMissingSuiteException(const std::string& suiteName);

// The status that the entry point returns for the exception being handled; call it only
// inside a catch block.
OfxStatus statusForCurrentException() noexcept;

} // namespace OFX
