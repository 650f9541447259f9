#include "corvane_editor_core/arrangement/arrangement.hpp"

#include "corvane_base/numeric.hpp"
#include "corvane_base/overloaded.hpp"
#include "corvane_document/project/placement.hpp"

#include <algorithm>
#include <cmath>
#include <compare>

namespace corvane::editor_core {
namespace {

using namespace document;

bool all_usable(const ArrangeCommand& command) {
    return match(
        command, [](const Translate& move) { return all_finite(move.dx, move.dy); },
        [](const Scale& scale) {
            return std::isfinite(scale.factor) && scale.factor > 0 && all_finite(scale.pivot_x, scale.pivot_y);
        },
        [](const Rotate& rotate) { return all_finite(rotate.angle, rotate.pivot_x, rotate.pivot_y); },
        [](const Align&) { return true; }, [](const Distribute&) { return true; });
}

Transform moved(Transform world, float dx, float dy) {
    world.position.x += dx;
    world.position.y += dy;
    return world;
}

Transform scaled(Transform world, const Scale& scale) {
    world.position.x = scale.pivot_x + (world.position.x - scale.pivot_x) * scale.factor;
    world.position.y = scale.pivot_y + (world.position.y - scale.pivot_y) * scale.factor;
    world.scale *= scale.factor;
    return world;
}

Transform rotated(Transform world, const Rotate& rotate) {
    const float c = std::cos(rotate.angle);
    const float s = std::sin(rotate.angle);
    const float dx = world.position.x - rotate.pivot_x;
    const float dy = world.position.y - rotate.pivot_y;
    world.position.x = rotate.pivot_x + c * dx - s * dy;
    world.position.y = rotate.pivot_y + s * dx + c * dy;
    world.rotation += rotate.angle;
    return world;
}

Transform aligned(const ArrangementTargets& targets, const ArrangementTarget& target, const Align& align) {
    const Bounds& r =
        align.reference == AlignmentReference::Selection ? targets.selection_bounds : targets.project_rectangle;
    const Bounds& b = target.bounds;
    const float center_x = (r.min.x + r.max.x) * 0.5f;
    const float center_y = (r.min.y + r.max.y) * 0.5f;
    float dx = 0, dy = 0;
    switch (align.alignment) {
    case Alignment::Left: dx = r.min.x - b.min.x; break;
    case Alignment::HorizontalCenter: dx = center_x - (b.min.x + b.max.x) * 0.5f; break;
    case Alignment::Right: dx = r.max.x - b.max.x; break;
    case Alignment::Top: dy = r.min.y - b.min.y; break;
    case Alignment::VerticalCenter: dy = center_y - (b.min.y + b.max.y) * 0.5f; break;
    case Alignment::Bottom: dy = r.max.y - b.max.y; break;
    }
    return moved(target.world, dx, dy);
}

/// The target as it is wanted in the world, or none when the command leaves it where it is.
using Wanted = std::pair<const ArrangementTarget*, Transform>;

std::vector<Wanted> distributed(const ArrangementTargets& targets, DistributionAxis axis) {
    const bool horizontal = axis == DistributionAxis::Horizontal;
    const auto low = [&](const ArrangementTarget* target) {
        return horizontal ? target->bounds.min.x : target->bounds.min.y;
    };
    const auto high = [&](const ArrangementTarget* target) {
        return horizontal ? target->bounds.max.x : target->bounds.max.y;
    };
    std::vector<const ArrangementTarget*> sorted;
    for (const ArrangementTarget& target : targets.targets) sorted.push_back(&target);
    std::ranges::stable_sort(sorted, [&](const ArrangementTarget* a, const ArrangementTarget* b) {
        return std::strong_order((low(a) + high(a)) * 0.5f, (low(b) + high(b)) * 0.5f) < 0;
    });
    float extents = 0;
    for (const ArrangementTarget* target : sorted) extents += high(target) - low(target);
    const float gap = (high(sorted.back()) - low(sorted.front()) - extents) / static_cast<float>(sorted.size() - 1);
    std::vector<Wanted> wanted;
    float cursor = high(sorted.front()) + gap;
    for (std::size_t index = 1; index + 1 < sorted.size(); ++index) {
        const ArrangementTarget* target = sorted[index];
        const float delta = cursor - low(target);
        wanted.emplace_back(target, horizontal ? moved(target->world, delta, 0) : moved(target->world, 0, delta));
        cursor = high(target) + delta + gap;
    }
    return wanted;
}

constexpr std::size_t fewest_to_distribute = 3;

std::vector<Wanted> wanted_transforms(const ArrangementTargets& targets, const ArrangeCommand& command) {
    if (const auto* distribute = std::get_if<Distribute>(&command)) return distributed(targets, distribute->axis);
    std::vector<Wanted> wanted;
    for (const ArrangementTarget& target : targets.targets) {
        const Transform world = match(
            command, [&](const Translate& move) { return moved(target.world, move.dx, move.dy); },
            [&](const Scale& scale) { return scaled(target.world, scale); },
            [&](const Rotate& rotate) { return rotated(target.world, rotate); },
            [&](const Align& align) { return aligned(targets, target, align); },
            [&](const Distribute&) { return target.world; });
        wanted.emplace_back(&target, world);
    }
    return wanted;
}

/// The smallest scale product that can still be divided by.
constexpr float degenerate_scale = 1.1920929e-7f;

} // namespace

ArrangementTargets build_arrangement_targets(const Project& project, ProjectID id,
                                             const std::vector<HierarchyNode>& nodes) {
    const ParentIndex parents(project);
    ArrangementTargets targets{.project = id,
                               .project_rectangle = {{0, 0}, {project.frame.width(), project.frame.height()}}};
    std::optional<Bounds> united;
    for (const HierarchyNode node : nodes) {
        const auto local = node_local_transform(project, node);
        const auto parent_world = parent_world_transform(project, parents, node);
        const auto bounds = node_visual_bounds(project, node);
        if (!local || !parent_world || !bounds) continue;
        targets.targets.push_back({*local, *parent_world, compose_transforms(*parent_world, *local), *bounds, node});
        united = united ? unite_ignoring_nan(*united, *bounds) : *bounds;
    }
    targets.selection_bounds = united.value_or(Bounds{});
    return targets;
}

std::optional<Transform> world_to_local_transform(const ArrangementTarget& target, const Transform& world) {
    const Transform& p = target.parent_world;
    if (!is_finite(p) || !std::isfinite(target.local.opacity)) return std::nullopt;
    const float across = p.scale * p.scale_x;
    const float down = p.scale * p.scale_y;
    if (!(std::abs(across) > degenerate_scale) || !(std::abs(down) > degenerate_scale)) return std::nullopt;
    const float c = std::cos(p.rotation);
    const float s = std::sin(p.rotation);
    const float dx = world.position.x - p.position.x;
    const float dy = world.position.y - p.position.y;
    const Transform local{
        .position = {(c * dx + s * dy) / across, (c * dy - s * dx) / down},
        .scale = world.scale / p.scale,
        .scale_x = world.scale_x / p.scale_x,
        .scale_y = world.scale_y / p.scale_y,
        .rotation = world.rotation - p.rotation,
        .opacity = target.local.opacity,
    };
    if (!is_finite(local)) return std::nullopt;
    return local;
}

std::optional<ArrangementResult> arrange_selection(const ArrangementTargets& targets, const ArrangeCommand& command) {
    if (!all_usable(command)) return std::nullopt;
    if (std::holds_alternative<Distribute>(command) && targets.targets.size() < fewest_to_distribute)
        return std::nullopt;
    ArrangementResult result{.project = targets.project};
    for (const auto& [target, world] : wanted_transforms(targets, command)) {
        const auto local = world_to_local_transform(*target, world);
        if (local && *local != target->local) result.placements.push_back({*local, target->node});
    }
    if (result.placements.empty()) return std::nullopt;
    return result;
}

SceneOperation entity_layout_edit(const ArrangementResult& result) {
    SetNodeTransforms edit;
    for (const NodePlacement& placement : result.placements)
        edit.transforms.push_back({placement.transform, placement.node});
    return EditProject{result.project, std::move(edit)};
}

} // namespace corvane::editor_core
