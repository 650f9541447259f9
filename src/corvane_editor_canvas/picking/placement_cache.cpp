#include "corvane_editor_canvas/picking/placement_cache.hpp"

#include "corvane_document/project/placement.hpp"

namespace corvane::editor_canvas {
namespace {

using namespace document;

std::vector<CachedPlacement> place(const Project& project) {
    std::vector<CachedPlacement> out;
    for (const EntityPlacement& placement : entities_in_paint_order(project))
        if (const auto index = project.entities.index_of(placement.id))
            out.push_back({placement.id, *index, placement.transform, placement.visible});
    return out;
}

} // namespace

const std::vector<CachedPlacement>& PlacementCache::paint_order(ProjectID id, const Project& project,
                                                                std::optional<std::uint64_t> generation) {
    if (!generation) return scratch_ = place(project);
    Entry& entry = entries_[id];
    if (entry.generation != *generation) {
        entry.generation = *generation;
        entry.placements = place(project);
    }
    return entry.placements;
}

} // namespace corvane::editor_canvas
