#pragma once

#include <algorithm>
#include <string_view>

namespace corvane::ui {

/// The byte after the last line feed before `index`, or 0.
inline std::size_t line_start(std::string_view text, std::size_t index) {
    const std::size_t feed = text.substr(0, index).rfind('\n');
    return feed == std::string_view::npos ? 0 : feed + 1;
}

/// The first line feed at or after `index`, or the text's length.
inline std::size_t line_end(std::string_view text, std::size_t index) {
    return std::min(text.find('\n', index), text.size());
}

} // namespace corvane::ui
