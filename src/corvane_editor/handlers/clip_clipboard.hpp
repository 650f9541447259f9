#pragma once

#include "corvane_editor/dispatch/edit_context.hpp"
#include "corvane_intent/clip.hpp"

#include <vector>

// Copying and cutting animation clips to the system pasteboard as clip text.

namespace corvane::editor {

/// Writes the clips as clipboard text and keeps them as the editor's copied clips. False when they cannot be
/// pasted again (invalid, too many, or too long a text), and nothing is written then.
bool copy_animation_clips(EditContext& edit, std::vector<document::AnimationClip> clips);

void handle(const intent::CopyAnimationClips& intent, EditContext& edit);
void handle(const intent::CutAnimationClips& intent, EditContext& edit);

} // namespace corvane::editor
