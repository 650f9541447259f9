#pragma once

#include "corvane_gpu/command_encoder.hpp"
#include "corvane_renderer_gpu/texel_versions.hpp"
#include "corvane_ui/paint/draw_list.hpp"
#include "corvane_ui_gpu/ui_renderer.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

// Where one picture of the window differs from the last. The window is cut into square cells, and each cell keeps a
// hash of everything drawn into it, in the order of drawing: a cell whose hash is the same shows the same pixels, so
// that a frame need only draw the cells whose hash changed.
namespace corvane::shell {

/// A texture whose writes are known by part, as a textured item shows it: its texels fill `quad` (in logical
/// pixels) from `uv` to its far corner.
struct TexelSource {
    std::shared_ptr<const renderer_gpu::TexelVersions> written;
    ui::UiRect quad;
    ui::UiRect uv;
};

/// One thing drawn: where it may change pixels, in logical pixels, a hash of what it draws, and the batch and
/// instance of the renderer's preparation that draw it. A textured item whose texture's writes are known by part
/// changes a cell also when the texels that the cell shows were written since.
struct PaintedItem {
    ui::UiRect bounds;
    std::uint64_t hash = 0;
    std::uint32_t batch = 0;
    std::uint32_t instance = 0;
    std::optional<TexelSource> texels;
};

/// The side of a cell in physical pixels.
inline constexpr std::uint32_t damage_cell_pixels = 32;

/// The hash of each cell of one picture, row by row.
struct DamageGrid {
    /// Physical pixels.
    gpu::Extent size;
    std::uint32_t columns = 0;
    std::uint32_t rows = 0;
    std::vector<std::uint64_t> cells;
};

/// `items` in the order they are drawn over a target cleared to what `background` stands for. Bounds that are not
/// numbers reach the whole picture.
DamageGrid damage_grid(std::span<const PaintedItem> items, gpu::Extent size, float scale_factor,
                       std::uint64_t background);

/// The parts of the picture, in physical pixels, where `after` may show other pixels than `before`: all of it when
/// their sizes differ. Cells are joined into at most `most` rectangles, which may then cover unchanged cells too.
std::vector<gpu::PixelRect> damaged_rects(const DamageGrid& before, const DamageGrid& after, std::size_t most);

/// The items that may change pixels within `part` (whole cells of a grid of `size`, but for its last row and
/// column), as runs of consecutive instances of one batch, in the order they are drawn.
std::vector<ui_gpu::InstanceRun> instances_within(std::span<const PaintedItem> items, gpu::Extent size,
                                                  float scale_factor, gpu::PixelRect part);

/// Stands for the content of a registered texture: a word that changes whenever its texels do, or, for a texture
/// whose writes are known by part, when each part was written.
struct TextureState {
    std::uint64_t word = 0;
    std::shared_ptr<const renderer_gpu::TexelVersions> written;
};
using TextureContent = std::function<TextureState(ui::TextureId)>;

/// What the renderer's last preparation draws, in order: each instance where its quad reaches within its clip, and
/// its record, pipeline and texture. The glyph atlas is left out: it keeps its texels until it is reset.
std::vector<PaintedItem> painted_items(const ui_gpu::UiRenderer& renderer, const TextureContent& texture_content);

} // namespace corvane::shell
