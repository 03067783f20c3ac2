/*
 * Works out the shown clip and collects pointers to its graphs in render order. The pointers point
 * into the scene, so a chain is valid only while the scene is left unchanged.
 */
#include "testing/resolve-sim/RenderChain.h"

namespace zv::sim {

int currentClipIndex(const SimScene& scene) {
    if (!scene.project || !scene.project->timeline)
        return -1;
    const Timeline& timeline = *scene.project->timeline;
    // A set current item is used as given; without one, the first clip is used, and -1 means there
    // are no clips.
    if (timeline.currentItem >= 0)
        return timeline.currentItem;
    return timeline.clips.empty() ? -1 : 0;
}

const ColorGroup* groupOf(const Project& project, const Clip& clip) {
    // An empty group name means the clip is in no group; otherwise the first group with that name
    // wins.
    if (clip.group.isEmpty())
        return nullptr;
    for (const ColorGroup& group : project.groups)
        if (group.name == clip.group)
            return &group;
    return nullptr;
}

RenderChain currentChain(const SimScene& scene) {
    RenderChain chain;
    chain.clipIndex = currentClipIndex(scene);
    if (chain.clipIndex < 0)
        return chain;
    const Project& project = *scene.project;
    const Timeline& timeline = *project.timeline;
    chain.clip = &timeline.clips[chain.clipIndex];
    const ColorGroup* group = groupOf(project, *chain.clip);
    if (group && group->preClip)
        chain.graphs.push_back({QStringLiteral("Group Pre-Clip"), &*group->preClip});
    const GradeVersion& version = chain.clip->versions[chain.clip->currentVersion];
    for (std::size_t layer = 0; layer < version.layers.size(); ++layer)
        chain.graphs.push_back(
            {QStringLiteral("Clip L") + QString::number(layer + 1), &version.layers[layer]});
    if (group && group->postClip)
        chain.graphs.push_back({QStringLiteral("Group Post-Clip"), &*group->postClip});
    // The timeline graph counts only when the timeline offers one and it exists.
    if (timeline.offersGraph && timeline.graph)
        chain.graphs.push_back({QStringLiteral("Timeline"), &*timeline.graph});
    return chain;
}

} // namespace zv::sim
