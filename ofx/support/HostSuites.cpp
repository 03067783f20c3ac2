/*
 * Holds the host's suites in one process-wide record that fetchSuites fills. The required suites
 * are handed out through accessors that throw Exception::HostInadequate while their pointer is
 * still null. Optional suites are read straight from suites(), and callers check them for null
 * themselves.
 */
#include "ofx/support/HostSuites.h"

#include "ofx/support/Exceptions.h"

namespace OFX::Private {

HostSuites& suites() {
    // A function-local static is built on its first call, so it never depends on the order in
    // which static objects are initialised.
    static HostSuites all;
    return all;
}

const OfxPropertySuiteV1& propertySuite() {
    if (suites().property == nullptr) {
        throwHostMissingSuiteException(kOfxPropertySuite);
    }
    return *suites().property;
}

const OfxImageEffectSuiteV1& imageEffectSuite() {
    if (suites().imageEffect == nullptr) {
        throwHostMissingSuiteException(kOfxImageEffectSuite);
    }
    return *suites().imageEffect;
}

const OfxParameterSuiteV1& parameterSuite() {
    if (suites().parameter == nullptr) {
        throwHostMissingSuiteException(kOfxParameterSuite);
    }
    return *suites().parameter;
}

OfxPropertySetHandle effectProperties(OfxImageEffectHandle handle) {
    OfxPropertySetHandle props = nullptr;
    throwSuiteStatusException(imageEffectSuite().getPropertySet(handle, &props));
    return props;
}

void fetchSuites() {
    HostSuites& s = suites();
    if (s.host == nullptr || s.host->fetchSuite == nullptr) {
        throwHostMissingSuiteException("a host (setHost was not called)");
    }
    auto fetch = [&](const char* name, int version) {
        return s.host->fetchSuite(s.host->host, name, version);
    };
    s.property = static_cast<const OfxPropertySuiteV1*>(fetch(kOfxPropertySuite, 1));
    s.imageEffect = static_cast<const OfxImageEffectSuiteV1*>(fetch(kOfxImageEffectSuite, 1));
    s.parameter = static_cast<const OfxParameterSuiteV1*>(fetch(kOfxParameterSuite, 1));
    s.memory = static_cast<const OfxMemorySuiteV1*>(fetch(kOfxMemorySuite, 1));
    s.multiThread = static_cast<const OfxMultiThreadSuiteV1*>(fetch(kOfxMultiThreadSuite, 1));
    s.messageV2 = static_cast<const OfxMessageSuiteV2*>(fetch(kOfxMessageSuite, 2));
    // When the host offers version 2 of the message suite, that pointer also serves the version-1
    // calls; version 1 is fetched only when version 2 is missing.
    s.message = s.messageV2 != nullptr
                    ? reinterpret_cast<const OfxMessageSuiteV1*>(s.messageV2)
                    : static_cast<const OfxMessageSuiteV1*>(fetch(kOfxMessageSuite, 1));
    // The checks come after every fetch, so the optional suites are already stored when a required
    // one turns out to be missing.
    if (s.property == nullptr) {
        throwHostMissingSuiteException(kOfxPropertySuite);
    }
    if (s.imageEffect == nullptr) {
        throwHostMissingSuiteException(kOfxImageEffectSuite);
    }
    if (s.parameter == nullptr) {
        throwHostMissingSuiteException(kOfxParameterSuite);
    }
}

} // namespace OFX::Private
