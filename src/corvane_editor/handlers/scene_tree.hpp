#pragma once

#include "corvane_editor/dispatch/edit_context.hpp"
#include "corvane_intent/layer.hpp"

// The scene tree's edits of a project's layers: moving rows, renaming, hiding and locking.

namespace corvane::editor {

/// The group or entity that a row names in that project; none for a project row or a missing record.
std::optional<document::HierarchyNode> resolve_tree_item(const document::Project& project,
                                                         const intent::ComponentTreeItem& item);

void handle(const intent::MoveComponentTreeItem& intent, EditContext& edit);
void handle(const intent::MoveComponentTreeItems& intent, EditContext& edit);
void handle(const intent::RenameComponentTreeItem& intent, EditContext& edit);
void handle(const intent::SetComponentTreeItemVisibility& intent, EditContext& edit);
void handle(const intent::SetComponentTreeItemLocked& intent, EditContext& edit);

} // namespace corvane::editor
