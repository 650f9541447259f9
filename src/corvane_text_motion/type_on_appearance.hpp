#pragma once

#include "corvane_document/types/animation_clip.hpp"
#include "corvane_text_motion/catalogue.hpp"

#include <optional>

namespace corvane::text_motion {

/// How the letters of a Type On clip arrive: from its reveal parameters when it has them, else read from the tracks
/// that older Type On clips animate. Nothing for any other clip.
std::optional<TypeOnAppearance> type_on_appearance_of_clip(const document::AnimationClip& clip);

} // namespace corvane::text_motion
