#include "corvane_import_model/model_import.hpp"

#include "corvane_import_model/accessor_reader.hpp"
#include "corvane_import_model/material_conversion.hpp"
#include "corvane_import_model/parsed_model.hpp"
#include "corvane_import_model/required_extensions.hpp"

#include <fmt/format.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

namespace corvane::import_model {
namespace {

using document::MeshPrimitive3d;
using document::MeshVertex3d;

/// glTF is y up with the viewer on +z; the canvas is y down with the viewer on +z. The mirror also turns
/// counter-clockwise front faces into the canvas's winding, so indices keep their order.
glm::dvec3 to_canvas(glm::dvec3 point) { return {point.x, -point.y, point.z}; }

Result<glm::dmat4> local_matrix(const tinygltf::Node& node, int index) {
    glm::dmat4 matrix(1.0);
    if (node.matrix.size() == 16) {
        matrix = glm::make_mat4(node.matrix.data());
    } else {
        glm::dvec3 translation(0.0), scale(1.0);
        glm::dquat rotation(1.0, 0.0, 0.0, 0.0);
        if (node.translation.size() == 3) translation = glm::make_vec3(node.translation.data());
        if (node.scale.size() == 3) scale = glm::make_vec3(node.scale.data());
        if (node.rotation.size() == 4)
            rotation =
                glm::normalize(glm::dquat(node.rotation[3], node.rotation[0], node.rotation[1], node.rotation[2]));
        matrix = glm::translate(glm::dmat4(1.0), translation) * glm::mat4_cast(rotation) *
                 glm::scale(glm::dmat4(1.0), scale);
    }
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            if (!std::isfinite(matrix[c][r]))
                return fail(fmt::format("node {} has a transform that is not finite", index));
    return matrix;
}

struct Instance {
    int mesh;
    glm::dmat4 world;
};

/// Nodes form trees: one reached twice is a cycle or a shared subtree, and both are refused rather than expanded.
Result<std::vector<Instance>> scene_instances(const tinygltf::Model& model) {
    const std::size_t count = model.nodes.size();
    std::vector<int> roots;
    if (!model.scenes.empty()) {
        const int chosen = model.defaultScene >= 0 ? model.defaultScene : 0;
        if (static_cast<std::size_t>(chosen) >= model.scenes.size())
            return fail(fmt::format("the default scene {} does not exist", chosen));
        roots = model.scenes[static_cast<std::size_t>(chosen)].nodes;
    } else {
        std::vector<bool> is_child(count, false);
        for (const auto& node : model.nodes)
            for (int child : node.children)
                if (child >= 0 && static_cast<std::size_t>(child) < count)
                    is_child[static_cast<std::size_t>(child)] = true;
        for (std::size_t i = 0; i < count; ++i)
            if (!is_child[i]) roots.push_back(static_cast<int>(i));
    }
    std::vector<bool> reached(count, false);
    std::vector<Instance> instances;
    std::vector<std::pair<int, glm::dmat4>> stack;
    for (auto root = roots.rbegin(); root != roots.rend(); ++root) stack.emplace_back(*root, glm::dmat4(1.0));
    while (!stack.empty()) {
        const auto [index, parent] = stack.back();
        stack.pop_back();
        if (index < 0 || static_cast<std::size_t>(index) >= count)
            return fail(fmt::format("node {} does not exist", index));
        if (reached[static_cast<std::size_t>(index)])
            return fail(fmt::format("node {} is used more than once in the scene", index));
        reached[static_cast<std::size_t>(index)] = true;
        const tinygltf::Node& node = model.nodes[static_cast<std::size_t>(index)];
        const glm::dmat4 world = parent * CORVANE_TRY(local_matrix(node, index));
        if (node.mesh >= 0) {
            if (static_cast<std::size_t>(node.mesh) >= model.meshes.size())
                return fail(fmt::format("node {} names mesh {}, which does not exist", index, node.mesh));
            instances.push_back({node.mesh, world});
        }
        for (auto child = node.children.rbegin(); child != node.children.rend(); ++child)
            stack.emplace_back(*child, world);
    }
    return instances;
}

/// Triangles of a primitive as glTF lists them: plain, strip or fan.
Result<std::vector<std::uint32_t>> triangle_list(const std::vector<std::uint32_t>& order, int mode) {
    std::vector<std::uint32_t> out;
    const std::size_t n = order.size();
    if (mode == TINYGLTF_MODE_TRIANGLES) {
        out.assign(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(n - n % 3));
        return out;
    }
    if (n < 3) return out;
    out.reserve((n - 2) * 3);
    for (std::size_t i = 0; i + 2 < n; ++i) {
        std::array<std::uint32_t, 3> triangle = mode == TINYGLTF_MODE_TRIANGLE_STRIP
                                                    ? (i % 2 == 0 ? std::array{order[i], order[i + 1], order[i + 2]}
                                                                  : std::array{order[i + 1], order[i], order[i + 2]})
                                                    : std::array{order[i + 1], order[i + 2], order[0]};
        // Strips join their runs with triangles that repeat a vertex; they cover nothing.
        if (triangle[0] == triangle[1] || triangle[1] == triangle[2] || triangle[0] == triangle[2]) continue;
        out.insert(out.end(), triangle.begin(), triangle.end());
    }
    return out;
}

glm::vec3 unit_or(glm::dvec3 v, glm::vec3 fallback) {
    const double length = glm::length(v);
    return length > 1e-12 && std::isfinite(length) ? glm::vec3(v / length) : fallback;
}

document::Vector3 to_document(glm::vec3 v) { return {v.x, v.y, v.z}; }
glm::vec3 to_glm(document::Vector3 v) { return {v.x, v.y, v.z}; }

/// Tangents along increasing u, from each triangle's texture mapping, for models that give none.
void compute_tangents(std::vector<MeshVertex3d>& vertices, const std::vector<std::uint32_t>& indices) {
    std::vector<glm::dvec3> along_u(vertices.size(), glm::dvec3(0.0));
    std::vector<glm::dvec3> along_v(vertices.size(), glm::dvec3(0.0));
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
        const std::array<std::uint32_t, 3> corner{indices[t], indices[t + 1], indices[t + 2]};
        const glm::dvec3 p0 = to_glm(vertices[corner[0]].position), p1 = to_glm(vertices[corner[1]].position),
                         p2 = to_glm(vertices[corner[2]].position);
        const auto uv = [&](int i) { return glm::dvec2(vertices[corner[i]].uv[0], vertices[corner[i]].uv[1]); };
        const glm::dvec3 e1 = p1 - p0, e2 = p2 - p0;
        const glm::dvec2 d1 = uv(1) - uv(0), d2 = uv(2) - uv(0);
        const double det = d1.x * d2.y - d2.x * d1.y;
        if (std::abs(det) < 1e-20) continue;
        const glm::dvec3 u = (e1 * d2.y - e2 * d1.y) / det;
        const glm::dvec3 v = (e2 * d1.x - e1 * d2.x) / det;
        for (std::uint32_t i : corner) {
            along_u[i] += u;
            along_v[i] += v;
        }
    }
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const glm::dvec3 n = to_glm(vertices[i].normal);
        glm::dvec3 t = along_u[i] - n * glm::dot(n, along_u[i]);
        if (glm::length(t) < 1e-12) t = glm::cross(n, std::abs(n.x) < 0.9 ? glm::dvec3(1, 0, 0) : glm::dvec3(0, 1, 0));
        const glm::vec3 tangent = unit_or(t, {1, 0, 0});
        const float w = glm::dot(glm::cross(n, glm::dvec3(tangent)), along_v[i]) < 0 ? -1.0f : 1.0f;
        vertices[i].tangent = {tangent.x, tangent.y, tangent.z, w};
    }
}

struct Budget {
    std::size_t vertices = 0;
    std::size_t indices = 0;

    Result<void> take(std::size_t more_vertices, std::size_t more_indices) {
        vertices += more_vertices;
        indices += more_indices;
        if (vertices > document::max_mesh_vertices || indices > document::max_mesh_indices)
            return fail(fmt::format("the model has more than {} vertices or {} triangle corners, which a document "
                                    "cannot hold",
                                    document::max_mesh_vertices, document::max_mesh_indices));
        return {};
    }
};

int attribute(const tinygltf::Primitive& primitive, const char* name) {
    const auto found = primitive.attributes.find(name);
    return found == primitive.attributes.end() ? -1 : found->second;
}

/// One primitive of one node, in canvas space, ready to append to its material's primitive.
Result<MeshPrimitive3d> bake_primitive(const tinygltf::Model& model, const tinygltf::Primitive& source,
                                       const glm::dmat4& world, Budget& budget, Warnings& warnings) {
    const int position_accessor = attribute(source, "POSITION");
    if (position_accessor < 0) return fail(std::string("a primitive has no vertex positions"));
    const std::size_t room = document::max_mesh_vertices;
    const std::vector<float> positions = CORVANE_TRY(read_float_accessor(model, position_accessor, 3, room));
    const std::size_t count = positions.size() / 3;
    std::vector<float> normals, uvs, tangents;
    if (const int a = attribute(source, "NORMAL"); a >= 0)
        normals = CORVANE_TRY(read_float_accessor(model, a, 3, room));
    if (const int a = attribute(source, "TEXCOORD_0"); a >= 0)
        uvs = CORVANE_TRY(read_float_accessor(model, a, 2, room));
    if (const int a = attribute(source, "TANGENT"); a >= 0 && !normals.empty())
        tangents = CORVANE_TRY(read_float_accessor(model, a, 4, room));
    if ((!normals.empty() && normals.size() / 3 != count) || (!uvs.empty() && uvs.size() / 2 != count) ||
        (!tangents.empty() && tangents.size() / 4 != count))
        return fail(std::string("a primitive's vertex attributes have different counts"));
    if (attribute(source, "COLOR_0") >= 0)
        warnings.add("vertex_colors_skipped", "vertex colours are not kept; the material's colour is used");
    if (!source.targets.empty()) warnings.add("morph_targets_skipped", "morph targets are not kept");

    std::vector<std::uint32_t> order;
    if (source.indices >= 0) {
        order = CORVANE_TRY(read_index_accessor(model, source.indices, count, document::max_mesh_indices));
    } else {
        order.resize(count);
        for (std::size_t i = 0; i < count; ++i) order[i] = static_cast<std::uint32_t>(i);
    }
    std::vector<std::uint32_t> triangles = CORVANE_TRY(triangle_list(order, source.mode));
    if (source.mode == TINYGLTF_MODE_TRIANGLES && order.size() % 3 != 0)
        warnings.add("incomplete_triangle_skipped", "a primitive ends with an incomplete triangle, which is left out");

    const glm::dmat3 linear(world);
    const double determinant = glm::determinant(linear);
    if (!(std::abs(determinant) > 1e-300)) {
        warnings.add("degenerate_node_skipped", "a node scales its mesh to nothing; it is left out");
        return MeshPrimitive3d{};
    }
    const glm::dmat3 normal_matrix = glm::transpose(glm::inverse(linear));
    // A mirroring node turns its triangles inside out; glTF asks for their winding to be reversed.
    if (determinant < 0)
        for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) std::swap(triangles[t + 1], triangles[t + 2]);

    const bool flat = normals.empty();
    const std::size_t out_count = flat ? triangles.size() : count;
    CORVANE_TRY(budget.take(out_count, triangles.size()));

    MeshPrimitive3d out;
    out.vertices.resize(out_count);
    const auto corner_source = [&](std::size_t i) { return flat ? triangles[i] : static_cast<std::uint32_t>(i); };
    for (std::size_t i = 0; i < out_count; ++i) {
        const std::size_t s = corner_source(i);
        MeshVertex3d& vertex = out.vertices[i];
        const glm::dvec3 p(positions[s * 3], positions[s * 3 + 1], positions[s * 3 + 2]);
        vertex.position = to_document(glm::vec3(to_canvas(glm::dvec3(world * glm::dvec4(p, 1.0)))));
        if (!uvs.empty()) vertex.uv = {uvs[s * 2], uvs[s * 2 + 1]};
        if (!flat) {
            const glm::dvec3 n(normals[s * 3], normals[s * 3 + 1], normals[s * 3 + 2]);
            vertex.normal = to_document(unit_or(to_canvas(normal_matrix * n), {0, 0, 1}));
        }
        if (!tangents.empty()) {
            const glm::dvec3 t(tangents[s * 4], tangents[s * 4 + 1], tangents[s * 4 + 2]);
            const glm::vec3 turned = unit_or(to_canvas(linear * t), {1, 0, 0});
            // The mirror into canvas axes flips handedness, and so does a mirroring node.
            const float w = (tangents[s * 4 + 3] < 0 ? -1.0f : 1.0f) * (determinant < 0 ? 1.0f : -1.0f);
            vertex.tangent = {turned.x, turned.y, turned.z, w};
        }
    }
    if (flat) {
        out.indices.resize(triangles.size());
        for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
            const glm::dvec3 a = to_glm(out.vertices[t].position), b = to_glm(out.vertices[t + 1].position),
                             c = to_glm(out.vertices[t + 2].position);
            // In canvas axes a front face's (b − a) × (c − a) points into the surface.
            const glm::vec3 normal = unit_or(-glm::cross(b - a, c - a), {0, 0, 1});
            for (std::size_t k = 0; k < 3; ++k) {
                out.vertices[t + k].normal = to_document(normal);
                out.indices[t + k] = static_cast<std::uint32_t>(t + k);
            }
        }
    } else {
        out.indices = std::move(triangles);
    }
    if (tangents.empty()) compute_tangents(out.vertices, out.indices);
    return out;
}

void append(MeshPrimitive3d& into, MeshPrimitive3d&& part) {
    const auto offset = static_cast<std::uint32_t>(into.vertices.size());
    into.vertices.insert(into.vertices.end(), part.vertices.begin(), part.vertices.end());
    for (std::uint32_t index : part.indices) into.indices.push_back(index + offset);
}

Result<void> check_model(const tinygltf::Model& model, Warnings& warnings) {
    if (!model.asset.version.starts_with("2")) return fail(std::string("only glTF 2.0 models can be imported"));
    CORVANE_TRY(check_required_extensions(model.extensionsRequired));
    if (!model.animations.empty()) warnings.add("animations_skipped", "animations are not kept");
    if (!model.skins.empty()) warnings.add("skins_skipped", "skins are not kept; meshes keep their rest pose");
    if (!model.cameras.empty()) warnings.add("cameras_skipped", "cameras are not kept");
    if (!model.lights.empty()) warnings.add("lights_skipped", "lights are not kept");
    if (model.scenes.size() > 1) warnings.add("other_scenes_skipped", "only the default scene is imported");
    for (const std::string& name : model.extensionsUsed)
        if (!is_understood_extension(name))
            warnings.add("extension_skipped", fmt::format("what the extension {} adds is not kept", name));
    return {};
}

} // namespace

Result<ImportedModel3d> import_gltf_model(const GltfDocument& document, std::string_view mesh_name) {
    if (!document.parsed) return fail(std::string("the model was not read"));
    const tinygltf::Model& model = document.parsed->model;
    Warnings warnings;
    CORVANE_TRY(check_model(model, warnings));
    const std::vector<Instance> instances = CORVANE_TRY(scene_instances(model));

    MaterialConverter materials(model, document.parsed->refused_images, warnings);
    std::vector<MeshPrimitive3d> primitives;
    std::map<int, std::size_t> by_material;
    Budget budget;
    bool skipped_lines = false;
    for (const Instance& instance : instances)
        for (const tinygltf::Primitive& source : model.meshes[static_cast<std::size_t>(instance.mesh)].primitives) {
            if (source.mode != TINYGLTF_MODE_TRIANGLES && source.mode != TINYGLTF_MODE_TRIANGLE_STRIP &&
                source.mode != TINYGLTF_MODE_TRIANGLE_FAN) {
                warnings.add("points_and_lines_skipped", "points and lines are not kept; only triangles are");
                skipped_lines = true;
                continue;
            }
            MeshPrimitive3d baked = CORVANE_TRY(bake_primitive(model, source, instance.world, budget, warnings));
            if (baked.indices.empty()) continue;
            auto [slot, added] = by_material.try_emplace(source.material, primitives.size());
            if (added) {
                ConvertedMaterial material = materials.convert(source.material);
                primitives.push_back({.material = material.material, .base_color = material.base_color});
            }
            append(primitives[slot->second], std::move(baked));
        }
    if (primitives.empty())
        return fail(std::string(skipped_lines ? "the model holds only points and lines; only triangles can be imported"
                                              : "the model's scene holds no triangles to import"));

    ImportedModel3d imported;
    imported.name = std::string(mesh_name);
    imported.textures = materials.take_textures();
    imported.mesh.name = std::string(mesh_name);
    imported.mesh.id = document::compute_mesh_content_id(imported.mesh.name, primitives);
    imported.mesh.primitives = Cow<std::vector<MeshPrimitive3d>>(std::move(primitives));
    if (auto valid = document::validate_mesh_asset(imported.mesh); !valid)
        return fail(std::string(document::describe(valid.error())));
    imported.warnings = warnings.take();
    return imported;
}

} // namespace corvane::import_model
