/*
 * Gives each LUT size and node graph case the text its pickers show. Both switches cover every
 * enumerator. A value outside them, such as a cast integer, falls through to an empty string.
 */
#include "app/capture/OptionLabels.h"

namespace zv {

QString lutQualityLabel(LutQualityOption option) {
    switch (option) {
    case LutQualityOption::useResolve:
        return QStringLiteral("Use Resolve Setting");
    // The size labels repeat the edge length three times; for example, fast17 (17) reads "17x17x17
    // (Fast)".
    case LutQualityOption::fast17:
        return QStringLiteral("17x17x17 (Fast)");
    case LutQualityOption::standard33:
        return QStringLiteral("33x33x33");
    case LutQualityOption::high64:
        return QStringLiteral("64x64x64");
    case LutQualityOption::high65:
        return QStringLiteral("65x65x65");
    case LutQualityOption::high100:
        return QStringLiteral("100x100x100");
    }
    return {};
}

QString nodeGraphTypeLabel(NodeGraphType type) {
    switch (type) {
    case NodeGraphType::clip:
        return QStringLiteral("Clip");
    case NodeGraphType::timeline:
        return QStringLiteral("Timeline");
    case NodeGraphType::groupPreClip:
        return QStringLiteral("Group Pre-Clip");
    case NodeGraphType::groupPostClip:
        return QStringLiteral("Group Post-Clip");
    }
    return {};
}

} // namespace zv
