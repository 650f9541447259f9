#include "three_d_scene.hpp"

namespace corvane::bench {
namespace {

using namespace document;

constexpr float width = 1280;
constexpr float height = 720;

EntityID entity_id(std::uint64_t n) { return EntityID{Uuid{0x3d, n}}; }

void add(Project& project, EntityID id, Entity entity, const Entity3d& state) {
    entity.z = static_cast<std::int32_t>(project.entities.size() + 1);
    project.entities.insert(id, std::move(entity));
    project.hierarchy.push_back(id);
    project.entities_3d.insert(id, state);
}

Entity shape_entity(ShapeGeometry geometry, Color color, Position at) {
    Shape shape;
    shape.geometry = std::move(geometry);
    shape.fill = WireFill{color, SolidPaint{}};
    Entity entity = new_shape_entity(shape);
    entity.transform.position = at;
    return entity;
}

Entity3d extruded(float depth, float bevel, float z, Material3d material) {
    Entity3d state;
    state.geometry = ExtrudedGeometry3d{};
    state.extrusion_depth = depth;
    state.bevel_width = bevel;
    state.bevel_segments = 3;
    state.position_z = z;
    state.material = material;
    return state;
}

} // namespace

EntityID three_d_bench_pill() { return entity_id(3); }

Project three_d_bench_scene() {
    Project project = new_project("3D bench", {{0, 0}, {width, height}});
    project.background_color = {0.08f, 0.09f, 0.11f, 1};
    project.camera_3d = {.enabled = true,
                         .position = {width / 2, height / 2 - 140, 1150},
                         .target = {width / 2, height / 2, 0},
                         .field_of_view_degrees = 45,
                         .near = 1,
                         .far = 20000};

    Entity3d backdrop;
    backdrop.geometry = PlaneGeometry3d{};
    backdrop.position_z = -60;
    backdrop.material.roughness = 0.8f;
    add(project, entity_id(1), shape_entity(RectangleGeometry{{width, height}, 0}, {0.55f, 0.6f, 0.68f, 1}, {0, 0}),
        backdrop);

    TextEntity text;
    text.content = "Lumenfold";
    text.style.font_size = 190;
    text.style.line_height = 220;
    text.style.font_weight = 700;
    text.style.fill = {0.95f, 0.62f, 0.18f, 1};
    text.display_size = {1000, 230};
    Entity text_entity = new_text_entity(text);
    text_entity.transform.position = {140, 90};
    Material3d gold;
    gold.metallic = 0.6f;
    gold.roughness = 0.35f;
    add(project, entity_id(2), text_entity, extruded(48, 6, 40, gold));

    Material3d pill;
    pill.roughness = 0.3f;
    pill.clearcoat = 0.6f;
    add(project, entity_id(3), shape_entity(RectangleGeometry{{560, 150}, 75}, {0.2f, 0.55f, 0.95f, 1}, {360, 400}),
        extruded(60, 8, 70, pill));

    Light3d spot;
    spot.name = "Key";
    spot.kind = LightKind3d::Spot;
    spot.position = {width / 2 - 260, -140, 900};
    spot.direction = {260, height / 2 + 140, -900};
    spot.intensity = 1800;
    spot.range = 4000;
    spot.inner_angle_degrees = 35;
    spot.outer_angle_degrees = 55;
    spot.shadow_softness = 2;
    project.lights_3d.insert(LightID{Uuid{0x3d, 100}}, spot);
    Light3d fill;
    fill.name = "Fill";
    fill.kind = LightKind3d::Ambient;
    fill.intensity = 0.25f;
    fill.casts_shadows = false;
    project.lights_3d.insert(LightID{Uuid{0x3d, 101}}, fill);
    return project;
}

} // namespace corvane::bench
