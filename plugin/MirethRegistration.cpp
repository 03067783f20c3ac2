#include "plugin/MirethRegistration.h"

namespace OFX::Plugin {

// The current effect first, then the legacy one: hosts list them in this order.
void getPluginIDs(PluginFactoryArray& ids) {
    static zv::MirethRegistration<false> mirethPlugin;
    static zv::MirethRegistration<true> mirethPluginLegacy;
    ids.push_back(&mirethPlugin);
    ids.push_back(&mirethPluginLegacy);
}

} // namespace OFX::Plugin
