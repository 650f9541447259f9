#include "corvane_three_d/entity_geometry.hpp"

#include "corvane_base/overloaded.hpp"
#include "corvane_document/media/asset_list.hpp"
#include "corvane_renderer/encoding/text_visibility.hpp"
#include "corvane_renderer/text_surface.hpp"
#include "corvane_text_layout/glyph_layout.hpp"
#include "corvane_text_layout/grapheme_ranges.hpp"
#include "corvane_text_motion/unit_motion.hpp"
#include "corvane_three_d/contours.hpp"
#include "corvane_three_d/draw_batches.hpp"
#include "corvane_three_d/extrusion.hpp"
#include "corvane_three_d/glyph_contours.hpp"
#include "corvane_three_d/light_view.hpp"
#include "corvane_three_d/primitive_geometry.hpp"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace corvane::three_d {

using namespace document;

GlowSource glow_source(const Entity& entity, const TextEntity& text, const Material3d& material) {
    for (auto effect = entity.effects.rbegin(); effect != entity.effects.rend(); ++effect) {
        if (const auto* glow = std::get_if<GlowEffect>(&effect->effect)) {
            return {glow->color, glow->radius, glow->intensity};
        }
    }
    const Color color = material.emissive.a > 0 ? material.emissive : text.style.fill;
    return {color, material.glow_radius, material.glow_intensity};
}

namespace {

constexpr float tiny = 1.1920929e-7f;
constexpr float glow_reach = 1.25f;
constexpr float letter_center_height = 0.35f;

struct ShapeKey {
    Shape shape;
    Entity3d state;
    Transform placement;
    const void* mesh = nullptr; // the shared primitives of the mesh asset, for meshes
    bool operator==(const ShapeKey&) const = default;
};

struct TextKey {
    TextEntity text;
    Entity3d state;
    Transform placement;
    std::vector<WireEffectInstance> effects;
    std::vector<ContentID> fonts;
    bool operator==(const TextKey&) const = default;
};

} // namespace

struct GeometryCache::ShapeEntry {
    ShapeKey key;
    LocalGeometry geometry;
    std::uint64_t last_used = 0;
};

struct GeometryCache::TextEntry {
    TextKey key;
    TextGeometry geometry;
    std::uint64_t last_used = 0;
};

GeometryCache::GeometryCache() = default;
GeometryCache::~GeometryCache() = default;

void GeometryCache::begin_frame() { ++frame; }

void GeometryCache::end_frame() {
    const auto stale = [this](const auto& item) { return frame - item.second->last_used > kept_frames; };
    std::erase_if(shapes, stale);
    std::erase_if(texts, stale);
}

namespace {

GeometryOutput output(LocalGeometry& geometry) { return {geometry.vertices, geometry.indices}; }

glm::vec2 mean_of(const Contour& contour) {
    glm::vec2 sum{0.0f};
    for (const glm::vec2& p : contour) sum += p;
    return sum / static_cast<float>(contour.size());
}

Color surface_color(const Shape& shape) {
    if (shape.fill) return shape.fill->color;
    return shape.stroke ? shape.stroke->color : transparent_black;
}

const MeshPrimitive3d* find_primitive(const Project& project, const MeshGeometry3d& mesh) {
    const WireMesh* asset = find_asset(project.meshes_3d, mesh.asset);
    if (!asset || mesh.primitive >= asset->primitives->size()) return nullptr;
    return &(*asset->primitives)[mesh.primitive];
}

void build_outline(LocalGeometry& geometry, const Transform& placement, const Shape& shape, const Entity3d& state,
                   float depth) {
    const float stroke_width = shape.stroke ? shape.stroke->width : 1.0f;
    auto outline = shape_outline(shape.geometry, stroke_width);
    if (!outline) return;
    const EntityTransform transform = EntityTransform::pivoted(placement, state, mean_of(*outline));
    const SurfaceAttributes attributes = surface_attributes(state.material, surface_color(shape), placement.opacity);
    extrude_shape({output(geometry), transform, attributes}, std::move(*outline),
                  {depth, state.bevel_width, state.bevel_segments});
}

/// The box corners (0, 0), (w, 0), (w, h), (0, h) of a rectangle plane, in the world.
std::optional<ShadowReceiver> receiver_of(const Transform& placement, const Shape& shape, const Entity3d& state) {
    const auto* rectangle = std::get_if<RectangleGeometry>(&shape.geometry);
    if (!rectangle || !std::holds_alternative<PlaneGeometry3d>(state.geometry)) return std::nullopt;
    const auto outline = shape_outline(shape.geometry, 1);
    if (!outline) return std::nullopt;
    const EntityTransform transform = EntityTransform::pivoted(placement, state, mean_of(*outline));
    const float w = rectangle->size.width, h = rectangle->size.height;
    return ShadowReceiver{{transform.place({0, 0}, 0), transform.place({w, 0}, 0), transform.place({w, h}, 0),
                           transform.place({0, h}, 0)}};
}

const void* mesh_identity(const Project& project, const Entity3d& state) {
    const auto* mesh = std::get_if<MeshGeometry3d>(&state.geometry);
    if (!mesh) return nullptr;
    const WireMesh* asset = find_asset(project.meshes_3d, mesh->asset);
    return asset ? static_cast<const void*>(&*asset->primitives) : nullptr;
}

/// Appends an entity's geometry to the frame, and returns its first vertex and first index there.
std::pair<std::size_t, std::size_t> append(ThreeDFrame& frame, const LocalGeometry& geometry) {
    const std::size_t first_vertex = frame.vertices.size();
    const std::size_t first_index = frame.indices.size();
    frame.vertices.insert(frame.vertices.end(), geometry.vertices.begin(), geometry.vertices.end());
    frame.indices.reserve(frame.indices.size() + geometry.indices.size());
    const auto offset = static_cast<std::uint32_t>(first_vertex);
    for (const std::uint32_t index : geometry.indices) frame.indices.push_back(index + offset);
    return {first_vertex, first_index};
}

void register_caster(ThreeDFrame& frame, std::size_t first_vertex, std::size_t first_index) {
    register_shadow_caster(frame.vertices, first_vertex, frame.vertices.size(),
                           std::span(frame.indices).subspan(first_index), frame.shadow_casters, frame.shadow_triangles);
}

// Text.

glm::vec3 quad_normal(const std::array<glm::vec3, 4>& c) {
    return normalize_or(glm::cross(c[1] - c[0], c[3] - c[0]), {0, 0, 1});
}

void add_quad(LocalGeometry& geometry, const std::array<glm::vec3, 4>& corners, const std::array<glm::vec2, 4>& uv,
              const SurfaceAttributes& attributes, glm::vec4 tangent) {
    const glm::vec3 normal = quad_normal(corners);
    for (std::size_t i = 0; i < 4; ++i) {
        VertexInput v = make_vertex(attributes, corners[i], normal);
        v.uv = uv[i];
        v.tangent = tangent;
        geometry.vertices.push_back(v);
    }
    geometry.indices.insert(geometry.indices.end(), {0, 2, 1, 0, 3, 2});
}

std::array<glm::vec3, 4> placed_box(const EntityTransform& transform, glm::vec2 min, glm::vec2 max) {
    return {transform.place(min, 0), transform.place({max.x, min.y}, 0), transform.place(max, 0),
            transform.place({min.x, max.y}, 0)};
}

/// A visible cluster of a text with its motion offset and the opacity its unit adds.
struct ShownCluster {
    const text_layout::GlyphCluster* cluster;
    glm::vec2 offset{0.0f};
    float unit_opacity = 1;
    float eased_progress = 1;
};

std::vector<ShownCluster> shown_clusters(const TextEntity& text, const text_layout::TextGlyphLayout& layout) {
    std::vector<ShownCluster> shown;
    if (text.reveal && text.reveal->parameters.appearance != TextRevealStyle::Normal) {
        const auto units = text_layout::grapheme_ranges(text.content);
        for (const auto& revealed : text_motion::revealed_clusters(layout.clusters, units, *text.reveal)) {
            shown.push_back({revealed.cluster,
                             {revealed.motion.offset.x, revealed.motion.offset.y},
                             revealed.motion.opacity,
                             revealed.eased_progress});
        }
        return shown;
    }
    const renderer::VisibleBytes visible = renderer::visible_bytes(text.reveal_fraction, text.content);
    for (const auto& cluster : layout.clusters) {
        if (!cluster.glyphs.empty() && visible.holds(cluster)) shown.push_back({&cluster});
    }
    return shown;
}

/// `inked` is the number of the layout's clusters that have glyphs, shown or not: a text half revealed glows half.
std::vector<GlyphLightPoint> glyph_light_points(const TextEntity& text, std::span<const ShownCluster> shown,
                                                std::size_t inked) {
    std::vector<GlyphLightPoint> points;
    const float o = std::clamp(text.style.opacity * text.style.fill.a, 0.0f, 1.0f);
    const bool by_unit = text.reveal && text.reveal->parameters.appearance != TextRevealStyle::Normal;
    if (!by_unit && o <= tiny) return points;
    for (const ShownCluster& item : shown) {
        const auto& cluster = *item.cluster;
        const float x = item.offset.x + cluster.x + cluster.advance * 0.5f;
        const float y = item.offset.y + cluster.baseline - cluster.font_size * letter_center_height;
        const float weight =
            by_unit ? item.eased_progress * text.style.opacity * text.style.fill.a : o / static_cast<float>(inked);
        points.push_back({x, y, weight});
    }
    return points;
}

void build_extruded_text(TextGeometry& result, std::span<const ShownCluster> shown, const EntityTransform& transform,
                         const Transform& placement, const TextEntity& text, const Entity3d& state) {
    const float requested_bevel = std::clamp(state.bevel_width, 0.0f, state.extrusion_depth / 2);
    for (const ShownCluster& item : shown) {
        const float unit_opacity = std::clamp(item.unit_opacity, 0.0f, 1.0f);
        Color color = text.style.fill;
        color.a *= unit_opacity;
        const SurfaceAttributes attributes = surface_attributes(state.material, color, placement.opacity);
        const bool bevel_kept = extrude_text_cluster({output(result.body), transform, attributes},
                                                     glyph_cluster_contours(*item.cluster, item.offset),
                                                     {state.extrusion_depth, state.bevel_width, state.bevel_segments});
        if (!bevel_kept && requested_bevel > tiny) result.bevel_dropped = true;
    }
    if (!result.body.vertices.empty()) {
        turn_to_front_face_winding(result.body.indices);
        apply_box_uvs_and_tangents(result.body.vertices, 0, result.body.vertices.size(), result.body.indices);
    }
}

DrawBatch text_batch(const ThreeDFrame& frame, std::uint32_t first_index, std::uint32_t count) {
    DrawBatch batch;
    batch.environment_texture = frame.render_settings.environment_texture;
    batch.first_index = first_index;
    batch.index_count = count;
    return batch;
}

} // namespace

LocalGeometry build_shape_geometry(const Project& project, const Transform& placement, const Shape& shape,
                                   const Entity3d& state) {
    LocalGeometry geometry;
    match(
        state.geometry,
        [&](const ExtrudedGeometry3d&) { build_outline(geometry, placement, shape, state, state.extrusion_depth); },
        [&](const PlaneGeometry3d&) { build_outline(geometry, placement, shape, state, 0); },
        [&](const SphereGeometry3d&) {
            const auto* ellipse = std::get_if<EllipseGeometry>(&shape.geometry);
            if (!ellipse) return;
            const float w = ellipse->size.width, h = ellipse->size.height;
            const EntityTransform transform = EntityTransform::pivoted(placement, state, {w / 2, h / 2});
            build_sphere(output(geometry), transform, w, h, state.extrusion_depth,
                         surface_attributes(state.material, surface_color(shape), placement.opacity));
        },
        [&](const MeshGeometry3d& mesh) {
            const MeshPrimitive3d* primitive = find_primitive(project, mesh);
            if (!primitive) return;
            build_mesh(output(geometry), EntityTransform::mesh(placement, state), *primitive, state.subdivision_level,
                       state.smooth_normals,
                       surface_attributes(state.material, primitive->base_color, placement.opacity));
        });
    const bool is_mesh = std::holds_alternative<MeshGeometry3d>(state.geometry);
    if (!is_mesh && !geometry.vertices.empty()) {
        turn_to_front_face_winding(geometry.indices);
        apply_box_uvs_and_tangents(geometry.vertices, 0, geometry.vertices.size(), geometry.indices);
    }
    return geometry;
}

TextGeometry build_text_geometry(text_layout::TextLayoutContext& context, const Entity& entity,
                                 const Transform& placement, const TextEntity& text, const Entity3d& state) {
    TextGeometry result;
    const glm::vec2 box{std::max(text.display_size.width, 1.0f), std::max(text.display_size.height, 1.0f)};
    const EntityTransform transform = EntityTransform::pivoted(placement, state, box * 0.5f);
    const Material3d& material = state.material;

    const GlowSource glow = glow_source(entity, text, material);
    if (glow.shows()) {
        const float g = glow_reach * glow.radius;
        add_quad(result.glow, placed_box(transform, {-g, -g}, box + g),
                 {glm::vec2{-g / box.x, -g / box.y},
                  {1 + g / box.x, -g / box.y},
                  {1 + g / box.x, 1 + g / box.y},
                  {-g / box.x, 1 + g / box.y}},
                 glow_quad_attributes(material, glow.color, glow.radius, glow.intensity, placement.opacity),
                 {1, 0, 0, 1});
    }

    const auto layout = text_layout::layout_text_glyphs(text, text.content, context);
    const std::vector<ShownCluster> shown = layout ? shown_clusters(text, *layout) : std::vector<ShownCluster>{};
    result.extruded = std::holds_alternative<ExtrudedGeometry3d>(state.geometry) && state.extrusion_depth > tiny;
    result.quad_corners = placed_box(transform, {0, 0}, box);
    if (result.extruded) {
        build_extruded_text(result, shown, transform, placement, text, state);
    } else {
        const auto& c = result.quad_corners;
        add_quad(result.body, c, {glm::vec2{0, 0}, {1, 0}, {1, 1}, {0, 1}},
                 text_quad_attributes(material, placement.opacity), {normalize_or(c[1] - c[0], {1, 0, 0}), 1});
    }
    const std::size_t inked =
        layout ? std::ranges::count_if(layout->clusters, [](const auto& c) { return !c.glyphs.empty(); }) : 0;
    result.light_points = glyph_light_points(text, shown, inked);
    result.front = {result.quad_corners[0], result.quad_corners[1] - result.quad_corners[0],
                    result.quad_corners[3] - result.quad_corners[0]};

    vector::SceneBuilder scene;
    renderer::encode_text_surface(scene, text, context);
    result.surface.scene = scene.finish();
    result.surface.width = static_cast<std::uint32_t>(std::min(std::ceil(box.x), 65536.0f));
    result.surface.height = static_cast<std::uint32_t>(std::min(std::ceil(box.y), 65536.0f));
    return result;
}

void add_shape_entity(EntityWalk& walk, const Project& project, const EntityPlacement& placement, const Shape& shape,
                      const Entity3d& state) {
    ShapeKey key{shape, state, placement.transform, mesh_identity(project, state)};
    auto& entry = walk.cache.shapes[placement.id];
    if (!entry || !(entry->key == key)) {
        entry = std::make_unique<GeometryCache::ShapeEntry>(GeometryCache::ShapeEntry{
            std::move(key), build_shape_geometry(project, placement.transform, shape, state)});
    }
    entry->last_used = walk.cache.frame;

    ThreeDFrame& frame = walk.frame;
    const auto [first_vertex, first_index] = append(frame, entry->geometry);
    register_caster(frame, first_vertex, first_index);
    add_emissive_object_light(frame, first_vertex, frame.vertices.size(), state.material, walk.emissive_budget);
    if (auto receiver = receiver_of(placement.transform, shape, state)) walk.receivers.push_back(*receiver);
    if (auto batch = material_batch(frame, static_cast<std::uint32_t>(first_index), state.material))
        frame.draw_batches.push_back(*batch);
}

void add_text_entity(EntityWalk& walk, const Project& project, const EntityPlacement& placement, const TextEntity& text,
                     const Entity3d& state) {
    TextKey key{text, state, placement.transform, placement.entity->effects, {}};
    for (const FontAsset& font : project.fonts) key.fonts.push_back(font.id);
    auto& entry = walk.cache.texts[placement.id];
    if (!entry || !(entry->key == key)) {
        entry = std::make_unique<GeometryCache::TextEntry>(GeometryCache::TextEntry{
            std::move(key), build_text_geometry(walk.text, *placement.entity, placement.transform, text, state)});
    }
    entry->last_used = walk.cache.frame;
    const TextGeometry& geometry = entry->geometry;
    ThreeDFrame& frame = walk.frame;
    const Material3d& material = state.material;

    if (!geometry.glow.indices.empty()) {
        const auto [first_vertex, first_index] = append(frame, geometry.glow);
        DrawBatch batch = text_batch(frame, static_cast<std::uint32_t>(first_index), 6);
        batch.uses_text_surface = true;
        batch.surface_entity = placement.id;
        batch.glow = true;
        frame.draw_batches.push_back(batch);
    }
    const auto [first_vertex, first_index] = append(frame, geometry.body);
    if (!geometry.light_points.empty()) {
        const glm::vec2 box{std::max(text.display_size.width, 1.0f), std::max(text.display_size.height, 1.0f)};
        add_emissive_text_lights(frame, geometry.light_points, geometry.front, box, placement.transform.opacity,
                                 material, walk.emissive_budget);
    }
    if (geometry.extruded) {
        register_caster(frame, first_vertex, first_index);
    } else {
        walk.text_casters.push_back({placement.id, geometry.quad_corners});
    }
    TextSurface surface = geometry.surface;
    surface.entity = placement.id;
    frame.text_surfaces.push_back(std::move(surface));
    if (auto batch = material_batch(frame, static_cast<std::uint32_t>(first_index), material)) {
        if (!geometry.extruded) {
            batch->uses_text_surface = true;
            batch->surface_entity = placement.id;
        }
        frame.draw_batches.push_back(*batch);
    }
    if (geometry.bevel_dropped) frame.notices.push_back({dropped_bevel_notice, state.bevel_width, placement.id});
}

} // namespace corvane::three_d
