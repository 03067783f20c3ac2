#pragma once

#include <QtGlobal>
#include <array>
#include <optional>

// Which of the colour application's node graphs holds the HALD node. The number of each case is
// what the generated programs receive, so it must never change.
namespace zv {

enum class NodeGraphType {
    clip = 1,
    timeline = 4,
    groupPreClip = 2,
    groupPostClip = 3,
};

// Every case, in the order the pickers list them.
inline constexpr std::array<NodeGraphType, 4> kAllNodeGraphTypes = {
    NodeGraphType::clip, NodeGraphType::timeline, NodeGraphType::groupPreClip,
    NodeGraphType::groupPostClip};

constexpr int rawValue(NodeGraphType type) {
    return static_cast<int>(type);
}

// The case with this number, or none.
constexpr std::optional<NodeGraphType> nodeGraphTypeFromRaw(qint64 raw) {
    for (NodeGraphType type : kAllNodeGraphTypes) {
        if (rawValue(type) == raw)
            return type;
    }
    return std::nullopt;
}

} // namespace zv
