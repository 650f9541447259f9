#pragma once

#include "corvane_vector/scene.hpp"

namespace corvane::vector {

struct RasterOptions {
    /// What the target is cleared to first.
    Color background;
    /// Indexed by `PlaceholderId`, each in the coordinates of the scene that names it. What is missing is transparent.
    std::span<const Pixmap> placeholders;
    /// The rows that one task draws. The pixels do not depend on it.
    std::int64_t band_height = 32;
};

/// Draws the part of `scene` that `target` stands for, one unit to a pixel, on all cores.
void rasterize(const Scene& scene, const PixmapView& target, const RasterOptions& options = {});

} // namespace corvane::vector
