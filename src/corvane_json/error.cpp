#include "corvane_json/error.hpp"

#include <algorithm>

#include <fmt/core.h>

namespace corvane::json {

TextPosition locate(std::string_view text, std::size_t offset) {
    const std::string_view before = text.substr(0, offset);
    const std::size_t last_break = before.rfind('\n');
    const std::size_t line_start = last_break == std::string_view::npos ? 0 : last_break + 1;
    return {.line = 1 + static_cast<std::size_t>(std::ranges::count(before, '\n')),
            .column = std::min(offset + 1, text.size()) - line_start};
}

std::string describe(const Error& error) {
    if (error.position.line == 0) return error.message;
    return fmt::format("{} at line {} column {}", error.message, error.position.line, error.position.column);
}

} // namespace corvane::json
