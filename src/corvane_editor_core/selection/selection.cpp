#include "corvane_editor_core/selection/selection.hpp"

#include <unordered_set>

namespace corvane::editor_core {

SelectionItem primary_item(const Selection& selection) {
    return selection.empty() ? SelectionItem{} : selection.back();
}

std::optional<document::ProjectID> project_of(const SelectionItem& item) {
    if (const auto* project = std::get_if<document::ProjectID>(&item)) return *project;
    if (const auto* layer = std::get_if<LayerItem>(&item)) return layer->project;
    return std::nullopt;
}

void select_item(Selection& selection, const SelectionItem& item) {
    if (std::holds_alternative<std::monostate>(item)) return;
    // The item may be an element of the selection itself.
    const SelectionItem picked = item;
    std::erase(selection, picked);
    selection.push_back(picked);
}

void toggle_selection_item(Selection& selection, const SelectionItem& item) {
    if (std::erase(selection, SelectionItem(item)) == 0) select_item(selection, item);
}

std::optional<SelectedLayers> selection_items_in_one_project(const Selection& selection) {
    const auto project = project_of(primary_item(selection));
    if (!project) return std::nullopt;
    SelectedLayers layers{*project, {}};
    std::unordered_set<document::HierarchyNode> seen;
    for (const SelectionItem& item : selection) {
        const auto* layer = std::get_if<LayerItem>(&item);
        if (!layer || layer->project != *project) return std::nullopt;
        if (seen.insert(layer->node).second) layers.nodes.push_back(layer->node);
    }
    return layers;
}

} // namespace corvane::editor_core
