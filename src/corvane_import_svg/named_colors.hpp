#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace corvane::import_svg {

/// The CSS colour keywords (case-insensitive) as 0xRRGGBB.
std::optional<std::uint32_t> named_color(std::string_view name);

} // namespace corvane::import_svg
