#pragma once

// A small OFX host for tests, tools and the colour-application stand-in. It loads a plug-in
// bundle with dlopen, answers the property, parameter, image-effect, memory, multi-thread (real
// worker threads) and message suites, and renders 32-bit float RGBA images.
//
//     zv::ofxhost::Host host;                        // one per process
//     std::string error;
//     auto bundle = host.loadBundle("build/ZeloVantis.ofx.bundle", error);
//     zv::ofxhost::Plugin& plugin = bundle->plugin(0); // or bundle->findPlugin(identifier)
//     plugin.describe();                             // effect properties: plugin.descriptor()
//     auto node = plugin.createInstance(kOfxImageEffectContextFilter, {{"mode", 1}}, error);
//     node->editParam("mode", 0);                    // a user edit, with instance-changed
//     node->setSourceImage(std::make_shared<FloatImage>(OfxRectI{0, 0, 64, 64}, 1, 0, 0, 1));
//     FloatImage out(OfxRectI{0, 0, 64, 64}, 0, 0, 0, 0);
//     OfxStatus status = node->render(RenderRequest{}, out);
//     node->stringParam("status"); node->messages();
//
// Files: Host (suites, threads, messages without an effect), Bundle (a loaded binary), Plugin
// (describe, instances), Instance (parameters, clips, render), Effect/Param/Clip (what the
// handles point to), PropertySet, FloatImage, RenderRequest, ImageFiles (float image files).

#include "testing/ofxhost/Bundle.h"
#include "testing/ofxhost/Clip.h"
#include "testing/ofxhost/Effect.h"
#include "testing/ofxhost/FloatImage.h"
#include "testing/ofxhost/Host.h"
#include "testing/ofxhost/ImageFiles.h"
#include "testing/ofxhost/Instance.h"
#include "testing/ofxhost/Message.h"
#include "testing/ofxhost/Param.h"
#include "testing/ofxhost/Plugin.h"
#include "testing/ofxhost/PropertySet.h"
#include "testing/ofxhost/RenderRequest.h"
