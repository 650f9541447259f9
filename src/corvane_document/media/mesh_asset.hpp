#pragma once

#include "corvane_base/cow.hpp"
#include "corvane_base/result.hpp"
#include "corvane_document/types/ids.hpp"
#include "corvane_document/types/material_3d.hpp"
#include "corvane_document/types/values.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace corvane::document {

inline constexpr std::size_t max_mesh_vertices = 1'000'000;
inline constexpr std::size_t max_mesh_indices = 3'000'000;

struct MeshVertex3d {
    Vector3 position;
    Vector3 normal;
    std::array<float, 2> uv{};
    std::array<float, 4> tangent{};
    bool operator==(const MeshVertex3d&) const = default;
};

/// One drawable part of a mesh.
struct MeshPrimitive3d {
    std::vector<MeshVertex3d> vertices;
    std::vector<std::uint32_t> indices; ///< Three for each triangle.
    Material3d material;
    Color base_color = opaque_white;
    bool operator==(const MeshPrimitive3d&) const = default;
};

/// An imported triangle mesh embedded in a project.
struct WireMesh {
    ContentID id = 0;
    std::string name;
    Cow<std::vector<MeshPrimitive3d>> primitives;
    bool operator==(const WireMesh&) const = default;
};

enum class MeshAssetError : std::uint8_t {
    MissingNameOrPrimitive,
    GeometryLimitExceeded,
    InvalidTriangleIndices,
    InvalidVertexOrMaterial,
    ContentIdMismatch,
    ContentIdCollision,
};
std::string_view describe(MeshAssetError error);

/// The hash of the mesh as a file holds it, and so defined by the file format.
ContentID compute_mesh_content_id(std::string_view name, const std::vector<MeshPrimitive3d>& primitives);

Result<void, MeshAssetError> validate_mesh_asset(const WireMesh& mesh);
/// Appends a valid mesh. An identical mesh that is already there counts as success.
Result<void, MeshAssetError> register_mesh_asset(std::vector<WireMesh>& meshes, WireMesh mesh);

} // namespace corvane::document
