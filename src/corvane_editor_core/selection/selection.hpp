#pragma once

#include "corvane_document/types/hierarchy_node.hpp"

#include <optional>
#include <variant>
#include <vector>

namespace corvane::editor_core {

/// An entity or a group of a project.
struct LayerItem {
    document::ProjectID project;
    document::HierarchyNode node;

    bool operator==(const LayerItem&) const = default;
};

/// Something the user picked, or nothing. The object may have been deleted since.
using SelectionItem = std::variant<std::monostate, document::ProjectID, document::MarkID, LayerItem>;

/// In order of selection, without repeats or empty items. The last item is the primary one.
using Selection = std::vector<SelectionItem>;

/// Empty when nothing is selected.
SelectionItem primary_item(const Selection& selection);

/// The project itself, or the one that holds the layer.
std::optional<document::ProjectID> project_of(const SelectionItem& item);

/// Makes `item` the primary one, adding it if need be.
void select_item(Selection& selection, const SelectionItem& item);

/// Deselects `item` when it is selected, and otherwise selects it.
void toggle_selection_item(Selection& selection, const SelectionItem& item);

struct SelectedLayers {
    document::ProjectID project;
    /// In order of selection.
    std::vector<document::HierarchyNode> nodes;
};

/// Nothing unless the selection holds layers of one project and nothing else.
std::optional<SelectedLayers> selection_items_in_one_project(const Selection& selection);

} // namespace corvane::editor_core
