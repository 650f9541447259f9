#pragma once

#include "corvane_editor/dispatch/edit_context.hpp"
#include "corvane_intent/clip.hpp"
#include "corvane_intent/layer.hpp"

#include <string_view>

// Pasting the pasteboard's text: document fragments in edit mode, animation clips in animate mode. Every failure is
// silent, and a paste that succeeds is one undo step.

namespace corvane::editor {

/// Asks the shell for the pasteboard, to paste it as a fragment.
void handle(const intent::PasteSelection&, EditContext& edit);
/// Keeps the options for the clips that the shell will hand over, and asks for the pasteboard.
void handle(const intent::PasteAnimationClips& intent, EditContext& edit);

/// The shell's answer to a pasteboard read: a fragment in edit mode, clips in animate mode. Applied at once.
void paste_animation_clips(EditorApplication& app, std::string_view text);

/// Inserts a fragment after the primary selected layer, or at the end of its project, and selects what it inserted.
/// Appends at most one command.
void paste_document_fragment(EditorApplication& app, std::string_view text, FrameCommands& commands);

} // namespace corvane::editor
