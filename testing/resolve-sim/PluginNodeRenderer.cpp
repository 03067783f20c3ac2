/*
 * Passes the source through unchanged for every plug-in node, whatever its id or parameters, and
 * returns a message naming the effect.
 */
#include "testing/resolve-sim/PluginNodeRenderer.h"

namespace zv::sim {

QString UnavailablePluginRenderer::render(int, const QString& effectId, const QVariantMap&,
                                          const Image& source, Image& output) {
    output = source;
    return QStringLiteral("plug-in node of ") + effectId +
           QStringLiteral(" passed through: the stand-in runs without a plug-in bundle");
}

} // namespace zv::sim
