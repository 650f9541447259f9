#include "three_d_scene.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>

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

/// A unit cube about the origin, one primitive with a normal per face, wound as the frame's front faces.
MeshPrimitive3d cube_primitive(Color color) {
    MeshPrimitive3d cube;
    cube.base_color = color;
    for (int axis = 0; axis < 3; ++axis) {
        for (const float side : {-1.0f, 1.0f}) {
            const auto corner = [&](float u, float v) {
                std::array<float, 3> p{};
                p[static_cast<std::size_t>(axis)] = side * 0.5f;
                p[static_cast<std::size_t>((axis + 1) % 3)] = u * 0.5f;
                p[static_cast<std::size_t>((axis + 2) % 3)] = v * 0.5f;
                return Vector3{p[0], p[1], p[2]};
            };
            const auto first = static_cast<std::uint32_t>(cube.vertices.size());
            Vector3 normal;
            (axis == 0 ? normal.x : axis == 1 ? normal.y : normal.z) = side;
            for (const auto& [u, v] : {std::pair{-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}}) {
                cube.vertices.push_back({corner(u, v), normal, {(u + 1) / 2, (v + 1) / 2}, {1, 0, 0, 1}});
            }
            // (b − a) × (c − a) points into the cube.
            if (side > 0) {
                cube.indices.insert(cube.indices.end(), {first, first + 2, first + 1, first, first + 3, first + 2});
            } else {
                cube.indices.insert(cube.indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
            }
        }
    }
    return cube;
}

WireMesh mesh_asset(std::string name, std::vector<MeshPrimitive3d> primitives) {
    WireMesh mesh;
    mesh.id = compute_mesh_content_id(name, primitives);
    mesh.name = std::move(name);
    mesh.primitives = Cow<std::vector<MeshPrimitive3d>>(std::move(primitives));
    return mesh;
}

} // namespace

Project cube_grid_scene(std::size_t count, CubeMeshes meshes) {
    constexpr float grid_width = 1920;
    constexpr float grid_height = 1080;
    Project project = new_project("Cubes", {{0, 0}, {grid_width, grid_height}});
    project.background_color = {0.08f, 0.09f, 0.11f, 1};
    project.camera_3d = {.enabled = true,
                         .position = {grid_width / 2, grid_height / 2, 1300},
                         .target = {grid_width / 2, grid_height / 2, 0},
                         .field_of_view_degrees = 45,
                         .near = 1,
                         .far = 20000};
    const auto columns = static_cast<std::size_t>(std::ceil(std::sqrt(static_cast<double>(count) * 16 / 9)));
    const std::size_t rows = (count + columns - 1) / std::max<std::size_t>(columns, 1);
    const float cell = std::min(grid_width / static_cast<float>(columns), grid_height / static_cast<float>(rows));

    std::vector<MeshPrimitive3d> primitives;
    for (std::size_t i = 0; i < count; ++i) {
        const float hue = static_cast<float>(i) / static_cast<float>(count);
        primitives.push_back(cube_primitive({0.3f + 0.6f * hue, 0.5f, 0.9f - 0.6f * hue, 1}));
    }
    std::vector<ContentID> asset_of(count);
    if (meshes == CubeMeshes::one_mesh) {
        WireMesh mesh = mesh_asset("Cubes", std::move(primitives));
        std::ranges::fill(asset_of, mesh.id);
        project.meshes_3d.push_back(std::move(mesh));
    } else {
        for (std::size_t i = 0; i < count; ++i) {
            WireMesh mesh = mesh_asset(fmt::format("Cube {}", i + 1), {std::move(primitives[i])});
            asset_of[i] = mesh.id;
            project.meshes_3d.push_back(std::move(mesh));
        }
    }
    for (std::size_t i = 0; i < count; ++i) {
        Entity entity = shape_entity(
            RectangleGeometry{{0, 0}, 0}, {1, 1, 1, 1},
            {(static_cast<float>(i % columns) + 0.5f) * cell, (static_cast<float>(i / columns) + 0.5f) * cell});
        entity.transform.scale = cell * 0.6f;
        Entity3d state;
        state.geometry = MeshGeometry3d{asset_of[i], meshes == CubeMeshes::one_mesh ? static_cast<std::uint32_t>(i)
                                                                                    : std::uint32_t{0}};
        state.rotation_x = 25;
        state.rotation_y = 35;
        add(project, entity_id(1000 + i), std::move(entity), state);
    }
    Light3d sun;
    sun.name = "Sun";
    sun.kind = LightKind3d::Directional;
    sun.direction = {-0.4f, 0.6f, -1};
    sun.intensity = 1200;
    sun.casts_shadows = false;
    project.lights_3d.insert(LightID{Uuid{0x3d, 200}}, sun);
    return project;
}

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
