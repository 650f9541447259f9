#pragma once

#include "corvane_editor/dispatch/edit_context.hpp"
#include "corvane_editor_core/arrangement/arrangement.hpp"
#include "corvane_intent/layer.hpp"

// Aligning and spacing the selected layers as one undo step.

namespace corvane::editor {

/// The unlocked, outermost selected layers of one project, each with what arranging needs. None when the selection
/// spans projects, or when any of those layers cannot be placed (a missing transform, a degenerate parent).
std::optional<editor_core::ArrangementTargets> collect_arrangement_targets(const document::Scene& scene,
                                                                           const editor_core::Selection& selection);

void handle(const intent::AlignSelection& intent, EditContext& edit);
void handle(const intent::DistributeSelection& intent, EditContext& edit);

} // namespace corvane::editor
