#include "corvane_text_layout/grapheme_ranges.hpp"

#include <algorithm>

#include "corvane_base/graphemes.hpp"

namespace corvane::text_layout {

std::vector<GraphemeRange> grapheme_ranges(std::string_view text) {
    std::vector<GraphemeRange> ranges;
    std::size_t start = 0;
    for (const std::string_view grapheme : graphemes(text)) {
        ranges.push_back({start, start + grapheme.size(), ranges.size()});
        start += grapheme.size();
    }
    return ranges;
}

std::optional<std::size_t> first_overlapping_grapheme(std::span<const GraphemeRange> ranges, std::size_t start,
                                                      std::size_t end) {
    const auto first = std::ranges::upper_bound(ranges, start, {}, &GraphemeRange::end);
    if (first == ranges.end() || first->start >= end) return std::nullopt;
    return first->ordinal;
}

} // namespace corvane::text_layout
