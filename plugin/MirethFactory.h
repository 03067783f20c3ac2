#pragma once

#include "ofx/support/PluginFactory.h"

#include <string>

namespace zv {

// Describes either effect and creates its instances; the two effects differ only in identifier
// and labels. The identity comes from MirethRegistration, so this class is abstract.
class MirethFactory : public OFX::PluginFactory {
public:
    void load() override {}
    void unload() override {}
    void describe(OFX::ImageEffectDescriptor& desc) override;
    void describeInContext(OFX::ImageEffectDescriptor& desc, OFX::ContextEnum context) override;
    OFX::ImageEffect* createInstance(OfxImageEffectHandle handle,
                                     OFX::ContextEnum context) override;

protected:
    bool legacy = false;
};

} // namespace zv
