#include "corvane_base/numeric.hpp"
#include "corvane_ui_script/intent/intent_decoders.hpp"
#include "corvane_ui_script/intent/intent_fields.hpp"

#include <cmath>

// Intents of the inspector on one entity: its transform, its shape's geometry, stroke and fill, an image, a media
// track. Several read their values before the references, and so report a bad value first.
namespace corvane::ui_script {
namespace {

using namespace intent;

constexpr float default_miter_limit = 4;
constexpr std::size_t max_gradient_stops = 4;

template <class Kind>
void read_entity_texts(const LuaTable& table, Kind& kind) {
    kind.project = read_required_string(table, "project");
    kind.entity = read_required_string(table, "entity");
}

// A layer's position, rotation and opacity are whatever finite numbers a document holds: a long drag at the lowest
// zoom takes it past any bound, a file may fade it past 0..1, and the row of each sends the others as they stand.
Intent decode_set_entity_transform_properties(const LuaTable& table) {
    SetEntityTransformProperties edit;
    read_entity_texts(table, edit);
    edit.x = read_finite_f32(table, "x", "entity position");
    edit.y = read_finite_f32(table, "y", "entity position");
    edit.rotation_degrees = read_finite_f64(table, "rotation_degrees", "entity rotation");
    edit.opacity = read_finite_f32(table, "opacity", "entity opacity");
    return edit;
}

// A geometry comes back whole with each change of one of its rows, so here its numbers need only be finite; the editor
// holds it to the document's own rules, which a shape read from a file meets.

RectangleEdit read_rectangle(const LuaTable& table) {
    RectangleEdit rectangle;
    rectangle.width = read_finite_f32(table, "width", "rectangle width");
    rectangle.height = read_finite_f32(table, "height", "rectangle height");
    rectangle.corner_radius = read_finite_f32(table, "corner_radius", "rectangle corner radius");
    return rectangle;
}

EllipseEdit read_ellipse(const LuaTable& table) {
    EllipseEdit ellipse;
    ellipse.width = read_finite_f32(table, "width", "ellipse width");
    ellipse.height = read_finite_f32(table, "height", "ellipse height");
    return ellipse;
}

ArcEdit read_arc(const LuaTable& table) {
    ArcEdit arc;
    // The sign of the sweep is its direction.
    arc.sweep_angle_degrees = read_finite_f32(table, "sweep_angle_degrees", "arc sweep angle");
    arc.center_x = read_finite_f32(table, "center_x", "arc center");
    arc.center_y = read_finite_f32(table, "center_y", "arc center");
    arc.radius_x = read_finite_f32(table, "radius_x", "arc radius");
    arc.radius_y = read_finite_f32(table, "radius_y", "arc radius");
    arc.start_angle_degrees = read_finite_f32(table, "start_angle_degrees", "arc start angle");
    arc.inner_radius = read_finite_f32(table, "inner_radius", "arc inner radius");
    return arc;
}

StarEdit read_star(const LuaTable& table) {
    StarEdit star;
    star.center_x = read_finite_f32(table, "center_x", "star center");
    star.center_y = read_finite_f32(table, "center_y", "star center");
    star.outer_radius = read_finite_f32(table, "outer_radius", "star outer radius");
    star.inner_radius = read_finite_f32(table, "inner_radius", "star inner radius");
    star.point_count = read_integer_u16(table, "point_count", "star point count", document::min_star_points,
                                        document::max_star_points);
    star.rotation_degrees = read_finite_f32(table, "rotation_degrees", "star rotation");
    return star;
}

LineEdit read_line(const LuaTable& table) {
    LineEdit line;
    line.x1 = read_finite_f32(table, "x1", "line endpoint");
    line.y1 = read_finite_f32(table, "y1", "line endpoint");
    line.x2 = read_finite_f32(table, "x2", "line endpoint");
    line.y2 = read_finite_f32(table, "y2", "line endpoint");
    return line;
}

ShapeGeometryEdit read_geometry(const LuaTable& table) {
    const std::string geometry = read_required_string(table, "geometry");
    if (geometry == "rectangle") return read_rectangle(table);
    if (geometry == "ellipse") return read_ellipse(table);
    if (geometry == "arc") return read_arc(table);
    if (geometry == "star") return read_star(table);
    if (geometry == "line") return read_line(table);
    reject_unknown("shape geometry", geometry);
}

Intent decode_set_shape_geometry_properties(const LuaTable& table) {
    SetShapeGeometryProperties edit;
    edit.geometry = read_geometry(table);
    read_entity_texts(table, edit);
    return edit;
}

bool is_valid_stroke_style(const SetShapeAppearanceProperties& style) {
    if (!std::isfinite(style.dash_offset) || !(std::isfinite(style.miter_limit) && style.miter_limit >= 1))
        return false;
    if (style.dash_pattern.size() > document::max_dash_lengths) return false;
    bool any_length = false;
    for (const float length : style.dash_pattern) {
        if (!(std::isfinite(length) && length >= 0)) return false;
        any_length = any_length || length > 0;
    }
    return style.dash_pattern.empty() || any_length;
}

std::vector<float> read_dash_pattern(const LuaTable& table) {
    const LuaValue value = table["border_dash_pattern"];
    std::vector<float> pattern;
    if (value.is_nil()) return pattern;
    value.table().for_each([&](const LuaValue& length) { pattern.push_back(length.f32()); });
    return pattern;
}

Intent decode_set_shape_appearance_properties(const LuaTable& table) {
    SetShapeAppearanceProperties edit;
    edit.border_enabled = read_flag(table, "border_enabled");
    // A disabled border keeps its width, which need only be a number; an enabled one may be any that a document holds,
    // since each change of the other rows sends it back as it stands.
    edit.border_width = edit.border_enabled ? read_ranged_f32(table, "border_width", "shape border width", 0,
                                                              document::max_stroke_width)
                                            : read_finite_f32(table, "border_width", "shape border width");
    edit.alignment = read_optional_word(table, "border_alignment", document::stroke_alignment_words, "stroke alignment",
                                        document::StrokeAlignment::Center);
    edit.cap =
        read_optional_word(table, "border_cap", document::stroke_cap_words, "stroke cap", document::StrokeCap::Butt);
    edit.join = read_optional_word(table, "border_join", document::stroke_join_words, "stroke join",
                                   document::StrokeJoin::Miter);
    edit.miter_limit = table["border_miter_limit"].f32_or(default_miter_limit);
    edit.dash_pattern = read_dash_pattern(table);
    edit.dash_offset = table["border_dash_offset"].f32_or(0);
    if (!is_valid_stroke_style(edit)) reject("invalid advanced stroke style");
    read_entity_texts(table, edit);
    edit.fill_enabled = read_flag(table, "fill_enabled");
    edit.fill = read_colour_channels(table, {"fill_r", "fill_g", "fill_b", "fill_a"},
                                     {"shape fill red", "shape fill green", "shape fill blue", "shape fill alpha"});
    edit.border =
        read_colour_channels(table, {"border_r", "border_g", "border_b", "border_a"},
                             {"shape border red", "shape border green", "shape border blue", "shape border alpha"});
    return edit;
}

std::vector<GradientStopEdit> read_gradient_stops(const LuaTable& table) {
    std::vector<GradientStopEdit> stops;
    const LuaValue value = table["stops"];
    if (value.is_nil()) return stops;
    value.table().for_each([&](const LuaValue& element) {
        if (stops.size() == max_gradient_stops) reject("too many shape gradient stops");
        const LuaTable stop = element.table();
        const float offset = read_unit_f32(stop, "offset", "shape gradient stop offset");
        if (!stops.empty() && offset < stops.back().offset) reject("shape gradient stops must be ordered");
        stops.push_back({.offset = offset, .color = read_colour(stop, "color", "shape gradient stop color")});
    });
    return stops;
}

Intent decode_set_shape_fill_paint(const LuaTable& table) {
    SetShapeFillPaint paint;
    paint.kind = read_word_or(table, "kind", fill_kind_words, "unknown shape fill kind");
    paint.stops = read_gradient_stops(table);
    if (paint.kind != FillKind::Solid && paint.stops.size() < 2) reject("shape gradients require at least two stops");
    paint.project = read_handle(table, "project");
    paint.entity = read_handle(table, "entity");
    paint.enabled = read_flag(table, "enabled");
    paint.color = read_colour(table, "color", "shape fill color");
    paint.angle_degrees = read_ranged_f32(table, "angle_degrees", "shape gradient angle", 0, 360);
    paint.center_x = read_unit_f32(table, "center_x", "radial gradient center");
    paint.center_y = read_unit_f32(table, "center_y", "radial gradient center");
    paint.radius = read_ranged_f32(table, "radius", "radial gradient radius", min_gradient_radius, max_gradient_radius);
    return paint;
}

Intent decode_set_image_properties(const LuaTable& table) {
    SetImageProperties edit;
    read_entity_texts(table, edit);
    // A file may hold an image at any finite size, even an empty or a mirrored one, and its opacity past 0..1; each
    // change of one row sends the others back as they stand, and the editor holds a new value to the rows' range.
    edit.width = read_finite_f32(table, "width", "image width");
    edit.height = read_finite_f32(table, "height", "image height");
    edit.opacity = read_finite_f32(table, "opacity", "image opacity");
    return edit;
}

Intent decode_set_media_track_properties(const LuaTable& table) {
    SetMediaTrackProperties edit;
    const auto end_behavior =
        document::media_end_behavior_words.find(read_non_blank_text(table, "end_behavior", "media end behavior"));
    if (!end_behavior) reject("unknown media end behavior");
    edit.end_behavior = *end_behavior;
    edit.project = read_handle(table, "project");
    edit.media_track = read_handle(table, "media_track");
    edit.start_seconds = read_non_negative_f64(table, "start_seconds");
    edit.trim_start_seconds = read_non_negative_f64(table, "trim_start_seconds");
    edit.trim_end_seconds = read_positive_f64(table, "trim_end_seconds", "media trim end");
    edit.playback_rate = read_positive_f64(table, "playback_rate", "media playback rate");
    edit.muted = read_flag(table, "muted");
    edit.volume = read_finite_f32(table, "volume", "media volume");
    edit.solo = read_flag(table, "solo");
    return edit;
}

Intent decode_replace_media(const LuaTable& table) {
    ReplaceMedia replace;
    replace.project = read_handle(table, "project");
    replace.media_track = read_handle(table, "media_track");
    return replace;
}

Intent decode_replace_image(const LuaTable& table) {
    ReplaceImage replace;
    replace.project = read_handle(table, "project");
    replace.entity = read_handle(table, "entity");
    return replace;
}

constexpr IntentDecoder decoders[] = {
    decoded_intent<SetEntityTransformProperties>(decode_set_entity_transform_properties),
    decoded_intent<SetShapeGeometryProperties>(decode_set_shape_geometry_properties),
    decoded_intent<SetShapeAppearanceProperties>(decode_set_shape_appearance_properties),
    decoded_intent<SetShapeFillPaint>(decode_set_shape_fill_paint),
    decoded_intent<SetImageProperties>(decode_set_image_properties),
    decoded_intent<SetMediaTrackProperties>(decode_set_media_track_properties),
    decoded_intent<ReplaceMedia>(decode_replace_media),
    decoded_intent<ReplaceImage>(decode_replace_image),
};

} // namespace

std::span<const IntentDecoder> entity_intent_decoders() { return decoders; }

} // namespace corvane::ui_script
