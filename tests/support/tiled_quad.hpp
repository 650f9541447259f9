#pragma once

#include "corvane_base/base64.hpp"
#include "corvane_image/png_encoder.hpp"

#include <fmt/format.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace corvane::test {

/// glTF's wrap modes.
enum class GltfWrap : int { Repeat = 10497, MirroredRepeat = 33648, ClampToEdge = 33071 };

/// The quadrants of the quad's texture: red top left, green top right, blue bottom left, white bottom right.
inline constexpr std::array<std::array<std::uint8_t, 3>, 4> tiled_quad_colors{
    {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}}};
/// How many times the texture coordinates run over the texture along each side.
inline constexpr int tiled_quad_periods = 3;

/// A glTF model of one unlit, double-sided unit square around the origin, facing the viewer, whose texture
/// coordinates run from 0 to 3 along u (left to right) and v (top to bottom), over a texture of four coloured
/// quadrants, `texels` on a side, read through a sampler of the given wrap modes.
inline std::string tiled_quad_gltf(GltfWrap wrap_s, GltfWrap wrap_t, std::uint32_t texels = 8) {
    const std::uint32_t n = texels;
    std::vector<std::uint8_t> pixels;
    for (std::uint32_t y = 0; y < n; ++y)
        for (std::uint32_t x = 0; x < n; ++x) {
            const auto& color = tiled_quad_colors[(y < n / 2 ? 0 : 2) + (x < n / 2 ? 0 : 1)];
            pixels.insert(pixels.end(), {color[0], color[1], color[2], 255});
        }
    const auto png = image::encode_png(pixels, {n, n}).value();

    constexpr float p = tiled_quad_periods;
    // Corners: top left, top right, bottom left, bottom right (glTF's y is up).
    const std::vector<float> positions{-0.5f, 0.5f, 0, 0.5f, 0.5f, 0, -0.5f, -0.5f, 0, 0.5f, -0.5f, 0};
    const std::vector<float> uvs{0, 0, p, 0, 0, p, p, p};
    const std::vector<std::uint16_t> indices{2, 3, 1, 2, 1, 0};
    Bytes buffer(positions.size() * 4 + uvs.size() * 4 + indices.size() * 2);
    std::memcpy(buffer.data(), positions.data(), positions.size() * 4);
    std::memcpy(buffer.data() + 48, uvs.data(), uvs.size() * 4);
    std::memcpy(buffer.data() + 80, indices.data(), indices.size() * 2);
    return fmt::format(
        R"({{"asset":{{"version":"2.0"}},"extensionsUsed":["KHR_materials_unlit"],"scene":0,)"
        R"("scenes":[{{"nodes":[0]}}],"nodes":[{{"mesh":0}}],)"
        R"("meshes":[{{"primitives":[{{"attributes":{{"POSITION":0,"TEXCOORD_0":1}},"indices":2,"material":0}}]}}],)"
        R"("materials":[{{"doubleSided":true,"extensions":{{"KHR_materials_unlit":{{}}}},)"
        R"("pbrMetallicRoughness":{{"baseColorTexture":{{"index":0}},"metallicFactor":0}}}}],)"
        R"("textures":[{{"source":0,"sampler":0}}],"samplers":[{{"wrapS":{},"wrapT":{}}}],)"
        R"("images":[{{"uri":"data:image/png;base64,{}"}}],)"
        R"("accessors":[{{"bufferView":0,"componentType":5126,"count":4,"type":"VEC3",)"
        R"("min":[-0.5,-0.5,0],"max":[0.5,0.5,0]}},)"
        R"({{"bufferView":1,"componentType":5126,"count":4,"type":"VEC2"}},)"
        R"({{"bufferView":2,"componentType":5123,"count":6,"type":"SCALAR"}}],)"
        R"("bufferViews":[{{"buffer":0,"byteOffset":0,"byteLength":48}},{{"buffer":0,"byteOffset":48,"byteLength":32}},)"
        R"({{"buffer":0,"byteOffset":80,"byteLength":12}}],)"
        R"("buffers":[{{"uri":"data:application/octet-stream;base64,{}","byteLength":{}}}]}})",
        static_cast<int>(wrap_s), static_cast<int>(wrap_t), base64_encode(png), base64_encode(buffer), buffer.size());
}

} // namespace corvane::test
