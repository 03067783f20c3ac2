#pragma once

#include <memory>
#include <string>
#include <vector>

namespace zv::ofxhost {

class Plugin;

// A loaded plug-in binary and the plug-ins it offers. Destroying it unloads every plug-in that
// was loaded and closes the binary.
class Bundle {
public:
    ~Bundle();
    Bundle(const Bundle&) = delete;
    Bundle& operator=(const Bundle&) = delete;

    // The binary inside an "X.ofx.bundle" folder (Contents/Linux-x86-64/X.ofx), or the path
    // itself when it is a file.
    static std::string binaryPathFor(const std::string& path);

    const std::string& binaryPath() const { return binary; }
    int pluginCount() const { return static_cast<int>(plugins.size()); }
    Plugin& plugin(int index) const;                         // throws std::out_of_range
    Plugin* findPlugin(const std::string& identifier) const; // nullptr when absent

private:
    friend class Host;
    Bundle(std::string binaryPath, void* library);

    std::string binary;
    void* library;
    std::vector<std::unique_ptr<Plugin>> plugins;
};

} // namespace zv::ofxhost
