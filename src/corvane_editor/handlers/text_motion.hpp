#pragma once

#include "corvane_editor/dispatch/edit_context.hpp"
#include "corvane_intent/preset.hpp"

#include <string>

// Animating text: the text motion presets on a text layer or its unit group, the letters of a Type On clip, and the
// clips that change a text's content ("Interpolate Text") or count a number ("Counter"). All refuse silently.

namespace corvane::editor {

inline constexpr std::string_view text_interpolation_clip_name = "Interpolate Text";

/// A new "Interpolate Text" clip from `from` to `to`, with fresh ids and the default transition parameters, whose
/// changed letters make room on both sides, named as `names` call it.
document::AnimationClip text_interpolation_clip(IdSource& ids, const ProgramNames& names, document::EntityID target,
                                                double start_seconds, double duration_seconds, std::string from,
                                                std::string to, document::TextTransitionKind transition);

void handle(const intent::ApplyTextMotionPreset& intent, EditContext& edit);
void handle(const intent::SetTypeOnAppearance& intent, EditContext& edit);
void handle(const intent::AddTextContentAnimation& intent, EditContext& edit);
void handle(const intent::AddTextCounterAnimation& intent, EditContext& edit);

} // namespace corvane::editor
