#pragma once

// The host and its suites as the plug-in fetched them at load; internal to the support library.

#include "ofxImageEffect.h"

namespace OFX::Private {

struct HostSuites {
    OfxHost* host = nullptr;
    const OfxPropertySuiteV1* property = nullptr;
    const OfxImageEffectSuiteV1* imageEffect = nullptr;
    const OfxParameterSuiteV1* parameter = nullptr;
    const OfxMemorySuiteV1* memory = nullptr;
    const OfxMultiThreadSuiteV1* multiThread = nullptr; // may be missing
    const OfxMessageSuiteV1* message = nullptr;         // may be missing
    const OfxMessageSuiteV2* messageV2 = nullptr;       // may be missing
};

HostSuites& suites();

// The suites the support library cannot work without; each throws the host-inadequate exception
// when the host has none (before load, or a host without it).
const OfxPropertySuiteV1& propertySuite();
const OfxImageEffectSuiteV1& imageEffectSuite();
const OfxParameterSuiteV1& parameterSuite();

// The property set of an effect handle (descriptor or instance).
OfxPropertySetHandle effectProperties(OfxImageEffectHandle handle);

// Fetches the suites from the host given by setHost; throws when a required one is missing.
void fetchSuites();

} // namespace OFX::Private
