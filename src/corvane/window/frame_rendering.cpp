#include "corvane/window/frame_rendering.hpp"

#include "corvane/window/window_state.hpp"
#include "corvane_base/numeric.hpp"
#include "corvane_ui_gpu/instance_records.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <unordered_map>

namespace corvane::shell {
namespace {

bool usable(ui::UiRect rect) { return rect.is_finite() && rect.x1 - rect.x0 > 0 && rect.y1 - rect.y0 > 0; }

bool has_time_dependent_content(const document::Project& project) {
    return !project.timeline->clips.empty() || !project.media_tracks.empty();
}

std::uint32_t physical_pixels(float logical, float scale_factor) {
    return std::max<std::uint32_t>(saturating_cast<std::uint32_t>(std::round(logical * scale_factor)), 1);
}

using FailureKey = std::pair<document::ProjectID, std::uint64_t>;
FailureKey failure_key(const renderer_gpu::ViewportRequest& request) {
    return {request.project_id, request.content_key};
}

void report_tile_failure(const renderer::RenderError& error) {
    std::fputs(fmt::format("render failed: {}\n", renderer::format_render_error(error)).c_str(), stderr);
}

/// The tiles of every view, leaving out the projects whose tiles cannot be rendered: each is reported once and the
/// others are still drawn, so that one broken project does not freeze the window.
renderer_gpu::ViewportTiles render_tiles(WindowState& window, renderer_gpu::TextureRegistry& registry,
                                         const std::vector<PlacedRequest>& placed, bool interaction_active) {
    renderer_gpu::ViewportRenderer& viewport = *window.viewport_renderer;
    std::set<FailureKey> still_failing;
    std::vector<renderer_gpu::ViewportRequest> requests;
    for (const PlacedRequest& entry : placed) {
        const FailureKey key = failure_key(entry.request);
        if (window.failing_tiles.contains(key)) {
            still_failing.insert(key);
        } else {
            requests.push_back(entry.request);
        }
    }
    window.failing_tiles = std::move(still_failing);
    // A 3D part that the worker failed to draw leaves its project out like a failing tile.
    const auto leave_out_failed = [&](const renderer_gpu::ViewportTiles& tiles) {
        for (const renderer_gpu::ThreeDFailure& failure : tiles.three_d_failures) {
            if (window.failing_tiles.insert({failure.project_id, failure.content_key}).second)
                report_tile_failure(failure.error);
        }
    };
    auto tiles = renderer_gpu::render_viewport_tiles(viewport, registry, requests, interaction_active);
    if (tiles) {
        leave_out_failed(*tiles);
        return std::move(*tiles);
    }

    std::vector<renderer_gpu::ViewportRequest> working;
    for (const renderer_gpu::ViewportRequest& request : requests) {
        auto alone = renderer_gpu::render_viewport_tiles(viewport, registry, {request}, interaction_active);
        if (alone) {
            leave_out_failed(*alone);
            working.push_back(request);
        } else {
            window.failing_tiles.insert(failure_key(request));
            report_tile_failure(alone.error());
        }
    }
    tiles = renderer_gpu::render_viewport_tiles(viewport, registry, working, interaction_active);
    if (tiles) {
        leave_out_failed(*tiles);
        // The tries one by one drew the working projects' tiles already.
        tiles->redrawn = true;
        return std::move(*tiles);
    }
    report_tile_failure(tiles.error());
    return {};
}

void append_views(ui::DrawList& list, const EditorFrameOutput& frame, const renderer_gpu::ViewportTiles& tiles,
                  bool top_layer, ui::UiVec2 viewport) {
    const std::span<const ui::UiRect> no_occluders;
    for (const CanvasView& view : frame.canvas_views) {
        if (view.top_layer != top_layer) continue;
        const auto found = tiles.tiles.find(view.project_id);
        if (found == tiles.tiles.end()) continue;
        const std::span<const ui::UiRect> above =
            std::span(frame.occluders).subspan(std::min(view.first_occluder, frame.occluders.size()));
        append_viewport_tiles(list, found->second, top_layer ? above : no_occluders, view.rect, view.clip, viewport);
    }
}

/// How far into a list the background is looked for: past the few edge lines that a shell draws first.
constexpr std::size_t background_search_depth = 8;

/// The part of the viewport that a primitive paints over with one opaque colour, or none.
std::optional<ui::UiRect> opaque_box_region(const ui::DrawPrimitive& primitive, ui::UiRect screen) {
    const auto* shape = std::get_if<ui::ShapePrimitive>(&primitive);
    if (!shape || !std::holds_alternative<ui::shape::Box>(shape->shape) || !(shape->fill.a >= 1) ||
        !(shape->opacity >= 1) || shape->shadow || (shape->border && shape->border->width > 0))
        return std::nullopt;
    if (!shape->rect.is_finite() || !shape->clip.is_finite()) return std::nullopt;
    return shape->rect.intersected(shape->clip).intersected(screen);
}

bool inside(ui::UiRect inner, ui::UiRect outer) {
    return inner.x0 >= outer.x0 && inner.y0 >= outer.y0 && inner.x1 <= outer.x1 && inner.y1 <= outer.y1;
}

/// Every part of the screen outside `middle` lies inside one of `around`.
bool covers_the_rest(ui::UiRect screen, ui::UiRect middle, std::span<const ui::UiRect> around) {
    const ui::UiRect strips[] = {
        {screen.x0, screen.y0, screen.x1, middle.y0},
        {screen.x0, middle.y1, screen.x1, screen.y1},
        {screen.x0, middle.y0, middle.x0, middle.y1},
        {middle.x1, middle.y0, screen.x1, middle.y1},
    };
    return std::ranges::all_of(strips, [&](ui::UiRect strip) {
        return !strip.has_area() || std::ranges::any_of(around, [&](ui::UiRect r) { return inside(strip, r); });
    });
}

/// Where a primitive may change pixels: its rectangle, grown by a shape's shadow, within its clip.
ui::UiRect painted_region(const ui::DrawPrimitive& primitive, ui::UiRect screen) {
    const auto within = [&](ui::UiRect rect, ui::UiRect clip) {
        if (!rect.is_finite() || !clip.is_finite()) return screen;
        return rect.intersected(clip).intersected(screen);
    };
    if (const auto* shape = std::get_if<ui::ShapePrimitive>(&primitive)) {
        ui::UiRect rect = shape->rect;
        if (shape->shadow) {
            const ui::Shadow& shadow = *shape->shadow;
            rect = rect.inflated(std::max(shadow.blur + shadow.spread, 0.0f) * 2 +
                                 std::max(std::abs(shadow.offset_x), std::abs(shadow.offset_y)));
        }
        return within(rect, shape->clip);
    }
    if (const auto* text = std::get_if<ui::TextPrimitive>(&primitive)) return within(text->rect, text->clip);
    const auto& texture = std::get<ui::TexturePrimitive>(primitive);
    return within(texture.rect, texture.clip);
}

/// Gives `list` the primitives `kept`, where `moved[i]` is the index in `kept` of what took the place of primitive
/// `i` (of what follows it when nothing did), keeping each layer's start on its first primitive.
void replace_primitives(ui::DrawList& list, std::vector<ui::DrawPrimitive> kept, std::span<const std::size_t> moved) {
    std::vector<std::size_t> breaks;
    for (const std::size_t at : list.layer_breaks) {
        const std::size_t to = moved[std::min(at, list.primitives.size())];
        if (to > 0 && to < kept.size() && (breaks.empty() || breaks.back() < to)) breaks.push_back(to);
    }
    list.primitives = std::move(kept);
    list.layer_breaks = std::move(breaks);
}

/// Leaves out the primitives at `dropped` (in increasing order), keeping each layer's start on its first kept one.
void erase_primitives(ui::DrawList& list, std::span<const std::size_t> dropped) {
    if (dropped.empty()) return;
    std::vector<ui::DrawPrimitive> kept;
    kept.reserve(list.primitives.size() - dropped.size());
    std::vector<std::size_t> moved(list.primitives.size() + 1);
    std::size_t next = 0;
    for (std::size_t index = 0; index < list.primitives.size(); ++index) {
        moved[index] = kept.size();
        if (next < dropped.size() && dropped[next] == index) {
            ++next;
            continue;
        }
        kept.push_back(std::move(list.primitives[index]));
    }
    moved[list.primitives.size()] = kept.size();
    replace_primitives(list, std::move(kept), moved);
}

/// Where a tile lies on screen when its view's whole project lies at `rect`; none for a tile of no area.
std::optional<ui::UiRect> placed_tile(const renderer_gpu::ReadyTile& tile, ui::UiRect rect) {
    const auto& [u0, v0, u1, v1] = tile.raster_rect;
    if (!std::isfinite(u0) || !std::isfinite(v0) || !std::isfinite(u1) || !std::isfinite(v1)) return std::nullopt;
    const float x0 = ui::clamp_unit(u0), y0 = ui::clamp_unit(v0);
    const float x1 = ui::clamp_unit(u1), y1 = ui::clamp_unit(v1);
    if (!(x0 < x1) || !(y0 < y1)) return std::nullopt;
    const float width = rect.x1 - rect.x0;
    const float height = rect.y1 - rect.y0;
    return ui::UiRect{rect.x0 + x0 * width, rect.y0 + y0 * height, rect.x0 + x1 * width, rect.y0 + y1 * height};
}

/// The whole device pixels inside `rect`, and those it touches.
ui::UiRect pixels_inside(ui::UiRect rect, float scale) {
    return {std::ceil(rect.x0 * scale) / scale, std::ceil(rect.y0 * scale) / scale, std::floor(rect.x1 * scale) / scale,
            std::floor(rect.y1 * scale) / scale};
}
ui::UiRect pixels_touched(ui::UiRect rect, float scale) {
    return {std::floor(rect.x0 * scale) / scale, std::floor(rect.y0 * scale) / scale,
            std::ceil(rect.x1 * scale) / scale, std::ceil(rect.y1 * scale) / scale};
}

bool is_nested_checker(const ui::DrawPrimitive& primitive) {
    const auto* shape = std::get_if<ui::ShapePrimitive>(&primitive);
    return shape && std::holds_alternative<ui::shape::NestedChecker>(shape->shape);
}

/// The pieces of a checker outside `hidden`. The checker is shaded at each pixel's centre whatever its quad, and
/// every cut lies between pixel centres: each piece's clip is the piece, and its quad the checker's own within the
/// pixels the piece touches, so that a pixel is drawn by one piece exactly when the whole checker draws it.
void push_checker_pieces(std::vector<ui::DrawPrimitive>& out, const ui::ShapePrimitive& checker,
                         std::span<const ui::UiRect> hidden, float scale) {
    if (!checker.rect.is_finite() || !checker.clip.is_finite()) {
        out.push_back(checker);
        return;
    }
    const std::vector<ui::UiRect> pieces = unoccluded_pieces(checker.clip, hidden);
    if (pieces.size() == 1 && pieces.front() == checker.clip) {
        out.push_back(checker);
        return;
    }
    for (const ui::UiRect& piece : pieces) {
        ui::ShapePrimitive part = checker;
        part.rect = checker.rect.intersected(pixels_touched(piece, scale));
        part.clip = piece;
        if (part.rect.has_area()) out.push_back(std::move(part));
    }
}

} // namespace

std::optional<ui::Rgba> take_background(ui::DrawList& list, ui::UiVec2 viewport) {
    if (!viewport.is_finite() || !(viewport.x > 0) || !(viewport.y > 0)) return std::nullopt;
    const ui::UiRect screen{0, 0, viewport.x, viewport.y};
    std::vector<ui::UiRect> before;
    for (std::size_t index = 0; index < std::min(list.primitives.size(), background_search_depth); ++index) {
        const std::optional<ui::UiRect> region = opaque_box_region(list.primitives[index], screen);
        if (!region) return std::nullopt;
        if (!region->has_area()) continue;
        const bool apart =
            std::ranges::none_of(before, [&](ui::UiRect r) { return r.intersected(*region).has_area(); });
        if (apart && covers_the_rest(screen, *region, before)) {
            const ui::Rgba color = std::get<ui::ShapePrimitive>(list.primitives[index]).fill;
            // Boxes of its colour that only ever paint over it change no pixel either: the panels of a layout
            // often repeat the background they stand on.
            std::vector<std::size_t> dropped{index};
            std::vector<ui::UiRect> painted = before;
            for (std::size_t later = index + 1; later < list.primitives.size(); ++later) {
                const ui::DrawPrimitive& primitive = list.primitives[later];
                const ui::UiRect area = painted_region(primitive, screen);
                const auto box = opaque_box_region(primitive, screen);
                const bool repeats =
                    box && std::get<ui::ShapePrimitive>(primitive).fill == color &&
                    std::ranges::none_of(painted, [&](ui::UiRect r) { return r.intersected(area).has_area(); });
                if (repeats) {
                    dropped.push_back(later);
                } else if (area.has_area()) {
                    painted.push_back(area);
                }
            }
            erase_primitives(list, dropped);
            return color;
        }
        before.push_back(*region);
    }
    return std::nullopt;
}

std::vector<PlacedRequest> viewport_requests(std::span<const CanvasView> views, ui::UiVec2 viewport,
                                             float scale_factor) {
    std::vector<PlacedRequest> requests;
    if (!std::isfinite(scale_factor) || scale_factor <= 0 || !viewport.is_finite()) return requests;
    const ui::UiRect screen{0, 0, viewport.x, viewport.y};
    for (std::size_t index = 0; index < views.size(); ++index) {
        const CanvasView& view = views[index];
        if (!usable(view.rect) || !view.clip.is_finite()) continue;
        const ui::UiRect visible = view.rect.intersected(view.clip).intersected(screen);
        if (!usable(visible)) continue;
        const float width = view.rect.x1 - view.rect.x0;
        const float height = view.rect.y1 - view.rect.y0;
        renderer_gpu::ViewportRequest request{
            .project = &view.project,
            .project_id = view.project_id,
            .view_size_px = {physical_pixels(width, scale_factor), physical_pixels(height, scale_factor)},
            .visible = {ui::clamp_unit((visible.x0 - view.rect.x0) / width),
                        ui::clamp_unit((visible.y0 - view.rect.y0) / height),
                        ui::clamp_unit((visible.x1 - view.rect.x0) / width),
                        ui::clamp_unit((visible.y1 - view.rect.y0) / height)},
            .content_key = view.content_key,
            .time = has_time_dependent_content(view.project) ? view.time : 0,
            .evaluated = view.evaluated,
            .at_rest = view.at_rest,
        };
        requests.push_back({index, request});
    }
    return requests;
}

std::vector<ui::UiRect> unoccluded_pieces(ui::UiRect region, std::span<const ui::UiRect> occluders) {
    std::vector<ui::UiRect> pieces{region};
    for (const ui::UiRect& occluder : occluders) {
        if (!occluder.is_finite()) continue;
        std::vector<ui::UiRect> left;
        for (const ui::UiRect& piece : pieces) {
            const ui::UiRect overlap = piece.intersected(occluder);
            if (!overlap.has_area()) {
                left.push_back(piece);
                continue;
            }
            const ui::UiRect around[] = {
                {piece.x0, piece.y0, piece.x1, overlap.y0},
                {piece.x0, overlap.y1, piece.x1, piece.y1},
                {piece.x0, overlap.y0, overlap.x0, overlap.y1},
                {overlap.x1, overlap.y0, piece.x1, overlap.y1},
            };
            for (const ui::UiRect& part : around) {
                if (part.has_area()) left.push_back(part);
            }
        }
        pieces = std::move(left);
    }
    return pieces;
}

void append_viewport_tiles(ui::DrawList& list, std::span<const renderer_gpu::ReadyTile> tiles,
                           std::span<const ui::UiRect> occluders, ui::UiRect rect, ui::UiRect clip,
                           ui::UiVec2 viewport) {
    const ui::UiRect region = clip.intersected({0, 0, viewport.x, viewport.y});
    if (!usable(region)) return;
    const std::vector<ui::UiRect> pieces = unoccluded_pieces(region, occluders);
    if (pieces.empty() || tiles.empty() || !usable(rect)) return;
    for (const renderer_gpu::ReadyTile& tile : tiles) {
        const std::optional<ui::UiRect> placed = placed_tile(tile, rect);
        if (!placed) continue;
        const auto& [t0, s0, t1, s1] = tile.texture_rect;
        for (const ui::UiRect& piece : pieces) {
            list.push(ui::TexturePrimitive{
                .texture = ui::TextureId{tile.texture_id}, .rect = *placed, .clip = piece, .uv = {t0, s0, t1, s1}});
        }
    }
}

std::vector<ui::UiRect> hidden_under_tiles(std::span<const CanvasView> views, const renderer_gpu::ViewportTiles& tiles,
                                           ui::UiVec2 viewport, float scale_factor) {
    std::vector<ui::UiRect> hidden;
    if (!std::isfinite(scale_factor) || scale_factor <= 0 || !viewport.is_finite()) return hidden;
    const auto hide = [&](ui::UiRect rect, ui::UiRect region) {
        const ui::UiRect inside = pixels_inside(rect.intersected(region), scale_factor);
        if (inside.is_finite() && inside.has_area()) hidden.push_back(inside);
    };
    for (const CanvasView& view : views) {
        if (view.top_layer || !usable(view.rect) || !view.clip.is_finite()) continue;
        const auto found = tiles.tiles.find(view.project_id);
        if (found == tiles.tiles.end() || found->second.empty()) continue;
        const ui::UiRect region = view.clip.intersected({0, 0, viewport.x, viewport.y});
        if (!usable(region)) continue;
        // A view's tiles are one range of a raster, which they cover without a gap: when all are opaque, the
        // seams between them hide what lies under them too.
        std::optional<ui::UiRect> all;
        bool all_opaque = true;
        for (const renderer_gpu::ReadyTile& tile : found->second) {
            const std::optional<ui::UiRect> placed = placed_tile(tile, view.rect);
            all_opaque = all_opaque && tile.opaque && placed;
            if (!placed) continue;
            all = all ? ui::UiRect{std::min(all->x0, placed->x0), std::min(all->y0, placed->y0),
                                   std::max(all->x1, placed->x1), std::max(all->y1, placed->y1)}
                      : *placed;
        }
        if (all_opaque && all) {
            hide(*all, region);
            continue;
        }
        for (const renderer_gpu::ReadyTile& tile : found->second) {
            if (!tile.opaque) continue;
            if (const std::optional<ui::UiRect> placed = placed_tile(tile, view.rect)) hide(*placed, region);
        }
    }
    return hidden;
}

void leave_out_hidden_checkers(ui::DrawList& list, std::span<const ui::UiRect> hidden, float scale_factor) {
    if (hidden.empty() || !std::isfinite(scale_factor) || scale_factor <= 0 ||
        std::ranges::none_of(list.primitives, is_nested_checker))
        return;
    std::vector<ui::DrawPrimitive> kept;
    kept.reserve(list.primitives.size() + 4);
    std::vector<std::size_t> moved(list.primitives.size() + 1);
    for (std::size_t index = 0; index < list.primitives.size(); ++index) {
        moved[index] = kept.size();
        ui::DrawPrimitive& primitive = list.primitives[index];
        if (is_nested_checker(primitive)) {
            push_checker_pieces(kept, std::get<ui::ShapePrimitive>(primitive), hidden, scale_factor);
        } else {
            kept.push_back(std::move(primitive));
        }
    }
    moved[list.primitives.size()] = kept.size();
    replace_primitives(list, std::move(kept), moved);
}

Result<bool> render_frame(WindowState& window, EditorFrameOutput frame, bool interaction_active, ui::UiVec2 viewport,
                          float scale_factor) {
    ++window.frames_rendered;
    ui_gpu::UiRenderer& renderer = *window.ui_renderer;
    const gpu::Device& device = window.device;
    UiTextureRegistry registry(renderer, device);
    const std::vector<PlacedRequest> placed = viewport_requests(frame.canvas_views, viewport, scale_factor);
    const renderer_gpu::ViewportTiles tiles = render_tiles(window, registry, placed, interaction_active);
    // As with media that cannot be decoded, the canvas shows what it can, and the reason goes to the log once.
    for (const renderer::RenderNotice& notice : std::exchange(window.viewport_renderer->renderer.notices, {}))
        std::fputs(fmt::format("{}\n", renderer::describe(notice)).c_str(), stderr);
    leave_out_hidden_checkers(frame.canvas_under, hidden_under_tiles(frame.canvas_views, tiles, viewport, scale_factor),
                              scale_factor);

    bool backdrop_redrawn = false;
    if (!frame.blur_regions.empty()) {
        ui::DrawList backdrop = frame.canvas_under;
        append_views(backdrop, frame, tiles, false, viewport);
        ui::append_draw_list(backdrop, frame.canvas_over);
        auto captured =
            capture_backdrop(window.backdrop_blur, renderer, device, window.surface_size, backdrop, frame.blur_regions,
                             viewport, scale_factor, window.viewport_renderer->tile_writes);
        if (!captured) return fail(captured.error().message());
        backdrop_redrawn = *captured;
    }

    ui::DrawList list;
    ui::append_draw_list(list, std::move(frame.canvas_under));
    append_views(list, frame, tiles, false, viewport);
    ui::append_draw_list(list, std::move(frame.canvas_over));
    append_backdrop_primitives(list, frame.blur_regions, viewport);
    ui::append_draw_list(list, std::move(frame.ui));
    append_views(list, frame, tiles, true, viewport);
    const ui_gpu::Vec4 background =
        ui_gpu::linear_color(take_background(list, viewport).value_or(ui::Rgba{0, 0, 0, 1}));
    const gpu::ClearColor clear{background[0], background[1], background[2], 1};
    // A frame like the last one is neither built into instances nor uploaded again: a window at rest, or one whose
    // only change is in a tile, draws the same list frame after frame.
    std::optional<PreparedWindowFrame>& prepared = window.prepared;
    const bool same_list = prepared && prepared->holds(renderer, list, viewport, scale_factor, clear);
    if (!same_list) {
        prepared.reset();
        if (auto made = renderer.prepare_frame(device, list, viewport.x, viewport.y, scale_factor); !made)
            return fail(made.error().message());
    }

    // The blurred backdrop and the tiles are textures whose content may change under the same instances. A tile
    // tells which of its parts were written, so that the window draws again only where they show.
    if (backdrop_redrawn) ++window.backdrop_content;
    if (tiles.redrawn) ++window.tile_content;
    std::unordered_map<std::uint64_t, std::shared_ptr<const renderer_gpu::TexelVersions>> tile_writes;
    for (const auto& [project, shown] : tiles.tiles)
        for (const renderer_gpu::ReadyTile& tile : shown) tile_writes.emplace(tile.texture_id, tile.written);
    const auto texture_content = [&](ui::TextureId id) -> TextureState {
        if (id == backdrop_texture_id) return {window.backdrop_content};
        const auto found = tile_writes.find(id.value);
        if (found != tile_writes.end() && found->second) return {0, found->second};
        return {window.tile_content};
    };
    const std::uint64_t tiles_written = window.viewport_renderer->tile_writes;
    if (!same_list || prepared->tile_writes != tiles_written || prepared->backdrop_content != window.backdrop_content ||
        prepared->update.size != window.surface_size) {
        PictureUpdate fresh = plan_picture_update(renderer, texture_content, window.surface_size, scale_factor, clear);
        if (same_list) {
            prepared->update = std::move(fresh);
        } else {
            prepared = PreparedWindowFrame{.list = std::move(list),
                                           .viewport = viewport,
                                           .scale_factor = scale_factor,
                                           .clear = clear,
                                           .preparation = renderer.preparation(),
                                           .update = std::move(fresh)};
        }
        prepared->tile_writes = tiles_written;
        prepared->backdrop_content = window.backdrop_content;
    }
    const PictureUpdate& planned = prepared->update;
    if (!window.must_present && parts_to_draw(window.pictures.shown(), planned).empty()) return tiles.pending;

    auto image = window.surface.acquire();
    if (!image) {
        switch (image.error()) {
        case gpu::SurfaceError::Timeout: return true;
        case gpu::SurfaceError::Occluded: return false;
        case gpu::SurfaceError::Outdated:
            window.surface.resize(window.surface_size);
            window.window->request_redraw();
            return tiles.pending;
        case gpu::SurfaceError::Lost: return fail("failed to acquire the Vulkan surface");
        }
    }
    const gpu::Extent image_size = image->view.texture().size();
    std::optional<PictureUpdate> resized;
    if (image_size != planned.size)
        resized = plan_picture_update(renderer, texture_content, image_size, scale_factor, clear);
    const PictureUpdate& update = resized ? *resized : planned;

    std::vector<std::optional<ShownPicture>>& images = window.pictures.images;
    if (images.size() <= image->slot) images.resize(image->slot + 1);
    std::optional<ShownPicture>& held = images[image->slot];
    if (!image->kept) held.reset();
    const std::vector<gpu::PixelRect> parts = parts_to_draw(held ? &*held : nullptr, update);
    // After a failed submission nothing is known of the image, and the next frame it gets is drawn whole.
    held.reset();
    window.pictures.last.reset();
    gpu::CommandEncoder encoder = device.create_encoder("lumenfold_frame_encoder");
    ShownPicture drawn = record_picture(encoder, renderer, update, parts, image->view);
    CORVANE_TRY(device.submit(std::move(encoder)));
    window.surface.present();
    held = std::move(drawn);
    window.pictures.last = image->slot;
    window.must_present = false;
    ++window.frames_presented;
    return tiles.pending;
}

} // namespace corvane::shell
