#include "corvane_renderer_gpu/texel_versions.hpp"

#include <algorithm>

namespace corvane::renderer_gpu {
namespace {

std::uint32_t cells_across(std::uint32_t texels) { return (texels + texel_version_cell - 1) / texel_version_cell; }

} // namespace

TexelVersions::TexelVersions(std::uint32_t width, std::uint32_t height, std::uint64_t count)
    : width_(width), height_(height), columns_(cells_across(width)),
      counts_(std::size_t{cells_across(width)} * cells_across(height), count) {}

TexelVersions::Cells TexelVersions::cells_of(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1) const {
    const auto cut = [](std::int64_t value, std::uint32_t size) {
        return static_cast<std::uint32_t>(std::clamp<std::int64_t>(value, 0, size));
    };
    const std::uint32_t left = cut(x0, width_), top = cut(y0, height_);
    const std::uint32_t right = cut(x1, width_), bottom = cut(y1, height_);
    if (left >= right || top >= bottom) return {};
    return {left / texel_version_cell, top / texel_version_cell, cells_across(right), cells_across(bottom)};
}

void TexelVersions::mark(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1, std::uint64_t count) {
    const Cells cells = cells_of(x0, y0, x1, y1);
    for (std::uint32_t row = cells.y0; row < cells.y1; ++row) {
        const auto start = counts_.begin() + static_cast<std::ptrdiff_t>(std::size_t{row} * columns_);
        std::fill(start + cells.x0, start + cells.x1, count);
    }
}

std::uint64_t TexelVersions::latest(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1) const {
    const Cells cells = cells_of(x0, y0, x1, y1);
    std::uint64_t latest = 0;
    for (std::uint32_t row = cells.y0; row < cells.y1; ++row) {
        const auto start = counts_.begin() + static_cast<std::ptrdiff_t>(std::size_t{row} * columns_);
        latest = std::max(latest, *std::max_element(start + cells.x0, start + cells.x1));
    }
    return latest;
}

} // namespace corvane::renderer_gpu
