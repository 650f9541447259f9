#pragma once

#include "corvane_document/types/animation_clip.hpp"

namespace corvane::document {

/// Two entrances or exits that decide at the same time whether one node is seen.
struct VisibilityClipOverlap {
    HierarchyNode target;
    ClipID first;
    ClipID second;

    bool operator==(const VisibilityClipOverlap&) const = default;
};

inline constexpr std::size_t max_visibility_overlaps = 256;

/// In the order of the clips.
std::vector<VisibilityClipOverlap> overlapping_visibility_clips(const ClipMap& clips);

} // namespace corvane::document
