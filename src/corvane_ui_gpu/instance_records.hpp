#pragma once

#include "corvane_ui/paint/draw_list.hpp"
#include "corvane_ui_gpu/gpu_records.hpp"

namespace corvane::ui_gpu {

/// One sRGB-encoded channel in linear light.
float srgb_channel_to_linear(float channel);
/// Red, green and blue in linear light; alpha as it is.
Vec4 linear_color(ui::Rgba color);

Vec4 as_vec4(ui::UiRect rect);

Instance shape_instance(const ui::ShapePrimitive& shape);
SdfVariant sdf_variant(const Instance& instance);
TextureInstance texture_instance(const ui::TexturePrimitive& texture);

} // namespace corvane::ui_gpu
