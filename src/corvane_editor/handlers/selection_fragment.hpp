#pragma once

#include "corvane_document/fragment/fragment_error.hpp"
#include "corvane_document/project/hierarchy.hpp"
#include "corvane_document/scene/scene.hpp"
#include "corvane_editor/state/editor_application.hpp"

#include <optional>
#include <span>
#include <vector>

// The selected layers that have no selected group above them, and the fragment that carries them with their subtrees:
// what grouping, layer order, duplicate, delete, copy, cut and components work on.

namespace corvane::editor {

struct SelectionFragment {
    document::DocumentFragment fragment;
    document::ProjectID project;
    std::vector<document::HierarchyNode> roots; ///< In tree order.
};

/// The requested nodes without a requested ancestor, in tree order, with their subtrees, the clips that target them,
/// their media tracks and media and their 3D states.
document::FragmentResult<document::DocumentFragment>
build_selection_fragment(const document::Project& project, std::span<const document::HierarchyNode> nodes);

/// The fragment of the selected layers of one project, as `scene` holds it. None for anything else.
std::optional<SelectionFragment> selection_fragment(const EditorApplication& app, const document::Scene& scene);

/// Every root is in the same list. None when one is in no list or they are in different lists.
std::optional<document::NodeParent> common_parent(const document::Project& project,
                                                  std::span<const document::HierarchyNode> roots);

/// The node lies below the root group of a linked instance, whose layers only its definition may restructure. The
/// root group itself is not inside.
bool is_inside_linked_instance(const document::Project& project, document::HierarchyNode node);
/// Nodes added to or taken from this list would change a linked instance.
bool is_linked_instance_list(const document::Project& project, document::NodeParent list);
bool any_inside_linked_instance(const document::Project& project, std::span<const document::HierarchyNode> nodes);

bool any_node_locked(const document::Project& project, std::span<const document::HierarchyNode> nodes);

/// Takes the nodes and everything below them out of the project, with the clips that target them, their 3D states,
/// their media tracks and the instances whose root group goes.
void remove_nodes_from_project(document::Project& project, std::span<const document::HierarchyNode> nodes);

/// Selects each node of the project in turn; the last becomes the primary item.
void select_nodes(EditorApplication& app, document::ProjectID project, std::span<const document::HierarchyNode> nodes);

} // namespace corvane::editor
