#pragma once

#include <string_view>
#include <vector>

namespace corvane {

/// The extended grapheme clusters of a text, in order: what a reader takes for single characters.
std::vector<std::string_view> graphemes(std::string_view text);

/// The byte offset of the first grapheme boundary after `offset`, or the text's end.
std::size_t next_grapheme_boundary(std::string_view text, std::size_t offset);

/// The byte offset of the last grapheme boundary before `offset`, or 0.
std::size_t previous_grapheme_boundary(std::string_view text, std::size_t offset);

/// The pieces between Unicode word boundaries. Spaces and punctuation are pieces too, so no byte is left out.
std::vector<std::string_view> word_segments(std::string_view text);

} // namespace corvane
