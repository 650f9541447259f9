#pragma once

#include "corvane_document/types/ids.hpp"
#include "corvane_renderer/render_error.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

// Which tiles of which level of detail show a project. The raster at level L has 2^(L/4) pixels per project unit.

namespace corvane::renderer_gpu {

using renderer::PixelSize;
using renderer::RenderRegion;

inline constexpr std::int16_t min_level = -64;
inline constexpr std::int16_t max_level = 64;
/// No view shows more tiles than this.
inline constexpr std::uint64_t max_view_tiles = 16;

/// (x0, y0, x1, y1) as fractions of the project: 0 at the left or top, 1 at the right or bottom.
using UnitRect = std::array<float, 4>;

struct TileKey {
    document::ProjectID project_id;
    std::int16_t level = 0;
    std::uint32_t column = 0;
    std::uint32_t row = 0;
    bool operator==(const TileKey&) const = default;
};

/// Inclusive.
struct TileRange {
    std::uint32_t first_column = 0;
    std::uint32_t first_row = 0;
    std::uint32_t last_column = 0;
    std::uint32_t last_row = 0;

    std::uint64_t tile_count() const;
    bool operator==(const TileRange&) const = default;
};

/// One tile: its core, and the core with a margin of one pixel that its texture holds.
struct TilePlan {
    UnitRect raster_rect;
    /// The core within the texture.
    UnitRect texture_rect;
    RenderRegion core_region;
    RenderRegion render_region;
    TileKey key;
};

/// A frame side in project units: at least 1, and 1 when it is not a positive number.
double project_extent(float min, float max);
/// The lowest level whose raster is at least as dense as the view.
std::int16_t level_for_view(PixelSize view, double width_extent, double height_extent);
PixelSize raster_size_at(double width_extent, double height_extent, std::int16_t level);
/// Finite, and with some area once clamped to the project.
bool is_usable(const UnitRect& visible);
/// `visible` must be usable.
TileRange visible_tile_range(const UnitRect& visible, PixelSize raster, std::uint32_t tile_size);
/// Row by row.
std::vector<TilePlan> plan_tiles(document::ProjectID project_id, std::int16_t level, PixelSize raster,
                                 const TileRange& range, std::uint32_t tile_size);
/// None when `visible` is not usable or needs more than 16 tiles at `level`.
std::optional<std::vector<TilePlan>> visible_tiles(document::ProjectID project_id, const UnitRect& visible,
                                                   std::uint32_t tile_size, std::int16_t level, double width_extent,
                                                   double height_extent);
/// The level to show a view at: the view's own, lowered until its visible part needs at most 16 tiles.
std::int16_t wanted_level(PixelSize view, const UnitRect& visible, std::uint32_t tile_size, double width_extent,
                          double height_extent);
/// A level, at most `wanted`, at which the whole project fits in one tile.
std::int16_t overview_level(std::int16_t wanted, double width_extent, double height_extent, std::uint32_t tile_size);

} // namespace corvane::renderer_gpu

template <>
struct std::hash<corvane::renderer_gpu::TileKey> {
    std::size_t operator()(const corvane::renderer_gpu::TileKey& key) const noexcept {
        std::size_t hash = std::hash<corvane::document::ProjectID>{}(key.project_id);
        for (const std::uint64_t part :
             {std::uint64_t(std::uint16_t(key.level)), std::uint64_t{key.column}, std::uint64_t{key.row}}) {
            hash = (hash ^ part) * 0x100000001b3;
        }
        return hash;
    }
};
