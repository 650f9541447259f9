#include "corvane_three_d/contact_grid.hpp"

#include <glm/common.hpp>

#include <algorithm>
#include <cmath>

namespace corvane::three_d {
namespace {

/// Beyond the reach, so that rounding at a cell's edge never leaves out a caster that darkens there.
constexpr float edge_margin = 1.0f;

struct Box {
    glm::vec3 min;
    glm::vec3 max;
};

Box reach_of(const ShadowCaster& caster) {
    const glm::vec3 center(caster.center_radius);
    const float reach = caster.center_radius.w + contact_shading_reach + edge_margin;
    return {center - reach, center + reach};
}

} // namespace

ContactGrid build_contact_grid(std::span<const ShadowCaster> casters) {
    ContactGrid grid;
    if (casters.empty()) return grid;
    Box bounds = reach_of(casters.front());
    for (const ShadowCaster& caster : casters) {
        const Box box = reach_of(caster);
        bounds = {glm::min(bounds.min, box.min), glm::max(bounds.max, box.max)};
    }
    const glm::vec3 extent = bounds.max - bounds.min;
    const float longest = std::max({extent.x, extent.y, extent.z});
    const float edge = longest / static_cast<float>(max_contact_cells_per_axis);
    glm::uvec3 cells{1u};
    for (int axis = 0; axis < 3; ++axis) {
        const float count = std::ceil(extent[axis] / edge);
        cells[axis] =
            static_cast<std::uint32_t>(std::clamp(count, 1.0f, static_cast<float>(max_contact_cells_per_axis)));
    }
    const glm::vec3 size = extent / glm::vec3(cells);
    grid.origin = glm::vec4(bounds.min, 0.0f);
    grid.cell_size = glm::vec4(size, 0.0f);
    grid.cells = glm::uvec4(cells, 0u);

    const std::size_t count = std::size_t{cells.x} * cells.y * cells.z;
    std::vector<std::vector<std::uint32_t>> named(count);
    const auto cell_of = [&](glm::vec3 point) {
        const glm::vec3 at = glm::floor((point - bounds.min) / size);
        return glm::uvec3(glm::clamp(at, glm::vec3(0.0f), glm::vec3(cells - 1u)));
    };
    for (std::uint32_t index = 0; index < casters.size(); ++index) {
        const Box box = reach_of(casters[index]);
        const glm::uvec3 low = cell_of(box.min), high = cell_of(box.max);
        for (std::uint32_t z = low.z; z <= high.z; ++z)
            for (std::uint32_t y = low.y; y <= high.y; ++y)
                for (std::uint32_t x = low.x; x <= high.x; ++x) named[(z * cells.y + y) * cells.x + x].push_back(index);
    }
    grid.data.reserve(2 * count);
    std::uint32_t first = 0;
    for (const auto& list : named) {
        grid.data.push_back(first);
        grid.data.push_back(static_cast<std::uint32_t>(list.size()));
        first += static_cast<std::uint32_t>(list.size());
    }
    for (const auto& list : named) grid.data.insert(grid.data.end(), list.begin(), list.end());
    return grid;
}

} // namespace corvane::three_d
