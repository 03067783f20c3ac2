/*
 * Owns a dlopen'ed plug-in binary and the Plugin objects made from it. binaryPathFor turns a
 * bundle folder into the path of its Linux x86-64 binary.
 */
#include "testing/ofxhost/Bundle.h"

#include "testing/ofxhost/Plugin.h"

#include <dlfcn.h>
#include <filesystem>
#include <stdexcept>

namespace zv::ofxhost {

Bundle::Bundle(std::string binaryPath, void* handle)
    : binary(std::move(binaryPath)), library(handle) {}

Bundle::~Bundle() {
    for (auto& plugin : plugins) {
        plugin->unload();
    }
    plugins.clear();
    // The library is closed only after every plug-in was unloaded and destroyed, since their code
    // lives in this library.
    dlclose(library);
}

std::string Bundle::binaryPathFor(const std::string& path) {
    namespace fs = std::filesystem;
    const fs::path given(path);
    std::error_code ec;
    if (!fs::is_directory(given, ec)) {
        return path;
    }
    // "X.ofx.bundle" holds "Contents/Linux-x86-64/X.ofx".
    std::string name = given.filename().string();
    // A trailing slash leaves the file name empty, so for 'Blur.ofx.bundle/' the name
    // 'Blur.ofx.bundle' comes from the parent path.
    if (name.empty()) {
        name = given.parent_path().filename().string();
    }
    const std::string suffix = ".bundle";
    // 'Blur.ofx.bundle' becomes 'Blur.ofx', while a name that is just '.bundle' stays whole.
    if (name.size() > suffix.size() && name.ends_with(suffix)) {
        name.resize(name.size() - suffix.size());
    }
    return (given / "Contents" / "Linux-x86-64" / name).string();
}

Plugin& Bundle::plugin(int index) const {
    if (index < 0 || index >= pluginCount()) {
        throw std::out_of_range("no plug-in at index " + std::to_string(index));
    }
    return *plugins[static_cast<std::size_t>(index)];
}

Plugin* Bundle::findPlugin(const std::string& identifier) const {
    for (const auto& plugin : plugins) {
        if (plugin->identifier() == identifier) {
            return plugin.get();
        }
    }
    return nullptr;
}

} // namespace zv::ofxhost
