#include "corvane_editor_canvas/snapping/entity_snapping.hpp"

#include "corvane_document/project/placement.hpp"
#include "corvane_editor_canvas/entity_geom/screen_geometry.hpp"
#include "corvane_editor_canvas/picking/entity_hit_test.hpp"
#include "corvane_editor_canvas/snapping/snap_candidate.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>

namespace corvane::editor_canvas {
namespace {

using namespace document;

LocalBox moved(LocalBox box, float dx, float dy) {
    return {{box.min.x + dx, box.min.y + dy}, {box.max.x + dx, box.max.y + dy}};
}

/// The frame's edges win over a neighbour only when strictly closer.
void snap_to_frame_edges(SnapCandidate& candidate, float low, float high, float extent, const LocalBox& frame,
                         float threshold) {
    const std::array<std::pair<float, float>, 4> pairs{{{0, low}, {extent, low}, {0, high}, {extent, high}}};
    for (const auto& [edge, own] : pairs) {
        const float offset = edge - own;
        if (std::abs(offset) > threshold) continue;
        if (candidate.kind != SnapKind::None && std::abs(offset) >= std::abs(candidate.offset)) continue;
        candidate = {SnapKind::Align, edge, offset, frame};
    }
}

/// Where a spacing marker crosses: the middle of the overlap, or the mean of both spans when they do not overlap.
float marker_position(float a_low, float a_high, float b_low, float b_high) {
    const float low = std::max(a_low, b_low), high = std::min(a_high, b_high);
    return low <= high ? (low + high) / 2 : (a_low + a_high + b_low + b_high) / 4;
}

std::optional<SnapGuide> x_guide(const SnapCandidate& x, const LocalBox& b) {
    const LocalBox& r = x.target;
    const float y = marker_position(b.min.y, b.max.y, r.min.y, r.max.y);
    switch (x.kind) {
    case SnapKind::Align:
        return SnapGuide{x.coordinate, std::min(b.min.y, r.min.y), x.coordinate, std::max(b.max.y, r.max.y), false};
    case SnapKind::GapBefore: return SnapGuide{b.max.x, y, r.min.x, y, true};
    case SnapKind::GapAfter: return SnapGuide{r.max.x, y, b.min.x, y, true};
    case SnapKind::None: break;
    }
    return std::nullopt;
}

std::optional<SnapGuide> y_guide(const SnapCandidate& y, const LocalBox& b) {
    const LocalBox& r = y.target;
    const float x = marker_position(b.min.x, b.max.x, r.min.x, r.max.x);
    switch (y.kind) {
    case SnapKind::Align:
        return SnapGuide{std::min(b.min.x, r.min.x), y.coordinate, std::max(b.max.x, r.max.x), y.coordinate, false};
    case SnapKind::GapBefore: return SnapGuide{x, b.max.y, x, r.min.y, true};
    case SnapKind::GapAfter: return SnapGuide{x, r.max.y, x, b.min.y, true};
    case SnapKind::None: break;
    }
    return std::nullopt;
}

} // namespace

SnappedMove snap_entity_move(const Project& project, EntityID entity, Position target, float zoom) {
    // Boxes are measured where the entities are seen, their groups' transforms included.
    const std::vector<EntityPlacement> placements = flatten_visible_entities(project);
    std::unordered_map<EntityID, const Transform*> world;
    world.reserve(placements.size());
    for (const EntityPlacement& placement : placements) world.emplace(placement.id, &placement.transform);
    const auto placed_bounds = [&](EntityID id, const Entity& source) {
        Entity placed = source;
        if (const auto found = world.find(id); found != world.end()) placed.transform = *found->second;
        return std::pair{entity_rotated_bounds(placed), placed.transform.position};
    };
    const Entity* moving_entity = project.entities.find(entity);
    if (!moving_entity) return {{}, target};
    const auto [own_bounds, own_position] = placed_bounds(entity, *moving_entity);
    const LocalBox moving = moved(own_bounds, target.x - own_position.x, target.y - own_position.y);
    std::vector<LocalBox> candidates;
    candidates.reserve(project.entities.size());
    for (const auto& [id, other] : project.entities)
        if (id != entity && other.visible) candidates.push_back(placed_bounds(id, other).first);
    const float threshold = canvas_tolerance(snap_tolerance, zoom);
    SnapCandidate x = find_snap_candidate(SnapAxis::X, moving, candidates, threshold);
    SnapCandidate y = find_snap_candidate(SnapAxis::Y, moving, candidates, threshold);
    const float width = project.frame.width(), height = project.frame.height();
    const LocalBox frame{{0, 0}, {width, height}};
    snap_to_frame_edges(x, moving.min.x, moving.max.x, width, frame, threshold);
    snap_to_frame_edges(y, moving.min.y, moving.max.y, height, frame, threshold);

    const float ox = x.kind == SnapKind::None ? 0 : x.offset, oy = y.kind == SnapKind::None ? 0 : y.offset;
    const LocalBox snapped = moved(moving, ox, oy);
    SnappedMove result{{}, {target.x + ox, target.y + oy}};
    result.guides.reserve(2);
    if (auto guide = x_guide(x, snapped)) result.guides.push_back(*guide);
    if (auto guide = y_guide(y, snapped)) result.guides.push_back(*guide);
    return result;
}

} // namespace corvane::editor_canvas
