#pragma once

#include "corvane_ui/rgba.hpp"

namespace corvane::ui {

/// Each from 0 to 1; the hue is in turns.
struct Hsva {
    float hue = 0;
    float saturation = 0;
    float value = 0;
    float alpha = 1;
};

/// The fractional part of a number of turns, never negative.
float wrap_turns(float turns);

/// A grey has no hue of its own, and takes `remembered_hue`.
Hsva rgb_to_hsv(Rgba color, float remembered_hue);
Rgba hsv_to_rgb(Hsva color);

} // namespace corvane::ui
