#pragma once

#include "corvane_editor/dispatch/edit_context.hpp"
#include "corvane_intent/preset.hpp"

#include <span>

// Putting built-in animation presets on layers as new clips at the playhead.

namespace corvane::editor {

/// Gives the clip's tracks and keyframes fresh ids, so that two clips of one preset can be told apart.
void renew_track_ids(document::AnimationClip& clip, IdSource& ids);

/// One clip of the preset on an unlocked layer of the project, from the playhead, lengthening the timeline when it
/// ends later. False when nothing was recorded.
bool apply_preset_to_node(EditContext& edit, editor_core::AnimationPreset preset, document::ProjectID project,
                          document::HierarchyNode node);
/// One clip on each unlocked layer, `stagger.seconds` apart (or spread over the rest of the timeline), as one step.
bool apply_preset_to_nodes(EditContext& edit, editor_core::AnimationPreset preset, document::ProjectID project,
                           std::span<const document::HierarchyNode> nodes, const intent::Stagger& stagger);

void handle(const intent::ApplyAnimationPreset& intent, EditContext& edit);
void handle(const intent::ApplyAnimationPresetToSelection& intent, EditContext& edit);
void handle(const intent::ApplyAnimationPresetGrouped& intent, EditContext& edit);

} // namespace corvane::editor
