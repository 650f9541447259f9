#pragma once

#include <cstdint>
#include <vector>

namespace corvane::renderer_gpu {

/// The side of a cell of `TexelVersions`, in texels.
inline constexpr std::uint32_t texel_version_cell = 32;

/// When each part of a texture was last written: the texture is cut into square cells, and each holds the count of
/// writes at its last one. Counts only grow, so a part of the texture whose latest count is the same as before
/// holds the texels it held, and one drawn anew in part tells the window where its picture changed.
class TexelVersions {
public:
    TexelVersions() = default;
    /// A texture of `width` by `height` texels, all of it written at `count`.
    TexelVersions(std::uint32_t width, std::uint32_t height, std::uint64_t count);

    /// The texels [x0, x1) by [y0, y1), cut to the texture, were written at `count`.
    void mark(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1, std::uint64_t count);
    /// The count of the latest write to any of the texels [x0, x1) by [y0, y1), cut to the texture; 0 when they hold
    /// no texel.
    std::uint64_t latest(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1) const;

    std::uint32_t width() const { return width_; }
    std::uint32_t height() const { return height_; }

private:
    struct Cells {
        std::uint32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    };
    Cells cells_of(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1) const;

    std::uint32_t width_ = 0;
    std::uint32_t height_ = 0;
    std::uint32_t columns_ = 0;
    std::vector<std::uint64_t> counts_;
};

} // namespace corvane::renderer_gpu
