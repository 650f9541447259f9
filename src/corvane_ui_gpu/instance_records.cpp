#include "corvane_ui_gpu/instance_records.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace corvane::ui_gpu {
namespace {

constexpr float smallest_cell = std::numeric_limits<float>::epsilon();

Vec4 radii_of(const ui::CornerRadii& radii) {
    return {radii.top_left, radii.top_right, radii.bottom_right, radii.bottom_left};
}

float wrapped_hue(float hue) {
    const float fraction = hue - std::trunc(hue);
    return fraction < 0 ? fraction + 1 : fraction;
}

/// Fills in the kind and the fields that only some kinds use.
struct KindFields {
    Instance& instance;

    void operator()(const ui::shape::Box&) const { instance.params[0] = shader_kind::box; }

    void operator()(const ui::shape::RoundedBox& box) const {
        instance.params[0] = shader_kind::rounded_box;
        instance.radii_or_uv = radii_of(box.radii);
    }

    void operator()(const ui::shape::Ellipse&) const { instance.params[0] = shader_kind::ellipse; }
    void operator()(const ui::shape::Capsule&) const { instance.params[0] = shader_kind::capsule; }

    void operator()(const ui::shape::LineSegment& line) const {
        instance.params[0] = shader_kind::line_segment;
        instance.geometry = {line.from.x, line.from.y, line.to.x, line.to.y};
        instance.radii_or_uv = {line.from_cut.x, line.from_cut.y, line.to_cut.x, line.to_cut.y};
        instance.params[3] = line.width;
    }

    void operator()(const ui::shape::SaturationValueSquare& square) const {
        instance.params[0] = shader_kind::saturation_value_square;
        instance.geometry[0] = wrapped_hue(square.hue);
    }

    void operator()(const ui::shape::HueStrip&) const { instance.params[0] = shader_kind::hue_strip; }

    void operator()(const ui::shape::AlphaRamp& ramp) const {
        instance.params[0] = shader_kind::alpha_ramp;
        instance.geometry = linear_color(ramp.color);
    }

    void operator()(const ui::shape::GradientRamp& ramp) const {
        instance.params[0] = shader_kind::gradient_ramp;
        instance.geometry = linear_color(ramp.end);
    }

    void operator()(const ui::shape::NestedChecker& checker) const {
        instance.params[0] = shader_kind::nested_checker;
        instance.geometry = {checker.origin.x, checker.origin.y, std::max(std::abs(checker.cell_size), smallest_cell),
                             0};
        instance.radii_or_uv = linear_color(checker.second);
    }
};

/// A NaN opacity draws nothing.
float clamped_opacity(float opacity) { return ui::clamp_unit(opacity); }

} // namespace

float srgb_channel_to_linear(float channel) {
    return channel <= 0.04045f ? channel / 12.92f : std::pow((channel + 0.055f) / 1.055f, 2.4f);
}

Vec4 linear_color(ui::Rgba color) {
    return {srgb_channel_to_linear(color.r), srgb_channel_to_linear(color.g), srgb_channel_to_linear(color.b), color.a};
}

Vec4 as_vec4(ui::UiRect rect) { return {rect.x0, rect.y0, rect.x1, rect.y1}; }

Instance shape_instance(const ui::ShapePrimitive& shape) {
    Instance instance{.rect = as_vec4(shape.rect), .clip = as_vec4(shape.clip), .fill = linear_color(shape.fill)};
    if (shape.border) {
        instance.border_color = linear_color(shape.border->color);
        instance.params[1] = std::max(shape.border->width, 0.0f);
    }
    if (shape.shadow) {
        instance.shadow_color = linear_color(shape.shadow->color);
        instance.shadow = {shape.shadow->offset_x, shape.shadow->offset_y, shape.shadow->blur, shape.shadow->spread};
    }
    instance.params[2] = clamped_opacity(shape.opacity);
    std::visit(KindFields{instance}, shape.shape);
    return instance;
}

SdfVariant sdf_variant(const Instance& instance) {
    const float kind = instance.params[0];
    if (kind == shader_kind::glyph) return SdfVariant::Glyph;
    if (kind == shader_kind::nested_checker) return SdfVariant::Checker;
    if (kind > shader_kind::glyph && kind <= shader_kind::gradient_ramp) return SdfVariant::Field;
    return instance.shadow_color[3] > 0 ? SdfVariant::Shadowed : SdfVariant::Plain;
}

TextureInstance texture_instance(const ui::TexturePrimitive& texture) {
    return {
        .rect = as_vec4(texture.rect),
        .clip = as_vec4(texture.clip),
        .uv = as_vec4(texture.uv),
        .tint = linear_color(texture.tint),
        .radii = radii_of(texture.radii),
        .params = {clamped_opacity(texture.opacity), 0, 0, 0},
    };
}

} // namespace corvane::ui_gpu
