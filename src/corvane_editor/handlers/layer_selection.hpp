#pragma once

#include "corvane_editor/dispatch/edit_context.hpp"
#include "corvane_intent/layer.hpp"

// Picking layers in the scene tree. These change the selection only, in every mode.

namespace corvane::editor {

void handle(const intent::SelectComponentGroup& intent, EditContext& edit);
void handle(const intent::ToggleComponentSelection& intent, EditContext& edit);

} // namespace corvane::editor
