#include "corvane_document/media/mesh_asset.hpp"

#include "corvane_base/utf8.hpp"
#include "corvane_document/media/asset_list.hpp"
#include "corvane_document/types/number_rules.hpp"

#include <algorithm>
#include <utility>

namespace corvane::document {
namespace {

bool is_valid_vertex(const MeshVertex3d& vertex) {
    const auto [u, v] = vertex.uv;
    const auto [x, y, z, w] = vertex.tangent;
    return is_finite(vertex.position) && has_direction(vertex.normal) && all_finite(u, v, x, y, z, w);
}

bool has_valid_triangles(const MeshPrimitive3d& primitive) {
    return !primitive.indices.empty() && primitive.indices.size() % 3 == 0 &&
           std::ranges::max(primitive.indices) < primitive.vertices.size();
}

Result<void, MeshAssetError> validate_primitive(const MeshPrimitive3d& primitive) {
    if (!has_valid_triangles(primitive)) return fail(MeshAssetError::InvalidTriangleIndices);
    if (!is_finite(primitive.base_color) || !validate_material_3d(primitive.material) ||
        !std::ranges::all_of(primitive.vertices, is_valid_vertex))
        return fail(MeshAssetError::InvalidVertexOrMaterial);
    return {};
}

} // namespace

std::string_view describe(MeshAssetError error) {
    switch (error) {
        using enum MeshAssetError;
    case MissingNameOrPrimitive: return "3D mesh must have a name and at least one primitive";
    case GeometryLimitExceeded: return "3D mesh exceeds the document geometry limits";
    case InvalidTriangleIndices: return "3D mesh has invalid triangle indices";
    case InvalidVertexOrMaterial: return "3D mesh contains an invalid vertex or material";
    case ContentIdMismatch: return "3D mesh content ID does not match its data";
    case ContentIdCollision: return "3D mesh content ID collides with another asset";
    }
    std::unreachable();
}

Result<void, MeshAssetError> validate_mesh_asset(const WireMesh& mesh) {
    if (utf8::is_blank(mesh.name) || mesh.primitives->empty()) return fail(MeshAssetError::MissingNameOrPrimitive);
    std::size_t vertices = 0;
    std::size_t indices = 0;
    for (const MeshPrimitive3d& primitive : *mesh.primitives) {
        CORVANE_TRY(validate_primitive(primitive));
        vertices += primitive.vertices.size();
        indices += primitive.indices.size();
    }
    if (vertices > max_mesh_vertices || indices > max_mesh_indices) return fail(MeshAssetError::GeometryLimitExceeded);
    if (mesh.id != compute_mesh_content_id(mesh.name, *mesh.primitives)) return fail(MeshAssetError::ContentIdMismatch);
    return {};
}

Result<void, MeshAssetError> register_mesh_asset(std::vector<WireMesh>& meshes, WireMesh mesh) {
    CORVANE_TRY(validate_mesh_asset(mesh));
    if (!add_asset_once(meshes, std::move(mesh))) return fail(MeshAssetError::ContentIdCollision);
    return {};
}

} // namespace corvane::document
