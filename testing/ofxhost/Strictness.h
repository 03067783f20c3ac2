#pragma once

#include <set>
#include <string>

namespace zv::ofxhost {

// How strictly the host behaves, as real hosts differ. The defaults are those of a host built on
// the published OFX headers; the switches add what some hosts do besides.
struct Strictness {
    // A property set or get on a name the host does not define for that object answers
    // kOfxStatErrUnknown, and an index past a fixed dimension kOfxStatErrBadIndex.
    bool unknownProperties = true;
    // Names left out of the host's tables for effect, clip and parameter descriptors, as a host
    // that does not know them would (setting them then answers kOfxStatErrUnknown).
    std::set<std::string> undefinedProperties;
    // paramSetValue answers kOfxStatErrUnsupported in the create-instance and render actions,
    // where OFX does not promise it.
    bool refuseParamWritesInActions = false;
    // Images are handed over with this many bytes after every row.
    int rowPadding = 0;
    // Images are handed over with negative row bytes: the bottom row last in memory.
    bool negativeRowBytes = false;
};

} // namespace zv::ofxhost
