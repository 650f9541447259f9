#pragma once

#include "corvane_editor/dispatch/edit_context.hpp"
#include "corvane_intent/easing.hpp"

#include <span>
#include <vector>

// Carrying the easing pattern of one clip over to others, directly or under a saved name: one easing per segment of
// a track.

namespace corvane::editor {

/// The easings of the first track with at least two keyframes, without the last keyframe's; empty when there is none.
std::vector<document::Easing> clip_easing_pattern(const document::AnimationClip& clip);

/// Puts the pattern on every segment of every track of the listed clips, repeating its last easing where a track has
/// more segments. All references must name clips of the project, which need not be selected.
void paste_clip_easing(EditContext& edit, std::string_view project, std::span<const intent::Reference> animations,
                       std::span<const document::Easing> pattern);

void handle(const intent::CopyAnimationEasing& intent, EditContext& edit);
void handle(const intent::PasteAnimationEasing& intent, EditContext& edit);
/// Keeps the clip's pattern in the user's library under the name, trimmed; an existing name gets the new pattern.
void handle(const intent::SaveAnimationEasing& intent, EditContext& edit);
void handle(const intent::ApplySavedAnimationEasing& intent, EditContext& edit);

} // namespace corvane::editor
