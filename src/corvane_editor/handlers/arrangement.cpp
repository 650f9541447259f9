#include "corvane_editor/handlers/arrangement.hpp"

#include "corvane_document/project/hierarchy.hpp"

#include <cmath>
#include <unordered_set>

namespace corvane::editor {

using namespace document;

namespace {

/// The smallest scale factor that still maps back.
constexpr float degenerate_scale = 1.1920929e-7f;

bool is_invertible(const Transform& transform) {
    return is_finite(transform) && std::abs(transform.scale * transform.scale_x) > degenerate_scale &&
           std::abs(transform.scale * transform.scale_y) > degenerate_scale;
}

void arrange(EditContext& edit, const editor_core::ArrangeCommand& command) {
    const auto targets = collect_arrangement_targets(edit.projected_scene(), edit.app.selection);
    if (!targets) return;
    const auto result = editor_core::arrange_selection(*targets, command);
    if (!result) return;
    edit.record_separate(editor_core::entity_layout_edit(*result));
}

} // namespace

std::optional<editor_core::ArrangementTargets> collect_arrangement_targets(const Scene& scene,
                                                                           const editor_core::Selection& selection) {
    std::optional<ProjectID> id;
    std::vector<HierarchyNode> nodes;
    for (const editor_core::SelectionItem& item : selection) {
        const auto* layer = std::get_if<editor_core::LayerItem>(&item);
        if (!layer) continue;
        if (id && *id != layer->project) return std::nullopt;
        id = layer->project;
        if (std::ranges::find(nodes, layer->node) == nodes.end()) nodes.push_back(layer->node);
    }
    const Project* project = id ? scene.projects.find(*id) : nullptr;
    if (!project) return std::nullopt;

    const ParentIndex parents(*project);
    std::erase_if(nodes, [&](HierarchyNode node) { return is_node_locked(*project, parents, node); });
    const std::unordered_set<HierarchyNode> remaining(nodes.begin(), nodes.end());
    std::erase_if(nodes,
                  [&](HierarchyNode node) { return editor_core::has_selected_ancestor(*project, node, remaining); });
    if (nodes.empty()) return std::nullopt;

    auto targets = editor_core::build_arrangement_targets(*project, *id, nodes);
    // Every layer moves, or none: one that could not be placed would spoil the others' spacing.
    if (targets.targets.size() != nodes.size()) return std::nullopt;
    for (const editor_core::ArrangementTarget& target : targets.targets)
        if (!is_invertible(target.parent_world)) return std::nullopt;
    return targets;
}

void handle(const intent::AlignSelection& intent, EditContext& edit) {
    arrange(edit, editor_core::Align{intent.alignment, intent.reference});
}

void handle(const intent::DistributeSelection& intent, EditContext& edit) {
    arrange(edit, editor_core::Distribute{intent.axis});
}

} // namespace corvane::editor
