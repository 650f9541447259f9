#pragma once

#include "corvane_editor/dispatch/edit_context.hpp"
#include "corvane_intent/property_animation.hpp"

// Morphing the geometry of one path shape: a clip with one path track, whose keyframes the user captures from the
// path as edited on the canvas. Both commands say how they went through the "morph" notice.

namespace corvane::editor {

void handle(const intent::CreatePathMorph& intent, EditContext& edit);
void handle(const intent::CapturePathMorph& intent, EditContext& edit);

} // namespace corvane::editor
