#pragma once

#include "corvane_text_layout/text_layout.hpp"

#include <string_view>

namespace corvane::renderer {

/// The bytes of a text that a reveal shows.
struct VisibleBytes {
    std::size_t start = 0;
    std::size_t end = 0;
    bool holds(const text_layout::GlyphCluster& cluster) const {
        return cluster.text_start >= start && cluster.text_end <= end;
    }
};

/// Positive reveals show whole graphemes from the start, negative ones from the end; ±1 and beyond show all.
VisibleBytes visible_bytes(float reveal, std::string_view content);

} // namespace corvane::renderer
