/*
 * Keeps the registry as one map from request id to a short list of frames, with every operation
 * under the single mutex.
 */
#include "plugin/CaptureReadiness.h"

#include "plugin/CaptureRequestId.h"

#include <algorithm>

namespace zv {

CaptureReadiness captureReadiness;

void CaptureReadiness::record(const std::string& id, const CaptureFrame& frame) {
    if (!isCaptureRequestId(id))
        return;
    std::lock_guard lock(mutex_);
    // Clears everything rather than evicting one id: with 16 ids held, a 17th new id empties the
    // map, while a known id never does.
    if (frames_.size() >= kMaxRequestIds && !frames_.contains(id))
        frames_.clear();
    std::vector<CaptureFrame>& list = frames_[id];
    // A repeated frame is not added twice, so rendering the same frame again pushes out nothing
    // older.
    if (std::find(list.begin(), list.end(), frame) != list.end())
        return;
    // Frames are kept oldest first, so erasing the front drops the earliest recorded one.
    if (list.size() >= kMaxFramesPerRequest)
        list.erase(list.begin());
    list.push_back(frame);
}

bool CaptureReadiness::contains(const std::string& id, const CaptureFrame& frame) const {
    std::lock_guard lock(mutex_);
    const auto it = frames_.find(id);
    return it != frames_.end() &&
           std::find(it->second.begin(), it->second.end(), frame) != it->second.end();
}

void CaptureReadiness::erase(const std::string& id) {
    std::lock_guard lock(mutex_);
    frames_.erase(id);
}

} // namespace zv
