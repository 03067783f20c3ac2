/*
 * Renders the scene's current clip. It starts from a generated source picture and passes it
 * through each enabled node of each graph in the chain, in order. Plug-in nodes go through
 * plugins_ and every other node through grades_. Each node's problem text is collected with the
 * graph name and node position, and rendering continues after a problem.
 */
#include "testing/resolve-sim/ClipRenderer.h"

#include "testing/resolve-sim/RenderChain.h"

#include <algorithm>

namespace zv::sim {

Image sourcePicture(const SourcePicture& source) {
    Image image(source.width, source.height);
    // The spans are clamped to at least 1, so a one-pixel-wide or one-pixel-high source does not
    // divide by zero.
    const float spanX = static_cast<float>(std::max(source.width - 1, 1));
    const float spanY = static_cast<float>(std::max(source.height - 1, 1));
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            float* p = image.pixel(x, y);
            if (source.colour) {
                std::copy(source.colour->begin(), source.colour->end(), p);
            } else {
                // With no colour set, red runs 0 to 1 from left to right, green runs 0 to 1 from
                // top to bottom, and blue is 1 minus half of red. For a width of 3, x=2 gives red
                // 1.0 and blue 0.5.
                p[0] = static_cast<float>(x) / spanX;
                p[1] = static_cast<float>(y) / spanY;
                p[2] = 1.0f - 0.5f * p[0];
            }
            p[3] = 1.0f;
        }
    }
    return image;
}

RenderResult ClipRenderer::render(const SimScene& scene) {
    RenderResult result;
    const RenderChain chain = currentChain(scene);
    // With no clip, the result keeps rendered false and no image.
    if (!chain.clip)
        return result;
    result.rendered = true;
    result.image = sourcePicture(chain.clip->source);
    for (const ChainGraph& graph : chain.graphs) {
        int index = 0;
        for (const Node& node : *graph.graph) {
            // The counter increments before the enabled check, so the reported number is the
            // node's 1-based position in its graph, with disabled nodes counted.
            ++index;
            if (!node.enabled)
                continue;
            QString problem;
            if (node.effect.kind == NodeEffect::Kind::Plugin) {
                Image output;
                problem = plugins_.render(node.id, node.effect.pluginEffect,
                                          node.effect.pluginParams, result.image, output);
                // A plug-in output is used only when there is no problem and its size matches. A
                // size mismatch with no problem text keeps the previous image and reports nothing.
                if (problem.isEmpty() && output.width == result.image.width &&
                    output.height == result.image.height)
                    result.image = std::move(output);
            } else {
                problem = grades_.apply(node.effect, result.image);
            }
            if (!problem.isEmpty())
                result.problems << graph.name + QStringLiteral(" node ") + QString::number(index) +
                                       QStringLiteral(": ") + problem;
        }
    }
    return result;
}

} // namespace zv::sim
