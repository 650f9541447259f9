#pragma once

#include "corvane_text_layout/text_layout.hpp"
#include "corvane_three_d/contours.hpp"

#include <glm/vec2.hpp>

#include <vector>

namespace corvane::three_d {

/// The flattened outlines of one cluster's glyphs in the text box, moved by `offset`. Contours of fewer than
/// 3 distinct points are left out.
std::vector<Contour> glyph_cluster_contours(const text_layout::GlyphCluster& cluster, glm::vec2 offset);

} // namespace corvane::three_d
