#pragma once

#include "corvane_three_d/three_d_frame.hpp"

#include <array>
#include <cstddef>
#include <optional>
#include <vector>

namespace corvane::three_d {

/// What the path tracer reads of one frame vertex.
struct PathTracedVertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 0.0f, 1.0f};
    glm::vec4 color{1.0f};
    float metallic = 0;
    float roughness = 0;
    bool lit = true;
    /// rgb and strength.
    glm::vec4 emissive{0.0f};
    float reflectivity = 0;
    float transmission = 0;
    float index_of_refraction = 1;
    /// What the surface holds back of a light, as the raster shadows take it (`cast_opacity`).
    float cast_opacity = 1;
    glm::vec2 uv{0.0f};
    /// xyz and the bitangent's sign.
    glm::vec4 tangent{1.0f, 0.0f, 0.0f, 1.0f};
    /// The clear layer over the surface, none on a surface without a specular layer (Lambert's).
    float clearcoat = 0;
    float clearcoat_roughness = 0;
    float iridescence = 0;
    /// Of the iridescent film, in nanometres.
    float iridescence_thickness = 0;
    /// The Fresnel rim's colour (rgb, sRGB) and strength.
    glm::vec4 rim{0.0f};
    /// The index of the shadow caster the surface belongs to, negative for none.
    float caster = -1;
};

/// The material textures a traced triangle samples at its hit, as its draw batch names them, and the strengths of
/// its normal and occlusion maps. A slot whose texture the frame does not hold stays empty.
struct PathTracedTextures {
    std::optional<Texture3dID> base_color;
    std::optional<Texture3dID> metallic_roughness;
    std::optional<Texture3dID> normal;
    std::optional<Texture3dID> emissive;
    std::optional<Texture3dID> occlusion;
    float normal_scale = 1;
    float occlusion_strength = 1;
    /// How each of the five is read beyond 0..1.
    MaterialWrapping wrapping;

    bool any() const { return base_color || metallic_roughness || normal || emissive || occlusion; }
    bool operator==(const PathTracedTextures&) const = default;
};

struct PathTracedTriangle {
    std::array<PathTracedVertex, 3> corners;
    PathTracedTextures textures;
    /// False: the triangle shows only its front, the side from which its corners run as the raster's front faces do.
    bool double_sided = true;
};

/// Walks the frame's index list in triples, leaving out triples that name no vertex and the surfaces textured by a
/// text surface or drawn as glow.
class PathTracedTriangles {
public:
    explicit PathTracedTriangles(const ThreeDFrame& frame);
    std::optional<PathTracedTriangle> next();

private:
    struct BatchRange {
        std::size_t first = 0;
        std::size_t end = 0;
        PathTracedTextures textures;
        bool double_sided = true;
    };
    const BatchRange* range_at(std::size_t index);

    const ThreeDFrame& frame_;
    std::size_t cursor_ = 0;
    /// The batches with material textures or a single side, by their place in the index list.
    std::vector<BatchRange> ranges_;
    std::size_t range_ = 0;
};

} // namespace corvane::three_d
