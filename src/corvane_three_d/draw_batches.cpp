#include "corvane_three_d/draw_batches.hpp"

#include "corvane_three_d/light_view.hpp"
#include "corvane_three_d/surface_attributes.hpp"

#include <glm/geometric.hpp>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <vector>

namespace corvane::three_d {
namespace {

glm::vec3 camera_forward(const FrameCamera& camera) {
    const glm::vec3 towards = camera.target - camera.position;
    const float length = glm::length(towards);
    if (!(length > degenerate_length) || !std::isfinite(length)) return {0, 0, -1};
    return towards / length;
}

/// IEEE total order, as the bit patterns sort.
std::int32_t total_order_key(float value) {
    const auto bits = std::bit_cast<std::int32_t>(value);
    return bits < 0 ? bits ^ 0x7fffffff : bits;
}

bool range_fits(const ThreeDFrame& frame, const DrawBatch& batch) {
    return std::uint64_t{batch.first_index} + batch.index_count <= frame.indices.size();
}

float batch_depth(const ThreeDFrame& frame, const DrawBatch& batch, glm::vec3 forward) {
    if (!range_fits(frame, batch)) return 0;
    glm::vec3 sum{0.0f};
    std::size_t count = 0;
    for (std::uint32_t i = batch.first_index; i < batch.first_index + batch.index_count; ++i) {
        const std::uint32_t index = frame.indices[i];
        if (index >= frame.vertices.size()) continue;
        sum += frame.vertices[index].position;
        ++count;
    }
    if (count == 0) return 0;
    return glm::dot(sum / static_cast<float>(count) - frame.camera.position, forward);
}

} // namespace

std::optional<DrawBatch> material_batch(const ThreeDFrame& frame, std::uint32_t first_index,
                                        const document::Material3d& material) {
    const auto end = static_cast<std::uint32_t>(frame.indices.size());
    if (end <= first_index) return std::nullopt;
    DrawBatch batch;
    batch.base_color_texture = material.base_color_texture;
    batch.metallic_roughness_texture = material.metallic_roughness_texture;
    batch.normal_texture = material.normal_texture;
    batch.emissive_texture = material.emissive_texture;
    batch.occlusion_texture = material.occlusion_texture;
    batch.matcap_texture = material.matcap_texture;
    batch.environment_texture = frame.render_settings.environment_texture;
    batch.wrapping = material_wrapping(material);
    batch.first_index = first_index;
    batch.index_count = end - first_index;
    batch.transmission = material.transmission;
    batch.double_sided = material.double_sided;
    return batch;
}

void order_transmissive_triangles(ThreeDFrame& frame) {
    const glm::vec3 forward = camera_forward(frame.camera);
    struct Keyed {
        std::int32_t key;
        std::array<std::uint32_t, 3> triangle;
    };
    std::vector<Keyed> triangles;
    for (const DrawBatch& batch : frame.draw_batches) {
        if (!batch.is_transmissive() || !range_fits(frame, batch) || batch.index_count / 3 < 2) continue;
        triangles.clear();
        for (std::uint32_t t = 0; t + 3 <= batch.index_count; t += 3) {
            const std::uint32_t* corner = &frame.indices[batch.first_index + t];
            glm::vec3 mean{0.0f};
            for (int k = 0; k < 3; ++k) {
                if (corner[k] < frame.vertices.size()) mean += frame.vertices[corner[k]].position;
            }
            mean /= 3.0f;
            triangles.push_back(
                {total_order_key(glm::dot(mean - frame.camera.position, forward)), {corner[0], corner[1], corner[2]}});
        }
        std::ranges::stable_sort(triangles, [](const Keyed& a, const Keyed& b) { return a.key > b.key; });
        for (std::size_t t = 0; t < triangles.size(); ++t) {
            std::ranges::copy(triangles[t].triangle, frame.indices.begin() + batch.first_index + 3 * t);
        }
    }
}

bool compare_batches_far_to_near(const ThreeDFrame& frame, const DrawBatch& a, const DrawBatch& b) {
    const glm::vec3 forward = camera_forward(frame.camera);
    return total_order_key(batch_depth(frame, b, forward)) < total_order_key(batch_depth(frame, a, forward));
}

} // namespace corvane::three_d
