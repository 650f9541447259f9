#pragma once

#include "corvane_editor/dispatch/edit_context.hpp"
#include "corvane_intent/keyframe.hpp"

// The settings of an "Interpolate Text" clip, and the follow-up interpolation that starts where one ends.

namespace corvane::editor {

void handle(const intent::SetTextInterpolationDisplacement& intent, EditContext& edit);
void handle(const intent::SetTextInterpolationParameters& intent, EditContext& edit);
void handle(const intent::ChainTextInterpolation& intent, EditContext& edit);

} // namespace corvane::editor
