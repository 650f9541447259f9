#pragma once

#include "corvane_editor/dispatch/edit_context.hpp"
#include "corvane_intent/clip.hpp"

// Animation groups (clips that share a cohort), and duplicating and removing clips.

namespace corvane::editor {

void handle(const intent::GroupAnimationClips& intent, EditContext& edit);
void handle(const intent::RenameAnimationGroup& intent, EditContext& edit);
void handle(const intent::UngroupAnimationClips& intent, EditContext& edit);
void handle(const intent::DuplicateAnimationClips& intent, EditContext& edit);
void handle(const intent::RemoveAnimationClips& intent, EditContext& edit);
void handle(const intent::RemoveAnimationClip& intent, EditContext& edit);

} // namespace corvane::editor
