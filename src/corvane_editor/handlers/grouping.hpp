#pragma once

#include "corvane_editor/dispatch/edit_context.hpp"
#include "corvane_intent/layer.hpp"

// Wrapping the selected layers in a group, dissolving selected groups into their parents, and new empty groups.

namespace corvane::editor {

void handle(const intent::GroupSelection&, EditContext& edit);
void handle(const intent::UngroupSelection&, EditContext& edit);
void handle(const intent::CreateComponentGroup& intent, EditContext& edit);

} // namespace corvane::editor
