#pragma once

#include "corvane_showcase/showcase.hpp"

#include <span>

// The families, in hub order. A new family file adds one line here.
// clang-format off
#define CORVANE_SHOWCASE_FAMILIES(family) \
    family(titles)                       \
    family(kinetic_type)                 \
    family(logo_reveals)                 \
    family(lower_thirds)                 \
    family(product_cards)                \
    family(counters_and_charts)          \
    family(interface_motion)             \
    family(masks)                        \
    family(glass_glow)                   \
    family(morphs_paths)                 \
    family(three_d)
// clang-format on

namespace corvane::showcase::families {
#define CORVANE_SHOWCASE_DECLARE_FAMILY(name) std::span<const Piece> name();
CORVANE_SHOWCASE_FAMILIES(CORVANE_SHOWCASE_DECLARE_FAMILY)
#undef CORVANE_SHOWCASE_DECLARE_FAMILY
} // namespace corvane::showcase::families
