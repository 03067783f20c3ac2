#pragma once

#include <string>

namespace zv::ofxhost {

// One message a plug-in sent through the message suite.
struct Message {
    std::string type; // kOfxMessageWarning, kOfxMessageError, ...
    std::string id;
    std::string text;
    bool persistent = false; // set with setPersistentMessage

    bool operator==(const Message& other) const = default;
};

} // namespace zv::ofxhost
