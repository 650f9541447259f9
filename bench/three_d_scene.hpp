#pragma once

#include "corvane_document/project/project.hpp"

namespace corvane::bench {

/// 1280 × 720: bevelled text and a pill over a backdrop plane, under a spot light that casts mapped shadows.
document::Project three_d_bench_scene();

/// The entity that carries the pill, for scenes that change its material.
document::EntityID three_d_bench_pill();

} // namespace corvane::bench
