#pragma once

#include "corvane_editor/dispatch/edit_context.hpp"
#include "corvane_intent/playback.hpp"

// The timeline's transport: the playhead, play and pause, speed, looping and the timeline's length.

namespace corvane::editor {

void handle(const intent::SetPlayhead& intent, EditContext& edit);
void handle(const intent::TogglePlayback& intent, EditContext& edit);
void handle(const intent::SetPlaybackRate& intent, EditContext& edit);
void handle(const intent::SetLooping& intent, EditContext& edit);
void handle(const intent::SetTimelineDuration& intent, EditContext& edit);

} // namespace corvane::editor
