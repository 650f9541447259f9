#pragma once

#include "corvane_editor/dispatch/edit_context.hpp"
#include "corvane_intent/keyframe.hpp"

// Adding, removing, moving and setting the keyframes of the primary selection's project. Drags and value edits merge
// into one undo step until `commit_edit`; additions and removals are steps of their own.

namespace corvane::editor {

void handle(const intent::AddKeyframe& intent, EditContext& edit);
void handle(const intent::RemoveKeyframe& intent, EditContext& edit);
void handle(const intent::RemoveKeyframes& intent, EditContext& edit);
void handle(const intent::SetKeyframeTime& intent, EditContext& edit);
void handle(const intent::SetKeyframesTime& intent, EditContext& edit);
void handle(const intent::SetKeyframeScalar& intent, EditContext& edit);
void handle(const intent::SetKeyframeVisibility& intent, EditContext& edit);
void handle(const intent::SetKeyframeText& intent, EditContext& edit);
void handle(const intent::SetKeyframeTextTransition& intent, EditContext& edit);
void handle(const intent::SetKeyframeCounter& intent, EditContext& edit);
void handle(const intent::SetKeyframeColor& intent, EditContext& edit);
void handle(const intent::SetKeyframeEasing& intent, EditContext& edit);

} // namespace corvane::editor
