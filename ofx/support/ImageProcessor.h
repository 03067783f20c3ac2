#pragma once

#include "ofx/support/Image.h"
#include "ofx/support/ImageEffect.h"
#include "ofxCore.h"

#include <exception>
#include <mutex>

namespace OFX {

// The frame of a CPU pixel loop. A renderer creates a processor, sets the output image and the
// render window, and calls process(), which cuts the window into bands of whole rows and runs
// multiThreadProcessImages once per band on the host's threads. Subclasses only fill a band;
// the processor lives for one render call.
class ImageProcessor {
public:
    explicit ImageProcessor(ImageEffect& effect);
    virtual ~ImageProcessor();
    ImageProcessor(const ImageProcessor&) = delete;
    ImageProcessor& operator=(const ImageProcessor&) = delete;

    void setDstImg(Image* image) { _dstImg = image; }
    void setRenderWindow(OfxRectI window) { _renderWindow = window; }

    // Does nothing when the output image is set and the window is empty or not wholly inside
    // the output's bounds. Otherwise preProcess, the bands (see bandCount), postProcess. An
    // exception thrown by a band is raised again here once every band has finished.
    void process();

    // Runs the band for threadIndex out of threadCount bands.
    virtual void multiThreadFunction(unsigned int threadIndex, unsigned int threadCount);
    // Runs threadCount bands: on this thread when it is 1, else through the host's
    // multi-thread suite (on this thread one after another when the host refuses).
    virtual void multiThread(unsigned int threadCount);
    virtual void preProcess() {}
    virtual void multiThreadProcessImages(OfxRectI procWindow) = 0;
    virtual void postProcess() {}

    // How many bands a window gets: min(cpus, rows * min(columns, 4096) / 4096), at least 1,
    // so that small windows stay on one thread.
    static unsigned int bandCount(OfxRectI window, unsigned int cpus);

protected:
    ImageEffect& _effect;
    Image* _dstImg = nullptr;
    OfxRectI _renderWindow{0, 0, 0, 0};

private:
    static void threadEntry(unsigned int threadIndex, unsigned int threadCount, void* processor);

    std::mutex errorMutex;
    std::exception_ptr firstError;
};

// The CPU count the host reports, 1 without a multi-thread suite.
unsigned int hostCpuCount();

} // namespace OFX
