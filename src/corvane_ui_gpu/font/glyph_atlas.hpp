#pragma once

#include "corvane_base/result.hpp"
#include "corvane_gpu/device.hpp"
#include "corvane_ui_gpu/font/ui_fonts.hpp"
#include "corvane_ui_gpu/gpu_records.hpp"

#include <unordered_map>

// Every glyph is rasterised once, at one size, as a signed distance field, and drawn at any size from it.

namespace corvane::ui_gpu {

namespace glyph_atlas {
inline constexpr std::uint32_t size = 1024;
/// The size in pixels at which glyphs are rasterised, from ascent to descent.
inline constexpr float raster_size = 48;
/// Texels around each glyph, which is also how far the distance field reaches.
inline constexpr std::uint32_t padding = 8;
} // namespace glyph_atlas

struct AtlasPlace {
    std::uint32_t x = 0;
    std::uint32_t y = 0;

    bool operator==(const AtlasPlace&) const = default;
};

/// Fills the atlas in rows from the top: a glyph goes right of the last one, or starts a new row.
class ShelfAllocator {
public:
    /// `GlyphTooLarge` for a raster wider or taller than the atlas, `GlyphAtlasFull` when no row has room.
    Result<AtlasPlace, UiRenderError> place(std::uint32_t width, std::uint32_t height);
    void reset() { *this = {}; }

private:
    std::uint32_t shelf_x_ = 0;
    std::uint32_t shelf_y_ = 0;
    std::uint32_t shelf_height_ = 0;
};

/// The distance field of a coverage grid, padded on every side: 0.5 (byte 127.5) on the edge, rising inwards.
Bytes signed_distance_field(ByteSpan coverage, std::uint32_t width, std::uint32_t height);

/// Where a glyph is in the atlas, and where its quad goes relative to the pen on the baseline, in raster pixels.
struct GlyphEntry {
    Vec4 uv{};
    float offset_x = 0;
    float offset_y = 0;
    float width = 0;
    float height = 0;
};

/// The atlas texture and what it holds. Glyphs stay until the atlas is reset.
class GlyphAtlas {
public:
    explicit GlyphAtlas(const gpu::Device& device);

    const gpu::TextureView& view() const { return view_; }
    /// Rasterises and uploads the glyph when it is new. Nothing for a glyph without an outline.
    Result<std::optional<GlyphEntry>, UiRenderError> entry(const gpu::Device& device, const UiFonts& fonts,
                                                           GlyphChoice glyph);
    /// Forgets every glyph; later ones overwrite the texels.
    void reset();
    std::size_t glyph_count() const { return entries_.size(); }
    /// How often the atlas was reset: until it is again, the texels under every entry stay as they are.
    std::uint64_t resets() const { return resets_; }

private:
    struct KeyHash {
        std::size_t operator()(GlyphChoice glyph) const {
            return std::hash<std::uint32_t>{}(static_cast<std::uint32_t>(glyph.slot) << 16 | glyph.glyph);
        }
    };

    gpu::Texture texture_;
    gpu::TextureView view_;
    ShelfAllocator shelves_;
    std::unordered_map<GlyphChoice, GlyphEntry, KeyHash> entries_;
    std::uint64_t resets_ = 0;
};

} // namespace corvane::ui_gpu
