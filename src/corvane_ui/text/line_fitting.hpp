#pragma once

#include "corvane_ui/text/text_measurer.hpp"

#include <string>
#include <string_view>

namespace corvane::ui {

/// A one-line text as it fits `width`: whole when it fits, else its longest start of whole graphemes that fits with
/// an ellipsis after it; nothing in a box too small for the ellipsis. A text of several lines is left as it is.
std::string fitted_line(std::string_view text, const UiTextStyle& style, float width, const TextMeasurer& measurer);

/// Each line of a text fitted to `width` as `fitted_line` fits one.
std::string fitted_lines(std::string_view text, const UiTextStyle& style, float width, const TextMeasurer& measurer);

} // namespace corvane::ui
