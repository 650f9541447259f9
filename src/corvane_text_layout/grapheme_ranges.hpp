#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace corvane::text_layout {

/// The bytes of one extended grapheme cluster: the unit that reveals and per-letter motion count by.
struct GraphemeRange {
    std::size_t start = 0;
    std::size_t end = 0;
    std::size_t ordinal = 0;

    bool operator==(const GraphemeRange&) const = default;
};

std::vector<GraphemeRange> grapheme_ranges(std::string_view text);

/// The ordinal of the first of `ranges` that overlaps the bytes from `start` to `end`.
std::optional<std::size_t> first_overlapping_grapheme(std::span<const GraphemeRange> ranges, std::size_t start,
                                                      std::size_t end);

} // namespace corvane::text_layout
