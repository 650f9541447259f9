#pragma once

#include "corvane_editor/dispatch/edit_context.hpp"
#include "corvane_intent/layer.hpp"

// Copying and cutting the selected layers to the clipboard as the text of a document fragment. The shell writes the
// clipboard when it performs the queued effect.

namespace corvane::editor {

void handle(const intent::CopySelection&, EditContext& edit);
void handle(const intent::CutSelection&, EditContext& edit);

} // namespace corvane::editor
