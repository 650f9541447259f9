#include "corvane_ui/widgets/hsva.hpp"

#include "corvane_base/numeric.hpp"
#include "corvane_ui/geometry.hpp"

#include <array>

namespace corvane::ui {

float wrap_turns(float turns) { return euclidean_remainder(turns, 1.0f); }

Hsva rgb_to_hsv(Rgba color, float remembered_hue) {
    const float red = clamp_unit(finite_or(color.r, 0));
    const float green = clamp_unit(finite_or(color.g, 0));
    const float blue = clamp_unit(finite_or(color.b, 0));
    const float brightest = std::max({red, green, blue});
    const float chroma = brightest - std::min({red, green, blue});

    const auto sector = [&] {
        if (brightest == red) return (green - blue) / chroma;
        return brightest == green ? (blue - red) / chroma + 2 : (red - green) / chroma + 4;
    };
    return {
        .hue = wrap_turns(chroma <= f32_epsilon ? remembered_hue : sector() / 6),
        .saturation = brightest > 0 ? chroma / brightest : 0,
        .value = brightest,
        .alpha = clamp_unit(finite_or(color.a, 1)),
    };
}

Rgba hsv_to_rgb(Hsva color) {
    const float value = clamp_unit(color.value);
    const float chroma = value * clamp_unit(color.saturation);
    const float sector = 6 * color.hue;
    const float low = value - chroma;
    const float middle = chroma * (1 - std::abs(std::fmod(sector, 2.0f) - 1)) + low;
    const float high = chroma + low;
    const std::array<Rgba, 6> sectors{{
        {high, middle, low},
        {middle, high, low},
        {low, high, middle},
        {low, middle, high},
        {middle, low, high},
        {high, low, middle},
    }};
    return sectors[saturating_cast<std::size_t>(sector) % sectors.size()].with_alpha(color.alpha);
}

} // namespace corvane::ui
