#pragma once

#include "plugin/MirethFactory.h"
#include "plugin/ParamNames.h"

namespace zv {

// The identity of one effect: the current one (Legacy = false) or the one registered under the
// identifier of earlier releases (Legacy = true). Each instantiation gets its own main entry.
template <bool Legacy>
class MirethRegistration : public MirethFactory,
                           private OFX::FactoryMainEntryHelper<MirethRegistration<Legacy>> {
    using Helper = OFX::FactoryMainEntryHelper<MirethRegistration<Legacy>>;

public:
    MirethRegistration()
        : Helper(Legacy ? params::kLegacyPluginIdentifier : params::kPluginIdentifier,
                 params::kVersionMajor, params::kVersionMinor) {
        legacy = Legacy;
    }

    const std::string& getID() const override { return Helper::getHelperID(); }
    const std::string& getUID() const override { return Helper::getHelperUID(); }
    unsigned int getMajorVersion() const override { return Helper::getHelperMajorVersion(); }
    unsigned int getMinorVersion() const override { return Helper::getHelperMinorVersion(); }
    OfxPluginEntryPoint* getMainEntry() const override { return &Helper::mainEntry; }
};

} // namespace zv
