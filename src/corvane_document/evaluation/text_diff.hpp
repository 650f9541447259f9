#pragma once

#include "corvane_document/types/text_animation.hpp"

#include <string_view>

namespace corvane::document {

/// Which spans of the old text survive into the new one: their common beginning and ending, and the words between
/// those that both have. Its cost is bounded, as it runs for every frame of a transition.
TextTransitionDiff diff_transition_text(std::string_view old_text, std::string_view new_text);

} // namespace corvane::document
