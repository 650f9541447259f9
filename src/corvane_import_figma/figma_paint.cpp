#include "corvane_import_figma/figma_paint.hpp"

#include "corvane_import_figma/figma_import.hpp"
#include "corvane_import_svg/gradient_stops.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace corvane::import_figma {
namespace {

using document::Color;
using document::GradientStop;
using document::ImportOutcome;

/// Figma's own default: the angle below which a miter join is bevelled.
constexpr double default_miter_angle_degrees = 28.96;
/// Radii of an elliptical gradient that differ by less than this share count as a circle.
constexpr double circle_tolerance = 0.01;

float unit(double value) { return static_cast<float>(std::clamp(value, 0.0, 1.0)); }

Point point_of(json::Value value) { return {value["x"].as_double().value_or(0), value["y"].as_double().value_or(0)}; }

document::Position position_of(Point p) { return {static_cast<float>(p.x), static_cast<float>(p.y)}; }

double paint_opacity(json::Value paint) { return std::clamp(paint["opacity"].as_double().value_or(1), 0.0, 1.0); }

std::vector<GradientStop> stops_of(json::Value paint, double opacity) {
    std::vector<GradientStop> stops;
    float last = 0;
    for (const json::Value stop : paint["gradientStops"].elements()) {
        if (stops.size() == max_paints) break;
        const auto color = color_of(stop["color"], opacity);
        if (!color) continue;
        // Offsets never go back, as in the editor Figma draws with.
        last = std::max(last, unit(stop["position"].as_double().value_or(last)));
        stops.push_back({last, *color});
    }
    import_svg::reduce_stops(stops);
    return stops;
}

std::optional<document::WireFill> gradient_fill(std::string_view type, json::Value paint, double width, double height,
                                                const Affine& node_to_geometry, const Note& note) {
    auto stops = stops_of(paint, paint_opacity(paint));
    if (stops.empty()) return std::nullopt;
    if (stops.size() == 1) return document::WireFill{stops.front().color, document::SolidPaint{}};
    const auto handles = paint["gradientHandlePositions"].elements();
    if (handles.size() < 3 || (type != "GRADIENT_LINEAR" && type != "GRADIENT_RADIAL" && type != "GRADIENT_DIAMOND")) {
        note(ImportOutcome::Approximated,
             type == "GRADIENT_ANGULAR" ? "figma_angular_gradient" : "figma_gradient_as_color",
             "The gradient became one colour, its stops' average");
        return document::WireFill{import_svg::average_color(stops), document::SolidPaint{}};
    }
    const Affine to_geometry = node_to_geometry * Affine::scale(width, height);
    const Point h0 = to_geometry * point_of(handles[0]);
    const Point h1 = to_geometry * point_of(handles[1]);
    const Point h2 = to_geometry * point_of(handles[2]);
    if (type == "GRADIENT_LINEAR") {
        // The colour is constant along the third handle's direction; the document's gradient runs across its
        // lines of equal colour, so its end is the second handle moved onto the normal through the start.
        const Vec2 along = h2 - h0;
        const double length = std::hypot(along.x, along.y);
        Point end = h1;
        if (length > 0) {
            const Vec2 normal{-along.y / length, along.x / length};
            const double reach = (h1 - h0).x * normal.x + (h1 - h0).y * normal.y;
            end = h0 + normal * reach;
        }
        auto fill = document::new_linear_gradient(stops, position_of(h0), position_of(end));
        if (fill) return *fill;
        return std::nullopt;
    }
    const double rx = std::hypot((h1 - h0).x, (h1 - h0).y), ry = std::hypot((h2 - h0).x, (h2 - h0).y);
    if (type == "GRADIENT_DIAMOND")
        note(ImportOutcome::Approximated, "figma_diamond_gradient", "The diamond gradient became a radial gradient");
    else if (std::abs(rx - ry) > circle_tolerance * std::max(rx, ry))
        note(ImportOutcome::Approximated, "figma_elliptical_gradient",
             "The elliptical radial gradient became a circular one");
    auto fill = document::new_radial_gradient(stops, position_of(h0), static_cast<float>(std::sqrt(rx * ry)));
    if (fill) return *fill;
    return std::nullopt;
}

template <class Enum, std::size_t N>
std::optional<Enum> look_up(const std::pair<std::string_view, Enum> (&table)[N], std::string_view word) {
    for (const auto& [name, value] : table)
        if (name == word) return value;
    return std::nullopt;
}

constexpr std::pair<std::string_view, document::StrokeAlignment> alignments[] = {
    {"INSIDE", document::StrokeAlignment::Inside},
    {"CENTER", document::StrokeAlignment::Center},
    {"OUTSIDE", document::StrokeAlignment::Outside},
};
constexpr std::pair<std::string_view, document::StrokeCap> caps[] = {
    {"NONE", document::StrokeCap::Butt},
    {"ROUND", document::StrokeCap::Round},
    {"SQUARE", document::StrokeCap::Square},
};
constexpr std::pair<std::string_view, document::StrokeJoin> joins[] = {
    {"MITER", document::StrokeJoin::Miter},
    {"BEVEL", document::StrokeJoin::Bevel},
    {"ROUND", document::StrokeJoin::Round},
};
constexpr std::pair<std::string_view, document::BlendMode> blend_modes[] = {
    {"PASS_THROUGH", document::BlendMode::Normal},  {"NORMAL", document::BlendMode::Normal},
    {"MULTIPLY", document::BlendMode::Multiply},    {"SCREEN", document::BlendMode::Screen},
    {"OVERLAY", document::BlendMode::Overlay},      {"DARKEN", document::BlendMode::Darken},
    {"LIGHTEN", document::BlendMode::Lighten},      {"COLOR_DODGE", document::BlendMode::ColorDodge},
    {"COLOR_BURN", document::BlendMode::ColorBurn}, {"HARD_LIGHT", document::BlendMode::HardLight},
    {"SOFT_LIGHT", document::BlendMode::SoftLight}, {"DIFFERENCE", document::BlendMode::Difference},
    {"EXCLUSION", document::BlendMode::Exclusion},
};

float bounded(double value, double most) { return static_cast<float>(std::clamp(value, 0.0, most)); }

} // namespace

std::vector<json::Value> visible_paints(json::Value paints, const Note& note) {
    std::vector<json::Value> visible;
    for (const json::Value paint : paints.elements()) {
        if (visible.size() == max_paints) {
            note(ImportOutcome::Skipped, "figma_too_many_paints",
                 fmt::format("Paints beyond the first {} of a list were left out", max_paints));
            break;
        }
        if (!paint.is_object() || paint["visible"].as_bool() == false) continue;
        visible.push_back(paint);
    }
    return visible;
}

std::optional<Color> color_of(json::Value color, double opacity) {
    if (!color.is_object()) return std::nullopt;
    const auto r = color["r"].as_double(), g = color["g"].as_double(), b = color["b"].as_double();
    if (!r || !g || !b) return std::nullopt;
    return Color{unit(*r), unit(*g), unit(*b), unit(color["a"].as_double().value_or(1) * opacity)};
}

std::optional<document::WireFill> fill_of_paint(json::Value paint, double width, double height,
                                                const Affine& node_to_geometry, const Note& note) {
    const std::string_view type = paint["type"].as_string().value_or("");
    if (type == "SOLID") {
        const auto color = color_of(paint["color"], paint_opacity(paint));
        if (!color) return std::nullopt;
        return document::WireFill{*color, document::SolidPaint{}};
    }
    if (type.starts_with("GRADIENT_")) return gradient_fill(type, paint, width, height, node_to_geometry, note);
    if (type != "IMAGE")
        note(ImportOutcome::Skipped, "figma_paint_skipped", fmt::format("A paint of type \"{}\" was left out", type));
    return std::nullopt;
}

std::optional<document::WireStroke> stroke_of(json::Value node, const Note& note) {
    const auto paints = visible_paints(node["strokes"], note);
    const double weight = node["strokeWeight"].as_double().value_or(1);
    if (paints.empty() || !(weight > 0)) return std::nullopt;
    if (paints.size() > 1)
        note(ImportOutcome::Approximated, "figma_stroke_paints_combined",
             "Of the stroke's paints only the topmost was kept");
    const json::Value paint = paints.back();
    const std::string_view type = paint["type"].as_string().value_or("");
    document::WireStroke stroke;
    if (type == "SOLID") {
        const auto color = color_of(paint["color"], paint_opacity(paint));
        if (!color) return std::nullopt;
        stroke.color = *color;
    } else if (type.starts_with("GRADIENT_")) {
        const auto stops = stops_of(paint, paint_opacity(paint));
        if (stops.empty()) return std::nullopt;
        note(ImportOutcome::Approximated, "figma_stroke_gradient_as_color",
             "The stroke's gradient became one colour, its stops' average");
        stroke.color = import_svg::average_color(stops);
    } else {
        note(ImportOutcome::Skipped, "figma_stroke_paint_skipped",
             fmt::format("A stroke painted with \"{}\" was left out", type));
        return std::nullopt;
    }
    stroke.width = bounded(weight, document::max_stroke_width);
    if (const auto alignment = look_up(alignments, node["strokeAlign"].as_string().value_or("CENTER")))
        stroke.alignment = *alignment;
    const std::string_view cap = node["strokeCap"].as_string().value_or("NONE");
    if (const auto found = look_up(caps, cap))
        stroke.cap = *found;
    else
        note(ImportOutcome::Approximated, "figma_stroke_cap",
             fmt::format("The stroke end \"{}\" became a plain end", cap));
    if (const auto join = look_up(joins, node["strokeJoin"].as_string().value_or("MITER"))) stroke.join = *join;
    const double miter_angle =
        std::clamp(node["strokeMiterAngle"].as_double().value_or(default_miter_angle_degrees), 0.01, 180.0);
    stroke.miter_limit = static_cast<float>(std::max(1.0, 1 / std::sin(miter_angle * std::numbers::pi / 360)));
    for (const json::Value dash : node["strokeDashes"].elements()) {
        if (stroke.dash_pattern.size() == document::max_dash_lengths) break;
        stroke.dash_pattern.push_back(bounded(dash.as_double().value_or(0), document::max_stroke_width));
    }
    if (!stroke.dash_pattern.empty() && !document::validate_dash_pattern(stroke.dash_pattern)) {
        note(ImportOutcome::Approximated, "figma_stroke_dashes", "The stroke's dash pattern was drawn solid");
        stroke.dash_pattern.clear();
    }
    if (node["individualStrokeWeights"].is_object())
        note(ImportOutcome::Approximated, "figma_stroke_sides",
             "Strokes of different weights per side became one weight all round");
    if (!document::validate_stroke(stroke)) return std::nullopt;
    return stroke;
}

std::vector<document::WireEffectInstance> effects_of(json::Value node, IdSource& ids, const Note& note) {
    std::vector<document::WireEffectInstance> effects;
    std::size_t read = 0;
    for (const json::Value effect : node["effects"].elements()) {
        if (++read > max_paints) {
            note(ImportOutcome::Skipped, "figma_too_many_effects",
                 fmt::format("Effects beyond the first {} were left out", max_paints));
            break;
        }
        if (!effect.is_object() || effect["visible"].as_bool() == false) continue;
        const std::string_view type = effect["type"].as_string().value_or("");
        const double radius = effect["radius"].as_double().value_or(0);
        std::optional<document::Effect> made;
        if (type == "DROP_SHADOW") {
            const auto color = color_of(effect["color"]).value_or(Color{0, 0, 0, 0.25f});
            const Point offset = point_of(effect["offset"]);
            auto shadow = document::new_drop_shadow(
                color, static_cast<float>(offset.x), static_cast<float>(offset.y),
                bounded(radius, document::max_blur_radius),
                bounded(effect["spread"].as_double().value_or(0), document::max_shadow_spread));
            if (shadow) made = *shadow;
            if (effect["spread"].as_double().value_or(0) < 0)
                note(ImportOutcome::Approximated, "figma_shadow_spread", "A shadow's negative spread became none");
        } else if (type == "LAYER_BLUR") {
            made = document::LayerBlurEffect{bounded(radius, document::max_blur_radius)};
        } else if (type == "BACKGROUND_BLUR") {
            made = document::BackgroundBlurEffect{bounded(radius, document::max_blur_radius)};
        } else if (type == "INNER_SHADOW") {
            note(ImportOutcome::Skipped, "figma_inner_shadow_skipped", "An inner shadow was left out");
            continue;
        } else {
            note(ImportOutcome::Skipped, "figma_effect_skipped",
                 fmt::format("An effect of type \"{}\" was left out", type));
            continue;
        }
        if (!made || !document::validate_effect(*made)) {
            note(ImportOutcome::Skipped, "figma_effect_invalid",
                 fmt::format("An effect of type \"{}\" has values the document cannot hold", type));
            continue;
        }
        effects.push_back({ids.next<document::EffectID>(), std::move(*made)});
    }
    return effects;
}

document::BlendMode blend_mode_of(json::Value node, const Note& note) {
    const std::string_view mode = node["blendMode"].as_string().value_or("PASS_THROUGH");
    if (const auto found = look_up(blend_modes, mode)) return *found;
    note(ImportOutcome::Approximated, "figma_blend_mode",
         fmt::format("The blend mode \"{}\" is not available; normal blending is used", mode));
    return document::BlendMode::Normal;
}

} // namespace corvane::import_figma
