#include "corvane_editor/handlers/new_objects.hpp"

#include "corvane_base/invariant.hpp"
#include "corvane_document/project/project_validation.hpp"
#include "corvane_editor/dispatch/project_rework.hpp"
#include "corvane_editor/handlers/edit_target.hpp"
#include "corvane_editor/references/references.hpp"

#include <algorithm>

namespace corvane::editor {
namespace {

using namespace document;
using intent::Primitive;
using intent::Primitive3d;

constexpr float size_share_2d = 0.36f;
constexpr Size min_size_2d{48, 40};
constexpr Size max_size_2d{220, 180};
constexpr float size_share_3d = 0.3f;
constexpr Size min_size_3d{64, 64};
constexpr Size max_size_3d{200, 180};
constexpr Size min_text_box_2d{160, 60};
constexpr Size min_text_box_3d{180, 72};
constexpr float rectangle_corner_radius = 8;
constexpr float cube_corner_radius = 2;
constexpr float star_inner_share = 0.45f;
constexpr std::uint16_t star_points = 5;
constexpr float upright_degrees = -90;
constexpr float arc_sweep_degrees = 270;
constexpr float arc_inner_radius = 0.55f;
constexpr float line_width = 3;
constexpr float solid_depth = 48;
constexpr float star_depth = 36;
constexpr float text_depth = 32;
constexpr float light_height = 500;
// tan 22.5°: at this distance a 45-degree vertical field of view spans the frame's height.
constexpr float half_view_slope = 0.41421357f;

/// Width and height at least 1, so that placements stay finite.
Size frame_size(const Project& project) {
    return {std::max(project.frame.width(), 1.0f), std::max(project.frame.height(), 1.0f)};
}

Shape filled(ShapeGeometry geometry) { return Shape{std::move(geometry), WireFill{default_object_blue, SolidPaint{}}}; }

Entity named(Entity entity, std::string name, Position position) {
    entity.name = std::move(name);
    entity.transform.position = position;
    return entity;
}

StarGeometry default_star(float radius, std::string_view statement) {
    StarGeometry star{{radius, radius}, radius, star_inner_share * radius, star_points, upright_degrees};
    invariant(validate_star(star).has_value(), statement);
    return star;
}

TextEntity default_text(std::string content, Color fill, Size box) {
    TextEntity text{.content = std::move(content), .style = default_entity_text_style()};
    text.style.fill = fill;
    text.sizing = TextSizing::Fixed;
    text.display_size = box;
    return text;
}

Entity new_2d_object(Primitive primitive, Size frame) {
    const Size size = default_2d_size(frame);
    const auto [w, h] = size;
    const Position centred{(frame.width - w) / 2, (frame.height - h) / 2};
    switch (primitive) {
    case Primitive::Rectangle:
        return named(new_shape_entity(filled(RectangleGeometry{size, rectangle_corner_radius})), "Rectangle", centred);
    case Primitive::Ellipse: return named(new_shape_entity(filled(EllipseGeometry{size})), "Ellipse", centred);
    case Primitive::Arc: {
        const ArcGeometry arc{{w / 2, h / 2}, {w / 2, h / 2}, upright_degrees, arc_sweep_degrees, arc_inner_radius};
        invariant(validate_arc(arc).has_value(), "default arc geometry is valid");
        return named(new_shape_entity(filled(arc)), "Arc", centred);
    }
    case Primitive::Star: {
        const float radius = std::min(w, h) / 2;
        const Position corner{centred.x + (w - 2 * radius) / 2, centred.y + (h - 2 * radius) / 2};
        return named(new_shape_entity(filled(default_star(radius, "default star geometry is valid"))), "Star", corner);
    }
    case Primitive::Line: {
        Shape line{LineGeometry{{0, 0}, {w, 0}}};
        line.stroke = WireStroke{.color = default_object_blue, .width = line_width};
        return named(new_shape_entity(std::move(line)), "Line", {centred.x, frame.height / 2});
    }
    case Primitive::Text: {
        const Size box{std::max(w, min_text_box_2d.width), std::max(h, min_text_box_2d.height)};
        return named(new_text_entity(default_text("Text", opaque_black, box)), "Text", centred);
    }
    }
    broken_invariant("every primitive has defaults");
}

struct Solid {
    Entity entity;
    Entity3d state;
};

Solid new_3d_object(Primitive3d primitive, Size frame) {
    const Size s = default_3d_size(frame);
    const float f = std::clamp(std::min(s.width, s.height), min_size_3d.width, max_size_3d.height);
    const auto solid = [&](ShapeGeometry geometry, std::string name, EntityGeometry3d kind, float depth, Size box) {
        const Position corner{(frame.width - box.width) / 2, (frame.height - box.height) / 2};
        Entity3d state{.geometry = kind, .extrusion_depth = depth};
        return Solid{named(new_shape_entity(filled(std::move(geometry))), std::move(name), corner), state};
    };
    switch (primitive) {
    case Primitive3d::Cube:
        return solid(RectangleGeometry{{f, f}, cube_corner_radius}, "Rectangle", ExtrudedGeometry3d{}, f, {f, f});
    case Primitive3d::Plane: return solid(RectangleGeometry{s, 0}, "Rectangle", PlaneGeometry3d{}, 0, s);
    case Primitive3d::Sphere: return solid(EllipseGeometry{{f, f}}, "Ellipse", SphereGeometry3d{}, f, {f, f});
    case Primitive3d::Rectangle:
        return solid(RectangleGeometry{s, rectangle_corner_radius}, "Rectangle", ExtrudedGeometry3d{}, solid_depth, s);
    case Primitive3d::Ellipse: return solid(EllipseGeometry{s}, "Ellipse", ExtrudedGeometry3d{}, solid_depth, s);
    case Primitive3d::Star: {
        const float radius = std::min(s.width, s.height) / 2;
        return solid(default_star(radius, "default 3D star geometry is valid"), "Star", ExtrudedGeometry3d{},
                     star_depth, {2 * radius, 2 * radius});
    }
    case Primitive3d::Text: {
        const Size box{std::max(s.width, min_text_box_3d.width), std::max(s.height, min_text_box_3d.height)};
        const Position corner{(frame.width - box.width) / 2, (frame.height - box.height) / 2};
        Entity text = named(new_text_entity(default_text("3D Text", default_object_blue, box)), "Text", corner);
        return Solid{std::move(text), Entity3d{.geometry = ExtrudedGeometry3d{}, .extrusion_depth = text_depth}};
    }
    }
    broken_invariant("every 3D primitive has defaults");
}

std::string_view light_name(LightKind3d kind) {
    switch (kind) {
    case LightKind3d::Ambient: return "Ambient light";
    case LightKind3d::Directional: return "Directional light";
    case LightKind3d::Point: return "Point light";
    case LightKind3d::Spot: return "Spot light";
    case LightKind3d::Area: return "Area light";
    }
    return "Light";
}

constexpr float ambient_intensity = 0.35f;
constexpr float light_intensity = 1000;

} // namespace

Size default_2d_size(Size frame) {
    return {std::min(std::max(size_share_2d * frame.width, min_size_2d.width), max_size_2d.width),
            std::min(std::max(size_share_2d * frame.height, min_size_2d.height), max_size_2d.height)};
}

Size default_3d_size(Size frame) {
    return {std::min(std::max(size_share_3d * frame.width, min_size_3d.width), max_size_3d.width),
            std::min(std::max(size_share_3d * frame.height, min_size_3d.height), max_size_3d.height)};
}

void switch_camera_on(Project& project) {
    const float w = project.frame.width(), h = project.frame.height();
    project.camera_3d.enabled = true;
    project.camera_3d.target = {w / 2, h / 2, 0};
    project.camera_3d.position = {w / 2, h / 2, (h / 2) / half_view_slope};
}

void handle(const intent::AddPrimitive& intent, EditContext& edit) {
    const auto id = selected_or_last_project(edit.app, edit.projected_scene());
    if (!id) return;
    Entity entity = new_2d_object(intent.primitive, frame_size(*edit.projected_project(*id)));
    entity.name = intent.name ? *intent.name : edit.app.program_names(entity.name);
    edit.record_separate(EditProject{*id, AddEntity{edit.new_id<EntityID>(), std::move(entity)}});
}

void handle(const intent::Add3dPrimitive& intent, EditContext& edit) {
    const auto id = intent.project ? parse_project_reference(*intent.project)
                                   : selected_or_last_project(edit.app, edit.projected_scene());
    if (!id) return;
    const EntityID entity = edit.new_id<EntityID>();
    rework_project(edit, *id, [&](Project& copy) {
        Solid solid = new_3d_object(intent.primitive, frame_size(copy));
        solid.entity.name = intent.name ? *intent.name : edit.app.program_names(solid.entity.name);
        copy.entities.insert(entity, std::move(solid.entity));
        copy.hierarchy.push_back(entity);
        copy.entities_3d.insert(entity, solid.state);
        if (!copy.camera_3d.enabled) switch_camera_on(copy);
        return validate_project_3d(copy).has_value();
    });
}

void handle(const intent::AddLight3d& intent, EditContext& edit) {
    const auto id = parse_project_reference(intent.project);
    const Project* project = id ? edit.projected_project(*id) : nullptr;
    if (!project || project->lights_3d.size() >= max_lights_3d) return;
    const Size frame = frame_size(*project);
    Light3d light = default_point_light();
    light.kind = intent.kind;
    light.name = intent.name ? *intent.name : edit.app.program_names(light_name(intent.kind));
    light.intensity = intent.kind == LightKind3d::Ambient ? ambient_intensity : light_intensity;
    light.position = {frame.width / 2, frame.height / 2, light_height};
    edit.record_separate(EditProject{*id, AddLight{edit.new_id<LightID>(), std::move(light)}});
}

} // namespace corvane::editor
