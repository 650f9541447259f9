#pragma once

#include "corvane_base/bytes.hpp"

#include <fmt/format.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace corvane::test {

/// Appends little-endian values to a byte buffer.
template <class T>
inline void append_little_endian(Bytes& bytes, const std::vector<T>& values) {
    const std::size_t at = bytes.size();
    bytes.resize(at + values.size() * sizeof(T));
    std::memcpy(bytes.data() + at, values.data(), values.size() * sizeof(T));
}

inline void append_little_endian_word(Bytes& bytes, std::uint32_t word) {
    append_little_endian(bytes, std::vector<std::uint32_t>{word});
}

/// A GLB file of one cube, 1 unit on a side: eight corners and twelve triangles.
inline Bytes cube_glb() {
    Bytes binary;
    append_little_endian(binary, std::vector<float>{-0.5f, -0.5f, -0.5f, 0.5f,  -0.5f, -0.5f, 0.5f, 0.5f,
                                                    -0.5f, -0.5f, 0.5f,  -0.5f, -0.5f, -0.5f, 0.5f, 0.5f,
                                                    -0.5f, 0.5f,  0.5f,  0.5f,  0.5f,  -0.5f, 0.5f, 0.5f});
    const std::size_t positions = binary.size();
    append_little_endian(binary, std::vector<std::uint16_t>{0, 2, 1, 0, 3, 2, 4, 5, 6, 4, 6, 7, 0, 1, 5, 0, 5, 4,
                                                            3, 6, 2, 3, 7, 6, 0, 4, 7, 0, 7, 3, 1, 2, 6, 1, 6, 5});
    const std::size_t indices = binary.size() - positions;
    std::string json =
        fmt::format(R"({{"asset":{{"version":"2.0"}},"scene":0,"scenes":[{{"nodes":[0]}}],"nodes":[{{"mesh":0}}],)"
                    R"("meshes":[{{"primitives":[{{"attributes":{{"POSITION":0}},"indices":1}}]}}],)"
                    R"("accessors":[{{"bufferView":0,"componentType":5126,"count":8,"type":"VEC3",)"
                    R"("min":[-0.5,-0.5,-0.5],"max":[0.5,0.5,0.5]}},{{"bufferView":1,"componentType":5123,"count":36,)"
                    R"("type":"SCALAR"}}],"bufferViews":[{{"buffer":0,"byteOffset":0,"byteLength":{}}},)"
                    R"({{"buffer":0,"byteOffset":{},"byteLength":{}}}],"buffers":[{{"byteLength":{}}}]}})",
                    positions, positions, indices, binary.size());
    while (json.size() % 4) json += ' ';
    while (binary.size() % 4) binary.push_back(0);

    Bytes glb;
    append_little_endian_word(glb, 0x46546C67); // "glTF"
    append_little_endian_word(glb, 2);
    append_little_endian_word(glb, static_cast<std::uint32_t>(12 + 8 + json.size() + 8 + binary.size()));
    append_little_endian_word(glb, static_cast<std::uint32_t>(json.size()));
    append_little_endian_word(glb, 0x4E4F534A); // "JSON"
    glb.insert(glb.end(), json.begin(), json.end());
    append_little_endian_word(glb, static_cast<std::uint32_t>(binary.size()));
    append_little_endian_word(glb, 0x004E4942); // "BIN"
    glb.insert(glb.end(), binary.begin(), binary.end());
    return glb;
}

} // namespace corvane::test
