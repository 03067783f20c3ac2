#pragma once

// The C++ support library for OFX image-effect plug-ins: factories and their registration,
// descriptors, the effect instance with its clips, images and parameters, the image processor
// that spreads a render over the host's threads, and the status exceptions.
#include "ofx/support/Arguments.h"
#include "ofx/support/Clip.h"
#include "ofx/support/ClipDescriptor.h"
#include "ofx/support/Enums.h"
#include "ofx/support/Exceptions.h"
#include "ofx/support/HostExtensions.h"
#include "ofx/support/Image.h"
#include "ofx/support/ImageEffect.h"
#include "ofx/support/ImageEffectDescriptor.h"
#include "ofx/support/ImageProcessor.h"
#include "ofx/support/ParamDescriptors.h"
#include "ofx/support/Params.h"
#include "ofx/support/PluginFactory.h"
#include "ofx/support/PropertySet.h"
