#include "corvane_renderer_gpu/tile_levels.hpp"

#include "corvane_base/numeric.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace corvane::renderer_gpu {
namespace {

constexpr double smallest_normal = std::numeric_limits<double>::min();
constexpr double levels_per_octave = 4;

std::int16_t clamped_level(double level) {
    if (std::isnan(level)) return min_level;
    return static_cast<std::int16_t>(std::clamp(level, double{min_level}, double{max_level}));
}

std::uint32_t raster_side(double extent, double scale) {
    const double side = std::ceil(extent * scale);
    if (!(side >= 1)) return 1;
    return side >= 4294967295.0 ? std::numeric_limits<std::uint32_t>::max() : static_cast<std::uint32_t>(side);
}

float clamped_unit(float value) { return std::clamp(value, 0.0f, 1.0f); }

/// 1 exactly at the far end, so that the last tile meets the project's edge.
float norm(std::uint32_t value, std::uint32_t from, std::uint32_t to) {
    if (value == to) return 1.0f;
    return static_cast<float>(value - from) / static_cast<float>(to - from);
}

std::uint32_t first_index(float unit, std::uint32_t side, std::uint32_t tile_size) {
    const double pixel = std::floor(double{unit} * side);
    return static_cast<std::uint32_t>(std::clamp(pixel, 0.0, double(side - 1))) / tile_size;
}

std::uint32_t last_index(float unit, std::uint32_t side, std::uint32_t tile_size) {
    const double pixel = std::ceil(double{unit} * side);
    return (static_cast<std::uint32_t>(std::clamp(pixel, 1.0, double(side))) - 1) / tile_size;
}

} // namespace

std::uint64_t TileRange::tile_count() const {
    return (std::uint64_t{last_column} - first_column + 1) * (std::uint64_t{last_row} - first_row + 1);
}

double project_extent(float min, float max) {
    const double side = static_cast<double>(max - min);
    return std::isfinite(side) && side > 0 ? std::max(side, 1.0) : 1.0;
}

std::int16_t level_for_view(PixelSize view, double width_extent, double height_extent) {
    const double ratio =
        std::max({std::max(view.width, 1u) / width_extent, std::max(view.height, 1u) / height_extent, smallest_normal});
    return clamped_level(std::ceil(levels_per_octave * std::log2(ratio)));
}

PixelSize raster_size_at(double width_extent, double height_extent, std::int16_t level) {
    const double scale = std::exp2(level / levels_per_octave);
    return {raster_side(width_extent, scale), raster_side(height_extent, scale)};
}

bool is_usable(const UnitRect& visible) {
    if (!std::ranges::all_of(visible, [](float value) { return std::isfinite(value); })) return false;
    return clamped_unit(visible[2]) > clamped_unit(visible[0]) && clamped_unit(visible[3]) > clamped_unit(visible[1]);
}

TileRange visible_tile_range(const UnitRect& visible, PixelSize raster, std::uint32_t tile_size) {
    return {first_index(clamped_unit(visible[0]), raster.width, tile_size),
            first_index(clamped_unit(visible[1]), raster.height, tile_size),
            last_index(clamped_unit(visible[2]), raster.width, tile_size),
            last_index(clamped_unit(visible[3]), raster.height, tile_size)};
}

std::vector<TilePlan> plan_tiles(document::ProjectID project_id, std::int16_t level, PixelSize raster,
                                 const TileRange& range, std::uint32_t tile_size) {
    const std::uint32_t width = raster.width, height = raster.height;
    std::vector<TilePlan> plans;
    for (std::uint32_t row = range.first_row; row <= range.last_row; ++row) {
        for (std::uint32_t column = range.first_column; column <= range.last_column; ++column) {
            const std::uint32_t x0 = column * tile_size, y0 = row * tile_size;
            const std::uint32_t x1 = x0 + std::min(width - x0, tile_size), y1 = y0 + std::min(height - y0, tile_size);
            const std::uint32_t rx0 = x0 == 0 ? 0 : x0 - 1, ry0 = y0 == 0 ? 0 : y0 - 1;
            const auto grown = [](std::uint32_t edge, std::uint32_t side) {
                return edge == std::numeric_limits<std::uint32_t>::max() ? side : std::min(edge + 1, side);
            };
            const std::uint32_t rx1 = grown(x1, width), ry1 = grown(y1, height);
            plans.push_back({
                .raster_rect = {norm(x0, 0, width), norm(y0, 0, height), norm(x1, 0, width), norm(y1, 0, height)},
                .texture_rect = {norm(x0, rx0, rx1), norm(y0, ry0, ry1), norm(x1, rx0, rx1), norm(y1, ry0, ry1)},
                .core_region = {raster, {x0, y0}, {x1 - x0, y1 - y0}},
                .render_region = {raster, {rx0, ry0}, {rx1 - rx0, ry1 - ry0}},
                .key = {project_id, level, column, row},
            });
            if (column == std::numeric_limits<std::uint32_t>::max()) break;
        }
        if (row == std::numeric_limits<std::uint32_t>::max()) break;
    }
    return plans;
}

std::optional<std::vector<TilePlan>> visible_tiles(document::ProjectID project_id, const UnitRect& visible,
                                                   std::uint32_t tile_size, std::int16_t level, double width_extent,
                                                   double height_extent) {
    if (!is_usable(visible)) return std::nullopt;
    const PixelSize raster = raster_size_at(width_extent, height_extent, level);
    const TileRange range = visible_tile_range(visible, raster, tile_size);
    if (range.tile_count() > max_view_tiles) return std::nullopt;
    return plan_tiles(project_id, level, raster, range, tile_size);
}

std::int16_t wanted_level(PixelSize view, const UnitRect& visible, std::uint32_t tile_size, double width_extent,
                          double height_extent) {
    std::int16_t level = level_for_view(view, width_extent, height_extent);
    while (level > min_level) {
        const PixelSize raster = raster_size_at(width_extent, height_extent, level);
        if (visible_tile_range(visible, raster, tile_size).tile_count() <= max_view_tiles) break;
        --level;
    }
    return level;
}

std::int16_t overview_level(std::int16_t wanted, double width_extent, double height_extent, std::uint32_t tile_size) {
    const double ratio = std::max({tile_size / width_extent, tile_size / height_extent, smallest_normal});
    std::int16_t level = std::min(wanted, clamped_level(std::ceil(levels_per_octave * std::log2(ratio))));
    while (level > min_level) {
        const PixelSize raster = raster_size_at(width_extent, height_extent, level);
        if (raster.width <= tile_size && raster.height <= tile_size) break;
        --level;
    }
    return level;
}

} // namespace corvane::renderer_gpu
