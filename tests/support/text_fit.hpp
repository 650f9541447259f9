#pragma once

#include "corvane_document/project/project.hpp"
#include "corvane_text_layout/text_layout_context.hpp"

#include <cstddef>
#include <string>
#include <vector>

// Whether the texts of a project keep inside their boxes. A text whose box does not grow with it is cut where its
// lines run past the box, as a strap or a card is drawn to the box's size.
namespace corvane::test {

struct TextPastItsBox {
    std::string name;
    float width = 0;  ///< Of the widest line.
    float height = 0; ///< Of all lines.
    document::Size box;
    std::size_t lines = 0;
};

/// Every text of `project` with a box of fixed height whose lines, wrapped at the box's width, take more room than
/// the box has, laid out with the fonts of `context` and those the project carries.
std::vector<TextPastItsBox> texts_past_their_boxes(text_layout::TextLayoutContext& context,
                                                   const document::Project& project);

/// One line for a failed expectation: the text's name, its size and its box's.
std::string describe(const TextPastItsBox& text);

} // namespace corvane::test
