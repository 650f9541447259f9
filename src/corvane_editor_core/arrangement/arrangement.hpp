#pragma once

#include "corvane_document/scene/scene_operation.hpp"
#include "corvane_editor_core/arrangement/alignment.hpp"
#include "corvane_editor_core/bounds/node_bounds.hpp"

#include <optional>
#include <variant>
#include <vector>

// Moving, scaling, rotating, aligning and spacing several nodes of one project together. The work is done on world
// transforms and visual bounds, and each result is carried back into its parent's space, so that nodes inside
// rotated or scaled groups move as they are seen.

namespace corvane::editor_core {

struct ArrangementTarget {
    document::Transform local;
    document::Transform parent_world; ///< Identity for a root node.
    document::Transform world;
    Bounds bounds; ///< Visual bounds in project space.
    document::HierarchyNode node;
};

struct ArrangementTargets {
    std::vector<ArrangementTarget> targets; ///< In selection order.
    document::ProjectID project;
    Bounds selection_bounds;
    Bounds project_rectangle; ///< From (0, 0) to the frame's size.
};

struct Translate {
    float dx = 0, dy = 0;
};
struct Scale {
    float factor = 1;
    float pivot_x = 0, pivot_y = 0;
};
struct Rotate {
    float angle = 0; ///< Radians.
    float pivot_x = 0, pivot_y = 0;
};
struct Align {
    Alignment alignment = Alignment::Left;
    AlignmentReference reference = AlignmentReference::Selection;
};
struct Distribute {
    DistributionAxis axis = DistributionAxis::Horizontal;
};
using ArrangeCommand = std::variant<Translate, Scale, Rotate, Align, Distribute>;

struct NodePlacement {
    document::Transform transform; ///< The new local transform.
    document::HierarchyNode node;
    bool operator==(const NodePlacement&) const = default;
};

struct ArrangementResult {
    std::vector<NodePlacement> placements;
    document::ProjectID project;
};

/// Gathers what arranging needs of `nodes`, which the caller has already freed of locked nodes and of nodes below
/// another selected group. Nodes that the project lacks, or that no world transform reaches, are left out.
ArrangementTargets build_arrangement_targets(const document::Project& project, document::ProjectID id,
                                             const std::vector<document::HierarchyNode>& nodes);

/// None when the command's numbers are unusable, when spacing gets fewer than three targets, or when no local
/// transform changes.
std::optional<ArrangementResult> arrange_selection(const ArrangementTargets& targets, const ArrangeCommand& command);

/// The local transform that gives the node `world`. Keeps the node's own opacity; none when the parent is
/// degenerate or the result is not finite.
std::optional<document::Transform> world_to_local_transform(const ArrangementTarget& target,
                                                            const document::Transform& world);

/// The result as one operation, for one undo step.
document::SceneOperation entity_layout_edit(const ArrangementResult& result);

} // namespace corvane::editor_core
