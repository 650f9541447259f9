#include "corvane/window/picture_damage.hpp"

#include "corvane_base/fnv.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace corvane::shell {
namespace {

constexpr float unbounded = std::numeric_limits<float>::infinity();
/// Rasterisation may reach a little past a quad's edge after the scale; a pixel more on each side is safe.
constexpr float edge_allowance = 1;
/// Texels beyond those under a pixel that filtering may read, and a texel more for rounding.
constexpr double texel_allowance = 2;
/// Beyond this many rectangles, joining them pair by pair costs more than it saves: they become their bounding box.
constexpr std::size_t most_rects_to_join = 64;

/// A clip side that is not a number clips nothing in the shaders.
float clip_side(float value, float open) { return std::isnan(value) ? open : value; }

/// The cells an item reaches, as [first, end) on each axis.
struct CellRange {
    std::uint32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

std::uint32_t cell_index(float pixels, std::uint32_t cells) {
    if (!(pixels > 0)) return 0;
    return std::min(static_cast<std::uint32_t>(std::min(pixels / damage_cell_pixels, static_cast<float>(cells))),
                    cells);
}

float usable_scale(float scale_factor) { return std::isfinite(scale_factor) && scale_factor > 0 ? scale_factor : 1; }

std::uint32_t cells_across(std::uint32_t pixels) { return (pixels + damage_cell_pixels - 1) / damage_cell_pixels; }

CellRange cells_of(ui::UiRect bounds, const DamageGrid& grid, float scale_factor) {
    const CellRange all{0, 0, grid.columns, grid.rows};
    if (std::isnan(bounds.x0) || std::isnan(bounds.y0) || std::isnan(bounds.x1) || std::isnan(bounds.y1)) return all;
    if (!(bounds.x1 > bounds.x0) || !(bounds.y1 > bounds.y0)) return {};
    const auto first = [&](float logical, std::uint32_t cells) {
        return cell_index(std::floor(logical * scale_factor - edge_allowance), cells);
    };
    // The cell of the last pixel reached, plus one.
    const auto end = [&](float logical, std::uint32_t cells) {
        const float last = std::ceil(logical * scale_factor + edge_allowance);
        return last > 0 ? std::min(cell_index(last - 1, cells) + 1, cells) : 0;
    };
    return {first(bounds.x0, grid.columns), first(bounds.y0, grid.rows), end(bounds.x1, grid.columns),
            end(bounds.y1, grid.rows)};
}

/// Mixes a word into a hash. Every instance is hashed each frame and its hash mixed into every cell it covers, so
/// words are taken whole: hashing their bytes one by one took a fortieth of the main thread of a play frame.
constexpr std::uint64_t mixed(std::uint64_t hash, std::uint64_t word) {
    hash = (hash ^ word) * 0x9e3779b97f4a7c15;
    return hash ^ (hash >> 32);
}

/// The GPU records are packed floats, without padding to leave undefined.
template <typename Record>
std::uint64_t record_hash(const Record& record, std::uint64_t hash) {
    static_assert(sizeof(Record) % sizeof(std::uint64_t) == 0);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&record);
    for (std::size_t at = 0; at < sizeof record; at += sizeof(std::uint64_t)) {
        std::uint64_t word = 0;
        std::memcpy(&word, bytes + at, sizeof word);
        hash = mixed(hash, word);
    }
    return hash;
}

ui::UiRect intersected(ui::UiRect rect, const ui_gpu::Vec4& clip) {
    return {std::max(rect.x0, clip_side(clip[0], -unbounded)), std::max(rect.y0, clip_side(clip[1], -unbounded)),
            std::min(rect.x1, clip_side(clip[2], unbounded)), std::min(rect.y1, clip_side(clip[3], unbounded))};
}

/// The quad of a signed-distance instance, grown as the vertex shader grows it for a shadow.
ui::UiRect sdf_quad(const ui_gpu::Instance& instance) {
    ui::UiRect quad{instance.rect[0], instance.rect[1], instance.rect[2], instance.rect[3]};
    if (instance.params[0] < ui_gpu::shader_kind::glyph && instance.shadow_color[3] > 0) {
        const float extent = std::max(instance.shadow[2] + instance.shadow[3], 0.0f) * 2;
        quad.x0 += std::min(instance.shadow[0], 0.0f) - extent;
        quad.y0 += std::min(instance.shadow[1], 0.0f) - extent;
        quad.x1 += std::max(instance.shadow[0], 0.0f) + extent;
        quad.y1 += std::max(instance.shadow[1], 0.0f) + extent;
    }
    return quad;
}

struct Run {
    std::uint32_t x0, x1, y0, y1;
};

std::uint64_t area_of(const Run& run) { return std::uint64_t{run.x1 - run.x0} * (run.y1 - run.y0); }

Run joined(const Run& a, const Run& b) {
    return {std::min(a.x0, b.x0), std::max(a.x1, b.x1), std::min(a.y0, b.y0), std::max(a.y1, b.y1)};
}

/// Joins the pair whose bounding box adds the least area, until at most `most` are left.
void join_runs(std::vector<Run>& runs, std::size_t most) {
    if (runs.size() > most_rects_to_join) {
        Run all = runs.front();
        for (const Run& run : runs) all = joined(all, run);
        runs = {all};
    }
    while (runs.size() > std::max<std::size_t>(most, 1)) {
        std::size_t best_a = 0, best_b = 1;
        std::uint64_t best_growth = std::numeric_limits<std::uint64_t>::max();
        for (std::size_t a = 0; a < runs.size(); ++a) {
            for (std::size_t b = a + 1; b < runs.size(); ++b) {
                const std::uint64_t growth = area_of(joined(runs[a], runs[b])) - area_of(runs[a]) - area_of(runs[b]);
                if (growth < best_growth) best_growth = growth, best_a = a, best_b = b;
            }
        }
        runs[best_a] = joined(runs[best_a], runs[best_b]);
        runs.erase(runs.begin() + static_cast<std::ptrdiff_t>(best_b));
    }
}

/// The texels that filtering may read for the pixels between the logical positions `from` and `to`, along one axis
/// of a quad from `quad0` to `quad1` whose texture coordinates go from `uv0` to `uv1` over `texels`. Addressing
/// clamps to the edge, so the span always holds a texel; a quad of no extent may show any of them.
std::pair<std::int64_t, std::int64_t> texel_span(float from, float to, float quad0, float quad1, float uv0, float uv1,
                                                 std::uint32_t texels) {
    const std::pair<std::int64_t, std::int64_t> all{0, texels};
    const double extent = double{quad1} - quad0;
    if (!(extent > 0) || !std::isfinite(extent)) return all;
    const auto at = [&](float position) { return (uv0 + (position - quad0) / extent * (double{uv1} - uv0)) * texels; };
    const double a = at(from), b = at(to);
    if (!std::isfinite(a) || !std::isfinite(b)) return all;
    const double last = std::max<double>(texels, 1) - 1;
    const double low = std::clamp(std::floor(std::min(a, b)) - texel_allowance, 0.0, last);
    const double high = std::clamp(std::ceil(std::max(a, b)) + texel_allowance, low + 1, last + 1);
    return {static_cast<std::int64_t>(low), static_cast<std::int64_t>(high)};
}

/// Mixes into each cell of `range` the item's hash with the latest write to the texels that the cell shows: those
/// under its pixels that the item reaches.
void mix_texels(DamageGrid& grid, CellRange range, float scale, const PaintedItem& item, std::uint64_t hash) {
    const TexelSource& source = *item.texels;
    const renderer_gpu::TexelVersions* written = source.written.get();
    const float reach = edge_allowance / scale;
    // Bounds that are not numbers leave the cell as it is.
    const auto spans = [&](std::uint32_t first, std::uint32_t end, float low, float high, float quad0, float quad1,
                           float uv0, float uv1, std::uint32_t texels) {
        std::vector<std::pair<std::int64_t, std::int64_t>> result;
        result.reserve(end - first);
        for (std::uint32_t cell = first; cell < end; ++cell) {
            const float from = std::max(static_cast<float>(cell * damage_cell_pixels) / scale, low - reach);
            const float to = std::min(static_cast<float>((cell + 1) * damage_cell_pixels) / scale, high + reach);
            result.push_back(texel_span(from, to, quad0, quad1, uv0, uv1, texels));
        }
        return result;
    };
    const ui::UiRect& bounds = item.bounds;
    const ui::UiRect& quad = source.quad;
    const ui::UiRect& uv = source.uv;
    const auto columns =
        spans(range.x0, range.x1, bounds.x0, bounds.x1, quad.x0, quad.x1, uv.x0, uv.x1, written->width());
    const auto rows =
        spans(range.y0, range.y1, bounds.y0, bounds.y1, quad.y0, quad.y1, uv.y0, uv.y1, written->height());
    for (std::uint32_t row = range.y0; row < range.y1; ++row) {
        const auto& [y0, y1] = rows[row - range.y0];
        for (std::uint32_t column = range.x0; column < range.x1; ++column) {
            const auto& [x0, x1] = columns[column - range.x0];
            std::uint64_t& cell = grid.cells[std::size_t{row} * grid.columns + column];
            cell = mixed(cell, mixed(hash, written->latest(x0, y0, x1, y1)));
        }
    }
}

} // namespace

DamageGrid damage_grid(std::span<const PaintedItem> items, gpu::Extent size, float scale_factor,
                       std::uint64_t background) {
    DamageGrid grid{.size = size, .columns = cells_across(size.width), .rows = cells_across(size.height)};
    grid.cells.assign(std::size_t{grid.columns} * grid.rows, mixed(fnv_offset_basis, background));
    const float scale = usable_scale(scale_factor);
    for (const PaintedItem& item : items) {
        const CellRange range = cells_of(item.bounds, grid, scale);
        const std::uint64_t hash = record_hash(item.bounds, item.hash);
        if (item.texels && item.texels->written) {
            mix_texels(grid, range, scale, item, hash);
            continue;
        }
        for (std::uint32_t row = range.y0; row < range.y1; ++row) {
            for (std::uint32_t column = range.x0; column < range.x1; ++column) {
                std::uint64_t& cell = grid.cells[std::size_t{row} * grid.columns + column];
                cell = mixed(cell, hash);
            }
        }
    }
    return grid;
}

std::vector<gpu::PixelRect> damaged_rects(const DamageGrid& before, const DamageGrid& after, std::size_t most) {
    if (after.size.width == 0 || after.size.height == 0) return {};
    if (before.size != after.size || before.cells.size() != after.cells.size())
        return {{0, 0, after.size.width, after.size.height}};

    // Runs of changed cells along each row, each joined to the run of the same columns in the row above.
    std::vector<Run> runs;
    std::vector<std::size_t> open;
    for (std::uint32_t row = 0; row < after.rows; ++row) {
        std::vector<std::size_t> still_open;
        for (std::uint32_t column = 0; column < after.columns;) {
            const auto changed = [&](std::uint32_t at) {
                const std::size_t index = std::size_t{row} * after.columns + at;
                return before.cells[index] != after.cells[index];
            };
            if (!changed(column)) {
                ++column;
                continue;
            }
            const std::uint32_t start = column;
            while (column < after.columns && changed(column)) ++column;
            const auto above = std::ranges::find_if(open, [&](std::size_t index) {
                return runs[index].x0 == start && runs[index].x1 == column && runs[index].y1 == row;
            });
            if (above != open.end()) {
                runs[*above].y1 = row + 1;
                still_open.push_back(*above);
            } else {
                runs.push_back({start, column, row, row + 1});
                still_open.push_back(runs.size() - 1);
            }
        }
        open = std::move(still_open);
    }
    if (runs.empty()) return {};
    join_runs(runs, most);

    std::vector<gpu::PixelRect> rects;
    for (const Run& run : runs) {
        const std::uint32_t x0 = run.x0 * damage_cell_pixels, y0 = run.y0 * damage_cell_pixels;
        const std::uint32_t x1 = std::min(run.x1 * damage_cell_pixels, after.size.width);
        const std::uint32_t y1 = std::min(run.y1 * damage_cell_pixels, after.size.height);
        rects.push_back({x0, y0, x1 - x0, y1 - y0});
    }
    return rects;
}

std::vector<ui_gpu::InstanceRun> instances_within(std::span<const PaintedItem> items, gpu::Extent size,
                                                  float scale_factor, gpu::PixelRect part) {
    // The same cells as the grid gives each item, so that no item that changes a cell of the part is left out.
    const DamageGrid grid{.size = size, .columns = cells_across(size.width), .rows = cells_across(size.height)};
    const CellRange within{part.x / damage_cell_pixels, part.y / damage_cell_pixels, cells_across(part.x + part.width),
                           cells_across(part.y + part.height)};
    const float scale = usable_scale(scale_factor);
    std::vector<ui_gpu::InstanceRun> runs;
    for (const PaintedItem& item : items) {
        const CellRange range = cells_of(item.bounds, grid, scale);
        if (range.x1 <= within.x0 || range.x0 >= within.x1 || range.y1 <= within.y0 || range.y0 >= within.y1) continue;
        if (range.x0 >= range.x1 || range.y0 >= range.y1) continue;
        if (!runs.empty() && runs.back().batch == item.batch && runs.back().end == item.instance) {
            ++runs.back().end;
        } else {
            runs.push_back({item.batch, item.instance, item.instance + 1});
        }
    }
    return runs;
}

std::vector<PaintedItem> painted_items(const ui_gpu::UiRenderer& renderer, const TextureContent& texture_content) {
    constexpr std::uint64_t sdf_kind = 1, texture_kind = 2;
    const std::span<const ui_gpu::Instance> instances = renderer.sdf_instances();
    const std::span<const ui_gpu::TextureInstance> textures = renderer.texture_instances();
    std::vector<PaintedItem> items;
    items.reserve(instances.size() + textures.size());
    const std::span<const ui_gpu::DrawBatch> batches = renderer.draw_batches();
    for (std::size_t at = 0; at < batches.size(); ++at) {
        const ui_gpu::DrawBatch& batch = batches[at];
        if (const auto* sdf = std::get_if<ui_gpu::SdfBatch>(&batch)) {
            for (std::uint32_t index = sdf->start; index < sdf->end && index < instances.size(); ++index) {
                const ui_gpu::Instance& instance = instances[index];
                items.push_back({intersected(sdf_quad(instance), instance.clip),
                                 record_hash(instance, mixed(fnv_offset_basis, sdf_kind)),
                                 static_cast<std::uint32_t>(at), index});
            }
            continue;
        }
        const auto& texture = std::get<ui_gpu::TextureBatch>(batch);
        if (texture.instance >= textures.size()) continue;
        const ui_gpu::TextureInstance& instance = textures[texture.instance];
        const ui::UiRect rect{instance.rect[0], instance.rect[1], instance.rect[2], instance.rect[3]};
        // A bind group lives as long as a batch holds it, so its address names it while the batches it is compared
        // with are kept.
        std::uint64_t hash = record_hash(instance, mixed(fnv_offset_basis, texture_kind));
        hash = mixed(hash, reinterpret_cast<std::uintptr_t>(texture.texture.state().get()));
        TextureState content = texture_content(texture.id);
        hash = mixed(hash, content.word);
        PaintedItem& item = items.emplace_back(
            PaintedItem{intersected(rect, instance.clip), hash, static_cast<std::uint32_t>(at), texture.instance});
        if (content.written) {
            const ui::UiRect uv{instance.uv[0], instance.uv[1], instance.uv[2], instance.uv[3]};
            item.texels = TexelSource{std::move(content.written), rect, uv};
        }
    }
    return items;
}

} // namespace corvane::shell
