#pragma once

#include "corvane_three_d/three_d_frame.hpp"

#include <span>

namespace corvane::three_d {

/// Bins `casters` into a grid over their reach: each cell names, in caster order, every caster whose bounding
/// sphere grown by `contact_shading_reach` touches it. Empty without casters.
ContactGrid build_contact_grid(std::span<const ShadowCaster> casters);

} // namespace corvane::three_d
