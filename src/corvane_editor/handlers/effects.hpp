#pragma once

#include "corvane_editor/dispatch/edit_context.hpp"
#include "corvane_intent/effect.hpp"

// Adding, removing and tuning an entity's glows, shadows and blurs, and animating one parameter of them.

namespace corvane::editor {

void handle(const intent::AddEntityEffect& intent, EditContext& edit);
void handle(const intent::RemoveEntityEffect& intent, EditContext& edit);
void handle(const intent::SetLayerBlurEffect& intent, EditContext& edit);
void handle(const intent::SetGlowEffect& intent, EditContext& edit);
void handle(const intent::SetDropShadowEffect& intent, EditContext& edit);
void handle(const intent::AnimateEffectParameter& intent, EditContext& edit);

} // namespace corvane::editor
