#pragma once

#include "plugin/CaptureFrame.h"

#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace zv {

// Which rendered frames showed the complete pattern, per request id, so that a request that
// demands it is captured only from such a frame. Bounded: a new id beyond the 16th empties the
// registry first, and a 17th frame of one id pushes out its oldest. Every operation locks for its
// whole run and calls nothing outside.
class CaptureReadiness {
public:
    static constexpr std::size_t kMaxRequestIds = 16;
    static constexpr std::size_t kMaxFramesPerRequest = 16;

    // Ignores ids that are not request ids (isCaptureRequestId).
    void record(const std::string& id, const CaptureFrame& frame);
    bool contains(const std::string& id, const CaptureFrame& frame) const;
    void erase(const std::string& id);

private:
    mutable std::mutex mutex_;
    std::map<std::string, std::vector<CaptureFrame>> frames_;
};

// The process's registry: the HALD Generator render records, the capture checks, finishCapture
// erases.
extern CaptureReadiness captureReadiness;

} // namespace zv
