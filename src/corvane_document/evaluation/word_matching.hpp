#pragma once

#include "corvane_document/types/text_animation.hpp"

#include <string_view>

namespace corvane::document {

/// Pairs equal words of two texts, preferring those whose neighbours are equal too. One range for each paired
/// word, space or mark, in the order of the new text.
std::vector<KeptRange> match_words(std::string_view old_text, std::string_view new_text);

} // namespace corvane::document
