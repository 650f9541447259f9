#include "corvane_vector/rasterize.hpp"

#include "corvane_base/overloaded.hpp"
#include "corvane_vector/raster/canvas.hpp"

#include <tbb/parallel_for.h>

namespace corvane::vector {
namespace {

/// Well inside what Cairo's surfaces and fixed-point coordinates can hold.
constexpr std::int64_t max_band_width = 8192;

/// Draws scenes into one band of the target. Each open group has a canvas as large as its content in the band.
class BandPainter {
public:
    BandPainter(const PixmapView& band, const RasterOptions& options) : placeholders_(options.placeholders) {
        canvases_.emplace_back(band).clear(options.background);
    }

    void paint(const Scene& scene, const Affine& transform) {
        const std::span<const SceneItem> items = scene.items();
        const bool is_moved = transform != Affine{};
        std::vector<std::size_t> open_groups;
        for (std::size_t index = 0; index < items.size(); ++index) {
            const SceneItem& item = items[index];
            const Rect bounds = is_moved ? transform.map_bounds(item.bounds) : item.bounds;
            const PixelRect area = canvas().area().under(bounds);
            if (area.is_empty()) {
                index += item.member_count;
            } else if (begin(item, transform * item.transform, area)) {
                open_groups.push_back(index);
            }
            while (!open_groups.empty() && open_groups.back() + items[open_groups.back()].member_count == index) {
                end_group(items[open_groups.back()], transform);
                open_groups.pop_back();
            }
        }
    }

private:
    Canvas& canvas() { return canvases_.back(); }

    /// Draws an item, or opens a group and returns true.
    bool begin(const SceneItem& item, const Affine& transform, const PixelRect& area) {
        const std::size_t depth = canvases_.size();
        match(
            item.content, [&](const auto& drawable) { canvas().draw(drawable, transform, area); },
            [&](const PlaceholderItem& placeholder) {
                if (placeholder.id < placeholders_.size())
                    canvas().draw(placeholders_[placeholder.id].view(), transform, area);
            },
            [&](const NestedItem& nested) { paint(nested.scene, transform); },
            [&](const ClipGroup&) {
                // Clipped content is drawn over a copy of its backdrop, so that it blends as if unclipped.
                const PixmapView backdrop = canvas().pixels();
                copy_pixels(backdrop, canvases_.emplace_back(area).pixels());
            },
            [&](const LayerGroup&) { canvases_.emplace_back(area).clear({}); },
            [&](const MaskGroup&) { canvases_.emplace_back(area).clear({}); });
        return canvases_.size() > depth;
    }

    void end_group(const SceneItem& group, const Affine& transform) {
        const PixmapView content = canvas().pixels();
        Canvas& below = canvases_[canvases_.size() - 2];
        match(
            group.content,
            [&](const ClipGroup& clip) { below.replace_within(clip, transform * group.transform, content); },
            [&](const LayerGroup& layer) { below.blend(layer, content); },
            [&](const MaskGroup& mask) { below.multiply_by_luminance(mask, content); }, [](const auto&) {});
        canvases_.pop_back();
    }

    std::span<const Pixmap> placeholders_;
    std::vector<Canvas> canvases_;
};

} // namespace

void rasterize(const Scene& scene, const PixmapView& target, const RasterOptions& options) {
    const PixelRect& area = target.area;
    for (std::int64_t left = area.x0; left < area.x1; left += max_band_width) {
        const PixelRect column = area.intersected({left, area.y0, left + max_band_width, area.y1});
        const auto paint_band = [&](std::int64_t top) {
            const PixelRect band = column.intersected({column.x0, top, column.x1, top + options.band_height});
            BandPainter(target.part(band), options).paint(scene, {});
        };
        tbb::parallel_for(column.y0, column.y1, options.band_height, paint_band, tbb::simple_partitioner());
    }
}

} // namespace corvane::vector
