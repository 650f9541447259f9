#pragma once

#include "corvane_editor/dispatch/edit_context.hpp"
#include "corvane_intent/layer.hpp"

// Restacking, duplicating and deleting the selected layers.

namespace corvane::editor {

/// Restacks the selected members of a sibling list. A list is painted first to last, so forward and front go
/// towards its end.
void move_in_layer_order(std::vector<document::HierarchyNode>& siblings,
                         const std::vector<document::HierarchyNode>& selected, intent::LayerOrderDirection direction);

void handle(const intent::MoveSelectionInLayerOrder& intent, EditContext& edit);
void handle(const intent::DuplicateSelection&, EditContext& edit);
void handle(const intent::DeleteSelection&, EditContext& edit);

} // namespace corvane::editor
