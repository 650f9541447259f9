#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "corvane_document/types/text_animation.hpp"
#include "corvane_document/types/values.hpp"
#include "corvane_text_layout/grapheme_ranges.hpp"
#include "corvane_text_layout/text_layout.hpp"

namespace corvane::text_motion {

// How each grapheme of a text moves while it is revealed, for flat and for 3D text.

struct UnitMotion {
    document::Position offset;
    float opacity = 1;
    float blur = 0; ///< A radius in pixels.
};

/// How far one unit has come, from 0 to 1 and not yet eased, when the whole reveal stands at `progress`.
float unit_reveal_progress(float progress, const document::TextRevealParameters& parameters, std::size_t unit_index,
                           std::size_t unit_count);

/// The same, eased; none while the unit is hidden.
std::optional<float> eased_unit_progress(const document::TextRevealState& reveal, std::size_t unit_index,
                                         std::size_t unit_count);

/// Where a unit is and how it looks at the eased progress `t`. It is at rest at 1.
UnitMotion text_unit_motion_offset(const document::TextRevealParameters& parameters, std::size_t unit_index,
                                   std::size_t unit_count, float t);

/// A cluster that has begun to show.
struct RevealedCluster {
    const text_layout::GlyphCluster* cluster = nullptr;
    float eased_progress = 0;
    UnitMotion motion;
};

/// The clusters with glyphs whose unit is not hidden, in the order given. `units` are the graphemes of the same text.
std::vector<RevealedCluster> revealed_clusters(std::span<const text_layout::GlyphCluster> clusters,
                                               std::span<const text_layout::GraphemeRange> units,
                                               const document::TextRevealState& reveal);

} // namespace corvane::text_motion
