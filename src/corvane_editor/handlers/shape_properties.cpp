#include "corvane_editor/handlers/shape_properties.hpp"

#include "corvane_base/numeric.hpp"
#include "corvane_editor/canvas/canvas_interaction.hpp"
#include "corvane_editor/handlers/edit_target.hpp"
#include "corvane_editor/references/references.hpp"
#include "corvane_intent/reference.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace corvane::editor {
namespace {

using namespace document;

constexpr float full_turn_degrees = 360;
constexpr float max_image_side = 16384;
using intent::min_border_width, intent::max_border_width, intent::min_gradient_radius, intent::max_gradient_radius;
// The smallest extent a gradient is laid across, 2^-23, so that a flat geometry still gives a direction.
constexpr float min_gradient_extent = 1.1920929e-7f;

ShapeGeometry geometry_of(const intent::ShapeGeometryEdit& edit) {
    struct Build {
        ShapeGeometry operator()(const intent::RectangleEdit& e) const {
            return RectangleGeometry{{e.width, e.height}, e.corner_radius};
        }
        ShapeGeometry operator()(const intent::EllipseEdit& e) const { return EllipseGeometry{{e.width, e.height}}; }
        ShapeGeometry operator()(const intent::ArcEdit& e) const {
            return ArcGeometry{{e.center_x, e.center_y},
                               {e.radius_x, e.radius_y},
                               e.start_angle_degrees,
                               e.sweep_angle_degrees,
                               e.inner_radius};
        }
        ShapeGeometry operator()(const intent::StarEdit& e) const {
            return StarGeometry{
                {e.center_x, e.center_y}, e.outer_radius, e.inner_radius, e.point_count, e.rotation_degrees};
        }
        ShapeGeometry operator()(const intent::LineEdit& e) const { return LineGeometry{{e.x1, e.y1}, {e.x2, e.y2}}; }
    };
    return std::visit(Build{}, edit);
}

/// The geometry that the edit asks for, when the document could hold it. The edit sends the whole geometry back with
/// each change of one of its rows, so any narrower rule would leave a shape read from a file beyond editing.
std::optional<ShapeGeometry> requested_geometry(const intent::ShapeGeometryEdit& edit) {
    ShapeGeometry geometry = geometry_of(edit);
    if (!validate_shape_values(geometry)) return std::nullopt;
    return geometry;
}

/// The kinds of `ShapeGeometryEdit` in the order of the first five kinds of `ShapeGeometry`.
bool same_kind(const ShapeGeometry& current, const ShapeGeometry& requested) {
    return current.index() == requested.index();
}

Frame bounds_of(std::span<const Position> points) {
    if (points.empty()) return {{0, 0}, {1, 1}};
    Frame box{points.front(), points.front()};
    for (const Position& point : points) {
        box.min = {std::min(box.min.x, point.x), std::min(box.min.y, point.y)};
        box.max = {std::max(box.max.x, point.x), std::max(box.max.y, point.y)};
    }
    return box;
}

/// The shape entity that the references name, selected as the primary item.
struct ShapeTarget {
    EntityTarget target;
    const Shape* shape;
};

std::optional<ShapeTarget> selected_shape(EditContext& edit, std::string_view project, std::string_view entity) {
    const auto target = selected_entity(edit, project, entity);
    const Shape* shape = target ? target->entity_record->shape() : nullptr;
    if (!shape) return std::nullopt;
    return ShapeTarget{*target, shape};
}

/// The border that the intent asks for: none when disabled, else a stroke that the document accepts. A new width
/// keeps to what suits the geometry; the width the border has stays, however wide a file made it, and its colour may
/// be any that a file holds.
std::optional<std::optional<WireStroke>> requested_border(const intent::SetShapeAppearanceProperties& intent,
                                                          const Shape& shape) {
    if (!std::isfinite(intent.border_width) || !is_finite(intent.border)) return std::nullopt;
    if (!intent.border_enabled) return std::optional<WireStroke>{};
    const bool kept = shape.stroke && shape.stroke->width == intent.border_width;
    if (!kept && (intent.border_width < min_border_width || intent.border_width > border_width_limit(shape.geometry)))
        return std::nullopt;
    if (intent.dash_pattern.size() > max_dash_lengths) return std::nullopt;
    WireStroke stroke{intent.border, intent.border_width, intent.alignment,    intent.cap,
                      intent.join,   intent.miter_limit,  intent.dash_pattern, intent.dash_offset};
    if (!validate_stroke(stroke)) return std::nullopt;
    return std::optional(std::move(stroke));
}

bool valid_stops(std::span<const intent::GradientStopEdit> stops) {
    if (stops.size() > max_gradient_stops) return false;
    float previous = 0;
    for (const auto& stop : stops) {
        if (!in_range(stop.offset, 0, 1) || stop.offset < previous || !is_finite(stop.color)) return false;
        previous = stop.offset;
    }
    return true;
}

/// The fill that the intent asks for, laid across the geometry's box: none when disabled.
std::optional<std::optional<WireFill>> requested_fill(const intent::SetShapeFillPaint& intent,
                                                      const ShapeGeometry& geometry) {
    if (!is_finite(intent.color) || !in_range(intent.angle_degrees, 0, full_turn_degrees)) return std::nullopt;
    if (!in_range(intent.center_x, 0, 1) || !in_range(intent.center_y, 0, 1)) return std::nullopt;
    if (!in_range(intent.radius, min_gradient_radius, max_gradient_radius) || !valid_stops(intent.stops))
        return std::nullopt;
    if (!intent.enabled) return std::optional<WireFill>{};
    std::vector<GradientStop> stops;
    for (const auto& stop : intent.stops) {
        auto made = new_gradient_stop(stop.color, stop.offset);
        if (!made) return std::nullopt;
        stops.push_back(*made);
    }
    const Frame box = geometry_local_bounds(geometry);
    const float w = std::max(box.width(), min_gradient_extent), h = std::max(box.height(), min_gradient_extent);
    Result<WireFill, PaintError> fill = WireFill{intent.color, SolidPaint{}};
    switch (intent.kind) {
    case intent::FillKind::Solid: break;
    case intent::FillKind::LinearGradient: {
        const float angle = to_radians(intent.angle_degrees);
        const float c = std::cos(angle), s = std::sin(angle);
        const Position center{box.min.x + w / 2, box.min.y + h / 2};
        const float half = (std::abs(c) * w + std::abs(s) * h) / 2;
        fill = new_linear_gradient(stops, {center.x - c * half, center.y - s * half},
                                   {center.x + c * half, center.y + s * half});
        break;
    }
    case intent::FillKind::RadialGradient:
        fill = new_radial_gradient(stops, {box.min.x + intent.center_x * w, box.min.y + intent.center_y * h},
                                   intent.radius * std::max(w, h));
        break;
    }
    if (!fill) return std::nullopt;
    return std::optional(*fill);
}

struct BorderLimit {
    float operator()(const RectangleGeometry& g) const { return std::min(g.size.width, g.size.height) / 2; }
    float operator()(const EllipseGeometry& g) const { return std::min(g.size.width, g.size.height) / 2; }
    float operator()(const ArcGeometry& g) const { return std::min(g.radii.width, g.radii.height); }
    float operator()(const StarGeometry& g) const { return g.inner_radius; }
    float operator()(const auto&) const { return max_border_width; }
};

} // namespace

float border_width_limit(const ShapeGeometry& geometry) {
    return std::clamp(std::visit(BorderLimit{}, geometry), min_border_width, max_border_width);
}

Frame geometry_local_bounds(const ShapeGeometry& geometry) {
    struct Bounds {
        Frame operator()(const RectangleGeometry& g) const { return {{0, 0}, {g.size.width, g.size.height}}; }
        Frame operator()(const EllipseGeometry& g) const { return {{0, 0}, {g.size.width, g.size.height}}; }
        Frame operator()(const ArcGeometry& g) const {
            return {{g.center.x - g.radii.width, g.center.y - g.radii.height},
                    {g.center.x + g.radii.width, g.center.y + g.radii.height}};
        }
        Frame operator()(const StarGeometry& g) const {
            return {{g.center.x - g.outer_radius, g.center.y - g.outer_radius},
                    {g.center.x + g.outer_radius, g.center.y + g.outer_radius}};
        }
        Frame operator()(const LineGeometry& g) const {
            const Position points[] = {g.from, g.to};
            return bounds_of(points);
        }
        Frame operator()(const PolygonGeometry& g) const { return bounds_of(g.points); }
        Frame operator()(const PathGeometry& g) const {
            std::vector<Position> points;
            for (const PathSubpath& subpath : g.subpaths) {
                for (const PathNode& node : subpath.nodes) {
                    points.push_back(node.position);
                    if (node.in_handle) points.push_back(*node.in_handle);
                    if (node.out_handle) points.push_back(*node.out_handle);
                }
            }
            return bounds_of(points);
        }
    };
    return std::visit(Bounds{}, geometry);
}

void handle(const intent::SetShapeGeometryProperties& intent, EditContext& edit) {
    const auto geometry = requested_geometry(intent.geometry);
    if (!geometry) return;
    const auto target = selected_shape(edit, intent.project, intent.entity);
    if (!target || !same_kind(target->shape->geometry, *geometry) || target->shape->geometry == *geometry) return;
    edit.record(EditProject{target->target.project, SetShapeGeometry{target->target.entity, *geometry}});
}

void handle(const intent::SetShapeAppearanceProperties& intent, EditContext& edit) {
    if (!is_finite(intent.fill)) return;
    const auto target = selected_shape(edit, intent.project, intent.entity);
    if (!target) return;
    const Shape& shape = *target->shape;
    const auto stroke = requested_border(intent, shape);
    if (!stroke) return;
    std::optional<WireFill> fill;
    if (intent.fill_enabled) {
        fill = shape.fill ? WireFill{intent.fill, shape.fill->paint} : WireFill{intent.fill, SolidPaint{}};
    }
    if (fill == shape.fill && *stroke == shape.stroke) return;
    edit.record(EditProject{target->target.project, SetEntityFillAndStroke{target->target.entity, fill, *stroke}});
}

void handle(const intent::SetShapeFillPaint& intent, EditContext& edit) {
    const auto target = selected_shape(edit, intent.project, intent.entity);
    if (!target) return;
    const auto fill = requested_fill(intent, target->shape->geometry);
    if (!fill || *fill == target->shape->fill) return;
    edit.record(EditProject{target->target.project,
                            SetEntityFillAndStroke{target->target.entity, *fill, target->shape->stroke}});
}

void handle(const intent::SetImageProperties& intent, EditContext& edit) {
    const auto target = selected_entity(edit, intent.project, intent.entity);
    const ImageEntity* image = target ? target->entity_record->image() : nullptr;
    if (!image) return;
    // A value that stands goes back as it is, whatever a file gave it; a new one keeps to the rows' range.
    const auto acceptable = [](float side, float held) { return side == held || in_range(side, 1, max_image_side); };
    if (!acceptable(intent.width, image->display_size.width) || !acceptable(intent.height, image->display_size.height))
        return;
    const bool opacity_stands = intent.opacity == image->opacity;
    if (!opacity_stands && !in_range(intent.opacity, 0, 1)) return;
    const Size size{intent.width, intent.height};
    if (image->display_size == size && opacity_stands) return;
    // Setting an opacity clamps it, so one past 0..1 that stands is left alone.
    if (opacity_stands) {
        edit.record(EditProject{target->project, SetImageDisplaySize{target->entity, size}});
        return;
    }
    edit.record(EditProject{target->project, SetImageDisplaySizeAndOpacity{target->entity, size, intent.opacity}});
}

void handle(const intent::SetMediaTrackProperties& intent, EditContext& edit) {
    const auto project_id = parse_project_reference(intent.project);
    const auto track_id = intent::parse_reference<MediaTrackID>(intent.media_track);
    const Project* project = project_id && track_id ? edit.projected_project(*project_id) : nullptr;
    const MediaTrack* current = project ? project->media_tracks.find(*track_id) : nullptr;
    if (!current) return;
    MediaTrack track = *current;
    track.playback = {intent.start_seconds, intent.trim_start_seconds, intent.trim_end_seconds,
                      intent.playback_rate, intent.end_behavior,       intent.muted,
                      intent.volume};
    track.solo = intent.solo;
    if (!validate_media_track(track, project->media, project->entities)) return;
    edit.record(EditProject{*project_id, UpdateMediaTrack{*track_id, std::move(track)}});
}

void handle(const intent::ReplaceMedia& intent, EditContext& edit) {
    const auto project_id = parse_project_reference(intent.project);
    const auto track_id = intent::parse_reference<MediaTrackID>(intent.media_track);
    const Project* project = project_id && track_id ? edit.projected_project(*project_id) : nullptr;
    if (!project || !project->media_tracks.contains(*track_id)) return;
    finish_canvas_gesture(edit);
    edit.queue(effect::ReplaceMedia{*project_id, *track_id});
}

void handle(const intent::ReplaceImage& intent, EditContext& edit) {
    const auto target = selected_entity(edit, intent.project, intent.entity);
    if (!target || !target->entity_record->image()) return;
    finish_canvas_gesture(edit);
    edit.queue(effect::ReplaceImage{target->project, target->entity});
}

} // namespace corvane::editor
