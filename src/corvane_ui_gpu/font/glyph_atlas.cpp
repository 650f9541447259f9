#include "corvane_ui_gpu/font/glyph_atlas.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace corvane::ui_gpu {
namespace {

using glyph_atlas::padding;

constexpr int reach = static_cast<int>(padding);
constexpr int farthest = reach * reach;
/// Bytes per texel of distance: the field spans 0 to 1 over twice the reach.
constexpr double distance_scale = 1.0 / (2 * reach);

} // namespace

Result<AtlasPlace, UiRenderError> ShelfAllocator::place(std::uint32_t width, std::uint32_t height) {
    if (width > glyph_atlas::size || height > glyph_atlas::size) {
        return fail(UiRenderError::glyph_too_large(width, height));
    }
    if (shelf_x_ + width > glyph_atlas::size) {
        shelf_x_ = 0;
        shelf_y_ += shelf_height_;
        shelf_height_ = 0;
    }
    if (shelf_y_ + height > glyph_atlas::size) return fail(UiRenderError{.kind = UiRenderError::Kind::GlyphAtlasFull});
    const AtlasPlace place{shelf_x_, shelf_y_};
    shelf_x_ += width;
    shelf_height_ = std::max(shelf_height_, height);
    return place;
}

Bytes signed_distance_field(ByteSpan coverage, std::uint32_t width, std::uint32_t height) {
    // Every texel of the field looks as far as `reach` around it for one of the other class. A margin of `reach` more
    // around the padded field saves checking bounds, and trying the nearest offsets first ends most searches early.
    struct Offset {
        int dx;
        int dy;
        int squared;
    };
    static const std::vector<Offset> nearest_first = [] {
        std::vector<Offset> offsets;
        for (int dy = -reach; dy <= reach; ++dy) {
            for (int dx = -reach; dx <= reach; ++dx) {
                if (dx * dx + dy * dy < farthest) offsets.push_back({dx, dy, dx * dx + dy * dy});
            }
        }
        std::ranges::stable_sort(offsets, {}, &Offset::squared);
        return offsets;
    }();

    const int padded_width = static_cast<int>(width) + 2 * reach;
    const int padded_height = static_cast<int>(height) + 2 * reach;
    const int grid_width = padded_width + 2 * reach;
    std::vector<std::uint8_t> inside(static_cast<std::size_t>(grid_width) * (padded_height + 2 * reach), 0);
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            inside[(y + 2 * reach) * grid_width + x + 2 * reach] = coverage[y * width + x] >= 128;
        }
    }

    Bytes field(static_cast<std::size_t>(padded_width) * padded_height);
    for (int row = 0; row < padded_height; ++row) {
        for (int column = 0; column < padded_width; ++column) {
            const std::size_t here = static_cast<std::size_t>(row + reach) * grid_width + column + reach;
            const bool is_inside = inside[here];
            int best = farthest;
            for (const Offset& offset : nearest_first) {
                if (static_cast<bool>(inside[here + offset.dy * grid_width + offset.dx]) != is_inside) {
                    best = offset.squared;
                    break;
                }
            }
            const double distance = std::sqrt(static_cast<double>(best)) * distance_scale;
            const double value = is_inside ? 0.5 + distance : 0.5 - distance;
            field[static_cast<std::size_t>(row) * padded_width + column] =
                static_cast<std::uint8_t>(std::min(std::round(value * 255), 255.0));
        }
    }
    return field;
}

GlyphAtlas::GlyphAtlas(const gpu::Device& device)
    : texture_(device.create_texture({.label = "corvane_ui_glyph_atlas",
                                      .size = {glyph_atlas::size, glyph_atlas::size},
                                      .format = gpu::TextureFormat::R8Unorm})),
      view_(texture_.view()) {}

Result<std::optional<GlyphEntry>, UiRenderError> GlyphAtlas::entry(const gpu::Device& device, const UiFonts& fonts,
                                                                   GlyphChoice glyph) {
    if (const auto known = entries_.find(glyph); known != entries_.end()) return known->second;
    const auto raster = fonts.rasterize(glyph, glyph_atlas::raster_size);
    if (!raster) return std::nullopt;

    const std::uint32_t width = raster->width + 2 * padding;
    const std::uint32_t height = raster->height + 2 * padding;
    const AtlasPlace place = CORVANE_TRY(shelves_.place(width, height));
    const Bytes field = signed_distance_field(raster->coverage, raster->width, raster->height);
    device.write_texture(texture_, std::as_bytes(std::span(field)),
                         {.x = place.x, .y = place.y, .size = gpu::Extent{width, height}}, width);

    constexpr auto atlas = static_cast<float>(glyph_atlas::size);
    const double ascent_pixels =
        fonts.ascent(glyph.slot) * glyph_atlas::raster_size / (fonts.ascent(glyph.slot) - fonts.descent(glyph.slot));
    const GlyphEntry entry{
        .uv = {static_cast<float>(place.x) / atlas, static_cast<float>(place.y) / atlas,
               static_cast<float>(place.x + width) / atlas, static_cast<float>(place.y + height) / atlas},
        .offset_x = static_cast<float>(raster->left - reach),
        .offset_y = static_cast<float>(raster->top - ascent_pixels - reach),
        .width = static_cast<float>(width),
        .height = static_cast<float>(height),
    };
    entries_.emplace(glyph, entry);
    return entry;
}

void GlyphAtlas::reset() {
    entries_.clear();
    shelves_.reset();
    ++resets_;
}

} // namespace corvane::ui_gpu
