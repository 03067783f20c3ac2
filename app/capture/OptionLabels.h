#pragma once

#include "app/capture/LutQualityOption.h"
#include "app/capture/NodeGraphType.h"

#include <QString>

// What every picker shows for a LUT size and a node graph: the panel, the custom-export window,
// the settings window and the setup wizard list the same words.
namespace zv {

QString lutQualityLabel(LutQualityOption option);
QString nodeGraphTypeLabel(NodeGraphType type);

} // namespace zv
