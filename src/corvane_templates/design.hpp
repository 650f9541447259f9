#pragma once

#include "corvane_templates/project_builder.hpp"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

// What built-in pieces are drawn with: colours by hex, the motion curves, gradients, and the clips that many pieces
// build the same way.
namespace corvane::templates::design {

/// The canvases most pieces are made for.
inline constexpr document::Size widescreen{1920, 1080};
inline constexpr document::Size square{1080, 1080};
inline constexpr document::Size portrait{1080, 1920};

/// 0xRRGGBB.
constexpr document::Color hex(std::uint32_t rgb, float alpha = 1) {
    return {static_cast<float>((rgb >> 16) & 0xff) / 255.0f, static_cast<float>((rgb >> 8) & 0xff) / 255.0f,
            static_cast<float>(rgb & 0xff) / 255.0f, alpha};
}

namespace ease {
/// Runs past the end and comes back.
inline constexpr document::CubicBezierEasing overshoot{0.34f, 1.56f, 0.64f, 1};
/// A quick start that settles softly.
inline constexpr document::CubicBezierEasing settle = settle_easing;
/// Slow, fast, slow: for things that travel.
inline constexpr document::CubicBezierEasing glide{0.65f, 0, 0.35f, 1};
/// Leaves slowly and speeds up: for exits.
inline constexpr document::CubicBezierEasing accelerate{0.55f, 0, 1, 0.45f};
/// A decisive move with a long tail.
inline constexpr document::CubicBezierEasing snap{0.16f, 1, 0.3f, 1};
inline constexpr document::LinearEasing linear{};
} // namespace ease

using Stops = std::initializer_list<std::pair<float, document::Color>>;
document::FillPaint linear_paint(document::Position from, document::Position to, Stops stops);
document::FillPaint radial_paint(document::Position center, float radius, Stops stops);

/// A band whose top edge waves through `crests` crests across `width`, `height` deep below its middle line; `flip`
/// swaps crests and troughs, so two bands morph into each other.
document::PathGeometry wave_band(float width, float height, float amplitude, int crests, bool flip = false);

/// A circle of `radius` round (radius, radius) as one open path from the top, clockwise and back to the top, so
/// that a stroke drawn on it grows round like a dial.
document::PathGeometry dial_path(float radius);

/// Light round a shape of `radius`, as a blurred shadow under it that does not move: a glow effect shines only
/// round text.
document::DropShadowEffect halo(float radius, document::Color color);

/// Outlines as paths, for strokes that draw on: only a path's stroke can be partly drawn.
/// Straight lines through `points`, open.
document::PathGeometry polyline(std::initializer_list<document::Position> points);
/// The rectangle (0, 0)-`size` with round corners, from the top-left corner's end clockwise and closed.
document::PathGeometry rounded_outline(document::Size size, float corner_radius);
/// The ellipse inscribed in (0, 0)-`size`, from its left clockwise and closed.
document::PathGeometry ellipse_outline(document::Size size);

/// A track of one property whose keys all ease the same way.
TrackSpec keys(document::PropertyKind property, document::TrackBlend blend, std::initializer_list<Key> keys,
               document::Easing easing = ease::settle);
/// Adds `from` → `to` onto the layer's own value.
TrackSpec offset(document::PropertyKind property, float from, float to, document::Easing easing = ease::settle);
/// Multiplies the layer's own value by `from` → `to`.
TrackSpec factor(document::PropertyKind property, float from, float to, document::Easing easing = ease::settle);

/// A text shown unit by unit (`stagger` seconds apart, each taking `unit` seconds) over the clip.
ProjectBuilder& reveal_text(ProjectBuilder& project, std::string name, std::string_view text, double start,
                            double duration, document::TextRevealStyle style, float unit, float stagger,
                            float distance = 0, bool exit = false);

/// A text that counts from one number to another.
ProjectBuilder& count(ProjectBuilder& project, std::string name, std::string_view text, double start, double duration,
                      double from, double to, document::CounterFormat format = {},
                      document::Easing easing = ease::glide);

/// A text whose content changes to `to` with a transition of its own. Before the clip starts the text shows its own
/// content, so that changes can follow one another.
ProjectBuilder& retext(ProjectBuilder& project, std::string name, std::string_view text, double start, double duration,
                       std::string from, std::string to, document::TextTransitionKind kind);

/// A stroke drawn on from nothing (from its end when `reverse`).
ProjectBuilder& draw_on(ProjectBuilder& project, std::string name, std::string_view target, double start,
                        double duration, document::Easing easing = ease::glide);

} // namespace corvane::templates::design
