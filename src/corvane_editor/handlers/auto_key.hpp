#pragma once

#include "corvane_editor/dispatch/edit_context.hpp"
#include "corvane_intent/property_animation.hpp"

#include <span>

// Recording property changes as keyframes at the playhead, in a clip of the layer's own named "Property edits".

namespace corvane::editor {

/// Keys `next` at the playhead on every listed property of the target, taking `current` as the value at time 0 of a
/// new track. Several properties (the two axes of a uniform scale) change in one step.
void record_auto_key(EditContext& edit, document::ProjectID project, document::HierarchyNode target,
                     std::span<const document::AnimatedProperty> properties, const document::KeyframeValue& current,
                     const document::KeyframeValue& next);

void handle(const intent::SetScalarAtPlayhead& intent, EditContext& edit);
void handle(const intent::AutoKeyScalarProperty& intent, EditContext& edit);
void handle(const intent::AutoKeyGroupScalarProperty& intent, EditContext& edit);
void handle(const intent::AutoKeyColorProperty& intent, EditContext& edit);

} // namespace corvane::editor
