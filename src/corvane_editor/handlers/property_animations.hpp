#pragma once

#include "corvane_editor/dispatch/edit_context.hpp"
#include "corvane_intent/property_animation.hpp"

// Editable clips of one property, and show and hide cues, on every selected layer from the playhead.

namespace corvane::editor {

void handle(const intent::AddPropertyAnimation& intent, EditContext& edit);
void handle(const intent::AddVisibilityCue& intent, EditContext& edit);

} // namespace corvane::editor
