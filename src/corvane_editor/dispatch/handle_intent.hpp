#pragma once

#include "corvane_editor/dispatch/edit_context.hpp"

namespace corvane::intent {
struct Intent;
}

namespace corvane::editor {

/// Whether the intent may run in the editor's current mode.
bool passes_mode_gate(const EditorApplication& app, const intent::Intent& intent);

/// Carries out one intent of the frame. Document changes are appended to `commands`, never applied here; requests for
/// the shell are queued. An intent that cannot be carried out is dropped, with a notice where its family says so.
void handle_intent(EditorApplication& app, intent::Intent intent, FrameCommands& commands);

} // namespace corvane::editor
