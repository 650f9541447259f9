#include "corvane_three_d/path_traced_triangles.hpp"

#include "corvane_three_d/surface_attributes.hpp"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace corvane::three_d {
namespace {

PathTracedVertex traced(const VertexInput& v) {
    const bool lambert = std::lround(v.stylized.w) == 1;
    const float rim_strength = std::clamp(v.stylized.x, 0.0f, 1.0f) * std::clamp(v.fresnel_color.a, 0.0f, 1.0f);
    return {.position = v.position,
            .normal = v.normal,
            .color = v.color,
            .metallic = v.material.x,
            .roughness = v.material.y,
            .lit = v.material.z > 0.5f,
            .emissive = v.emissive,
            .reflectivity = v.optical.x,
            .transmission = v.optical.y,
            .index_of_refraction = v.optical.z,
            .cast_opacity = cast_opacity(v),
            .uv = v.uv,
            .tangent = v.tangent,
            .clearcoat = lambert ? 0.0f : v.shadow.z,
            .clearcoat_roughness = v.shadow.w,
            .iridescence = v.advanced.y,
            .iridescence_thickness = v.advanced.z,
            .rim = {glm::vec3(v.fresnel_color), rim_strength},
            .caster = v.shadow.x};
}

PathTracedTextures batch_textures(const DrawBatch& batch, const std::unordered_set<Texture3dID>& present) {
    const auto held = [&](const std::optional<Texture3dID>& slot) {
        return slot && present.contains(*slot) ? slot : std::nullopt;
    };
    return {.base_color = held(batch.base_color_texture),
            .metallic_roughness = held(batch.metallic_roughness_texture),
            .normal = held(batch.normal_texture),
            .emissive = held(batch.emissive_texture),
            .occlusion = held(batch.occlusion_texture),
            .wrapping = batch.wrapping};
}

} // namespace

PathTracedTriangles::PathTracedTriangles(const ThreeDFrame& frame) : frame_(frame) {
    std::unordered_set<Texture3dID> present;
    for (const document::WireTexture& texture : frame.textures) present.insert(texture.id);
    for (const DrawBatch& batch : frame.draw_batches) {
        if (batch.glow || batch.uses_text_surface || batch.index_count == 0) continue;
        PathTracedTextures textures = batch_textures(batch, present);
        if (!textures.any() && batch.double_sided) continue;
        ranges_.push_back(
            {batch.first_index, std::size_t{batch.first_index} + batch.index_count, textures, batch.double_sided});
    }
    std::ranges::sort(ranges_, {}, &BatchRange::first);
}

const PathTracedTriangles::BatchRange* PathTracedTriangles::range_at(std::size_t index) {
    while (range_ < ranges_.size() && ranges_[range_].end <= index) ++range_;
    if (range_ == ranges_.size() || ranges_[range_].first > index) return nullptr;
    return &ranges_[range_];
}

std::optional<PathTracedTriangle> PathTracedTriangles::next() {
    const auto& indices = frame_.indices;
    const auto& vertices = frame_.vertices;
    while (cursor_ + 3 <= indices.size()) {
        const std::size_t at = cursor_;
        const std::uint32_t a = indices[at], b = indices[at + 1], c = indices[at + 2];
        cursor_ += 3;
        if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
        if (vertices[a].material.w > 0.5f) continue;
        PathTracedTriangle triangle{{traced(vertices[a]), traced(vertices[b]), traced(vertices[c])}, {}};
        if (const BatchRange* range = range_at(at)) {
            triangle.double_sided = range->double_sided;
            if (range->textures.any()) {
                triangle.textures = range->textures;
                // The strengths are the material's, alike at every vertex of the entity.
                triangle.textures.normal_scale = vertices[a].texture_flags.y;
                triangle.textures.occlusion_strength = vertices[a].texture_flags.z;
            }
        }
        return triangle;
    }
    cursor_ = indices.size();
    return std::nullopt;
}

} // namespace corvane::three_d
