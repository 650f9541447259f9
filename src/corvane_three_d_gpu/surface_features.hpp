#pragma once

#include "corvane_three_d/three_d_frame.hpp"

#include <cstdint>
#include <vector>

namespace corvane::three_d_gpu {

/// What the surfaces and lights of a frame can use. The surface shader is compiled for each set in use and leaves
/// out what a set lacks: a shader without branches costs as much on a software device as one that takes them all.
/// A bit that is set only lets the shader look; it still tests each surface and light itself.
using SurfaceFeatures = std::uint32_t;

/// Bits of `SurfaceFeatures`, in the order of the shader's specialisation constants.
namespace surface_feature {
inline constexpr SurfaceFeatures glow = 1u << 0;
inline constexpr SurfaceFeatures lit = 1u << 1;
inline constexpr SurfaceFeatures transmissive = 1u << 2;
inline constexpr SurfaceFeatures text = 1u << 3;
inline constexpr SurfaceFeatures shadow_only = 1u << 4;
inline constexpr SurfaceFeatures base_color_texture = 1u << 5;
inline constexpr SurfaceFeatures metallic_roughness_texture = 1u << 6;
inline constexpr SurfaceFeatures normal_texture = 1u << 7;
inline constexpr SurfaceFeatures emissive_texture = 1u << 8;
inline constexpr SurfaceFeatures occlusion_texture = 1u << 9;
inline constexpr SurfaceFeatures emissive = 1u << 10;
inline constexpr SurfaceFeatures clearcoat = 1u << 11;
inline constexpr SurfaceFeatures iridescent = 1u << 12;
inline constexpr SurfaceFeatures subsurface = 1u << 13;
inline constexpr SurfaceFeatures matcap = 1u << 14;
inline constexpr SurfaceFeatures rim = 1u << 15;
inline constexpr SurfaceFeatures point_light = 1u << 16;
inline constexpr SurfaceFeatures spot_light = 1u << 17;
inline constexpr SurfaceFeatures directional_light = 1u << 18;
inline constexpr SurfaceFeatures area_light = 1u << 19;
inline constexpr SurfaceFeatures mapped_shadow = 1u << 20;
inline constexpr SurfaceFeatures soft_mapped_shadow = 1u << 21;
inline constexpr SurfaceFeatures traced_shadow = 1u << 22;
inline constexpr SurfaceFeatures contact_shadow = 1u << 23;
inline constexpr SurfaceFeatures studio_lighting = 1u << 24;
inline constexpr SurfaceFeatures authored_environment = 1u << 25;
inline constexpr std::uint32_t count = 26;
/// The shader that handles every surface, light and environment.
inline constexpr SurfaceFeatures all = (1u << count) - 1;
/// What says which pass draws: glow quads, everything else, glass.
inline constexpr SurfaceFeatures roles = glow | lit | transmissive;
} // namespace surface_feature

/// What the frame's vertices ask of the shader: textures, surface modes and material layers.
SurfaceFeatures vertex_features(const std::vector<three_d::VertexInput>& vertices);

/// What the frame's enabled lights, its shadows and its environment ask of the shader, for the first `light_count`.
SurfaceFeatures lighting_features(const three_d::ThreeDFrame& frame, std::size_t light_count);

/// The specialisation constants of a set, one 0 or 1 for each bit.
std::vector<std::uint32_t> feature_constants(SurfaceFeatures features);

} // namespace corvane::three_d_gpu
