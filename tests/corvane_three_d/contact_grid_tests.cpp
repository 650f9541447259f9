#include "corvane_three_d/contact_grid.hpp"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace corvane::three_d {
namespace {

/// The casters a surface at `point` could be darkened by, as the shader would find them in the grid.
std::vector<std::uint32_t> casters_in_cell(const ContactGrid& grid, glm::vec3 point) {
    const glm::vec3 at = glm::floor((point - glm::vec3(grid.origin)) / glm::vec3(grid.cell_size));
    const glm::uvec3 cells(grid.cells);
    if (glm::any(glm::lessThan(at, glm::vec3(0.0f))) || glm::any(glm::greaterThanEqual(at, glm::vec3(cells))))
        return {};
    const glm::uvec3 cell(at);
    const std::uint32_t index = (cell.z * cells.y + cell.y) * cells.x + cell.x;
    const std::uint32_t named = 2 * cells.x * cells.y * cells.z + grid.data.at(2 * index);
    const auto first = grid.data.begin() + named;
    return {first, first + grid.data.at(2 * index + 1)};
}

// A cell may name a caster that cannot reach all of it, but never leave out one that reaches a point inside it.
TEST(ContactGrid, EveryCasterWithinReachOfAPointIsNamedByItsCell) {
    std::mt19937 random(44);
    std::uniform_real_distribution<float> across(-400, 2400), deep(-300, 300), size(0.5f, 120);
    std::vector<ShadowCaster> casters;
    for (int i = 0; i < 128; ++i)
        casters.push_back({{across(random), across(random) / 2, deep(random), size(random)}, {}});
    casters.push_back({{1000, 500, 0, 3000}, {}}); // a backdrop that spans the scene
    const ContactGrid grid = build_contact_grid(casters);
    ASSERT_EQ(grid.cells.x, max_contact_cells_per_axis) << "the longest side is cut into the most cells";
    std::size_t reached = 0;
    for (int i = 0; i < 5000; ++i) {
        const glm::vec3 point(across(random) * 1.3f, across(random) * 0.7f, deep(random) * 2);
        const std::vector<std::uint32_t> named = casters_in_cell(grid, point);
        EXPECT_TRUE(std::ranges::is_sorted(named)) << "in caster order, as the shader adds them up";
        for (std::uint32_t c = 0; c < casters.size(); ++c) {
            const glm::vec4 sphere = casters[c].center_radius;
            if (glm::distance(point, glm::vec3(sphere)) - sphere.w >= contact_shading_reach) continue;
            ++reached;
            EXPECT_TRUE(std::ranges::binary_search(named, c)) << "caster " << c << " at point " << i;
        }
    }
    EXPECT_GT(reached, 5000u);
    EXPECT_TRUE(build_contact_grid({}).data.empty());
}

// Apart from one another, each cube's surface reads the few casters near it rather than all of them.
TEST(ContactGrid, ASpreadSceneNamesOnlyTheNearCastersInEachCell) {
    std::vector<ShadowCaster> casters;
    for (int i = 0; i < 128; ++i)
        casters.push_back({{static_cast<float>(i % 16) * 120, static_cast<float>(i / 16) * 120, 0, 20}, {}});
    const ContactGrid grid = build_contact_grid(casters);
    const std::size_t cells = std::size_t{grid.cells.x} * grid.cells.y * grid.cells.z;
    std::size_t most = 0;
    for (std::size_t cell = 0; cell < cells; ++cell) most = std::max<std::size_t>(most, grid.data[2 * cell + 1]);
    EXPECT_LE(most, 16u);
}

} // namespace
} // namespace corvane::three_d
