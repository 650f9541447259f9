#pragma once

#include "corvane_editor/dispatch/edit_context.hpp"
#include "corvane_intent/preset.hpp"

// The user's own motion presets: clips captured from the timeline under a name, applied to other layers later.
// Each change of the library queues a save of the whole of it; none of these commands shows a notice.

namespace corvane::editor {

/// Replaces any library save still queued with one of the library as it is now, behind every other effect.
void queue_preset_library_save(EditorApplication& app);

void handle(const intent::SaveMotionPreset& intent, EditContext& edit);
void handle(const intent::ApplyMotionPreset& intent, EditContext& edit);
void handle(const intent::SetMotionPresetFavorite& intent, EditContext& edit);
void handle(const intent::DeleteMotionPreset& intent, EditContext& edit);

} // namespace corvane::editor
