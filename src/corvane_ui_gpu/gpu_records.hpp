#pragma once

#include <array>
#include <cstdint>

// The records that the UI shaders read, byte for byte. Colours are linear with straight alpha.

namespace corvane::ui_gpu {

using Vec4 = std::array<float, 4>;

struct FrameUniforms {
    /// The size of the UI space in logical pixels, each at least 1.
    std::array<float, 2> viewport{1, 1};
    /// Physical pixels per logical pixel of the target, for what is tied to the pixel grid.
    float device_pixels = 1;
    float padding = 0;
};

/// The kinds of `Instance::params[0]`.
namespace shader_kind {
inline constexpr float box = 0;
inline constexpr float rounded_box = 1;
inline constexpr float ellipse = 2;
inline constexpr float capsule = 3;
inline constexpr float line_segment = 4;
inline constexpr float glyph = 5;
inline constexpr float saturation_value_square = 6;
inline constexpr float hue_strip = 7;
inline constexpr float alpha_ramp = 8;
inline constexpr float nested_checker = 9;
inline constexpr float gradient_ramp = 10;
} // namespace shader_kind

/// Which build of the signed-distance shader draws an instance: the plain shapes, the shapes that cast a shadow, the
/// glyphs, the colour fields (pickers and ramps), or the nested checker. Each leaves out what the others need, since a
/// software device pays for every branch of a shader at every pixel: the canvas's checker covers the window, and
/// would otherwise sample the glyph atlas four times at each of its pixels, or convert the pickers' colours there.
enum class SdfVariant : std::uint8_t { Plain, Shadowed, Glyph, Field, Checker };

/// One quad of the signed-distance shader: a shape, a colour field or a glyph.
struct Instance {
    Vec4 rect{};
    Vec4 clip{};
    /// A glyph's colour at the top of its quad.
    Vec4 fill{};
    /// A glyph's colour at the bottom of its quad.
    Vec4 border_color{};
    /// Corner radii; a glyph's atlas coordinates; a nested checker's second colour.
    Vec4 radii_or_uv{};
    /// Alpha 0 means no shadow.
    Vec4 shadow_color{};
    /// Offset x and y, blur, spread.
    Vec4 shadow{};
    Vec4 geometry{};
    /// Kind, border width, opacity, line width.
    Vec4 params{};

    bool operator==(const Instance&) const = default;
};

/// One quad of the texture shader.
struct TextureInstance {
    Vec4 rect{};
    Vec4 clip{};
    Vec4 uv{};
    Vec4 tint{};
    Vec4 radii{};
    /// Opacity, then three unused words.
    Vec4 params{};

    bool operator==(const TextureInstance&) const = default;
};

static_assert(sizeof(FrameUniforms) == 16);
static_assert(sizeof(Instance) == 144);
static_assert(sizeof(TextureInstance) == 96);

} // namespace corvane::ui_gpu
