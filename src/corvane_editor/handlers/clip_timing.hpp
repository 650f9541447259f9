#pragma once

#include "corvane_editor/dispatch/edit_context.hpp"
#include "corvane_intent/clip.hpp"

// Changing one clip as a whole: its place on the timeline, its settings, its motion path and its tracks.

namespace corvane::editor {

void handle(const intent::SetAnimationClipTiming& intent, EditContext& edit);
void handle(const intent::SetAnimationClipsTiming& intent, EditContext& edit);
void handle(const intent::SetAnimationClipProperties& intent, EditContext& edit);
void handle(const intent::SplitAnimationScaleAxes& intent, EditContext& edit);
void handle(const intent::SetAnimationMotionPath& intent, EditContext& edit);
void handle(const intent::SetAnimationTrackBlend& intent, EditContext& edit);
void handle(const intent::ReorderAnimationTrack& intent, EditContext& edit);

} // namespace corvane::editor
