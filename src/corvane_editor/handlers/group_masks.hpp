#pragma once

#include "corvane_editor/dispatch/edit_context.hpp"
#include "corvane_intent/mask.hpp"

#include <utility>

// The stack of masks that clips what a group draws: adding, removing, reordering, placing and animating them. Each
// change replaces the group's whole list in one undo step and tells the user how it went.

namespace corvane::editor {

/// A rectangle around the group's content, in the space of its children; 100 × 100 at the origin when the group is
/// locked, empty or not placeable.
std::pair<document::ShapeGeometry, document::Transform> default_group_mask_shape(const document::Project& project,
                                                                                 document::GroupID group);

/// A point of project space in the child space of a group placed by `group_world`.
std::optional<document::Position> point_to_group_space(const document::Transform& group_world,
                                                       document::Position point);

/// A node placed by `node_world` as seen from the child space of a group placed by `group_world`; opacity 1.
std::optional<document::Transform> transform_in_group_space(const document::Transform& group_world,
                                                            const document::Transform& node_world);

void handle(const intent::AddGroupMask& intent, EditContext& edit);
void handle(const intent::AddPathGroupMask& intent, EditContext& edit);
void handle(const intent::RemoveGroupMask& intent, EditContext& edit);
void handle(const intent::MoveGroupMask& intent, EditContext& edit);
void handle(const intent::SetGroupMaskProperties& intent, EditContext& edit);
void handle(const intent::AnimateGroupMaskParameter& intent, EditContext& edit);

} // namespace corvane::editor
