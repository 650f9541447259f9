#include "corvane_renderer_gpu/viewport_renderer.hpp"

#include "corvane_base/invariant.hpp"
#include "corvane_document/evaluation/evaluate.hpp"
#include "corvane_renderer/render_frame.hpp"
#include "corvane_three_d_gpu/three_d_stage.hpp"
#include "corvane_three_d_gpu/three_d_worker.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <unordered_set>

namespace corvane::renderer_gpu {
namespace {

using renderer::RenderError;

constexpr std::uint32_t max_tile_size = 1024;
constexpr std::uint64_t stale_after_frames = 60;
constexpr std::uint64_t tile_memory_budget = std::uint64_t{256} << 20;

std::uint64_t tile_bytes(const RenderRegion& region) {
    const std::uint64_t pixels = std::uint64_t{region.size.width} * region.size.height;
    return pixels >= (std::uint64_t{1} << 62) ? std::numeric_limits<std::uint64_t>::max() : pixels * 4;
}

vector::PixelRect area_of(const RenderRegion& region) {
    return {region.origin.x, region.origin.y, std::int64_t{region.origin.x} + region.size.width,
            std::int64_t{region.origin.y} + region.size.height};
}

/// The area within a raster of `full_size`, which holds it.
RenderRegion region_of(const vector::PixelRect& area, PixelSize full_size) {
    return {full_size,
            {static_cast<std::uint32_t>(area.x0), static_cast<std::uint32_t>(area.y0)},
            {static_cast<std::uint32_t>(area.width()), static_cast<std::uint32_t>(area.height())}};
}

/// Counts a write into the tile's texture: of `part`, in pixels of the raster, or of all of it.
void note_write(ViewportRenderer& viewport, ProjectTile& tile, const std::optional<vector::PixelRect>& part = {}) {
    const std::uint64_t count = ++viewport.tile_writes;
    const RenderRegion& region = tile.render_region;
    if (!tile.written) {
        tile.written = std::make_shared<TexelVersions>(region.size.width, region.size.height, count);
        return;
    }
    // A picture of the window may be planned from the versions still.
    if (tile.written.use_count() > 1) tile.written = std::make_shared<TexelVersions>(*tile.written);
    if (part) {
        tile.written->mark(part->x0 - region.origin.x, part->y0 - region.origin.y, part->x1 - region.origin.x,
                           part->y1 - region.origin.y, count);
    } else {
        tile.written->mark(0, 0, region.size.width, region.size.height, count);
    }
}

/// A tile drawn again in parts only while they are less than this share of it: each part walks the whole scene.
constexpr double max_redrawn_share = 0.5;

/// What of a tile's region to draw from the frame: only where the frame differs from the one the tile shows, when
/// that is the frame prepared before it; else all of it. Nothing when the two look the same there.
std::vector<vector::PixelRect> parts_to_draw(const ProjectTile& tile, const TilePlan& plan,
                                             const renderer::PreparedFrame& frame) {
    const vector::PixelRect whole = area_of(plan.render_region);
    if (!frame.damage || tile.rendered_serial == 0 || tile.rendered_serial != frame.damage->since ||
        frame.has_three_d())
        return {whole};
    std::vector<vector::PixelRect> parts;
    std::size_t pixels = 0;
    for (const vector::PixelRect& area : frame.damage->areas) {
        const vector::PixelRect part = area.intersected(whole);
        if (part.is_empty()) continue;
        parts.push_back(part);
        pixels += part.pixel_count();
    }
    if (static_cast<double>(pixels) >= max_redrawn_share * static_cast<double>(whole.pixel_count())) return {whole};
    return parts;
}

/// Every pixel's alpha is 255 (the fourth byte of each).
bool all_opaque(std::span<const std::uint8_t> pixels) {
    constexpr std::uint64_t alphas = 0xff000000'ff000000;
    // In blocks of words, so that the loop within one is vectorised and a transparent picture found out early.
    constexpr std::size_t block_words = 2048;
    const std::size_t words = pixels.size() / sizeof(std::uint64_t);
    for (std::size_t start = 0; start < words; start += block_words) {
        const std::size_t end = std::min(start + block_words, words);
        std::uint64_t all = alphas;
        for (std::size_t index = start; index < end; ++index) {
            std::uint64_t word = 0;
            std::memcpy(&word, pixels.data() + index * sizeof word, sizeof word);
            all &= word;
        }
        if ((all & alphas) != alphas) return false;
    }
    for (std::size_t index = words * sizeof(std::uint64_t) + 3; index < pixels.size(); index += vector::pixel_bytes)
        if (pixels[index] != 0xff) return false;
    return true;
}

/// Draws one part of a tile's region into its texture, leaving the rest as it was. True when the part is opaque.
Result<bool, RenderError> draw_part(ViewportRenderer& viewport, const renderer::PreparedFrame& frame, ProjectTile& tile,
                                    const vector::PixelRect& part) {
    const RenderRegion& region = tile.render_region;
    vector::Pixmap pixels(part);
    CORVANE_TRY(
        renderer::render_prepared_frame(viewport.renderer, frame, pixels.view(), region_of(part, region.full_size)));
    note_write(viewport, tile, part);
    viewport.device.write_texture(
        tile.texture, std::as_bytes(pixels.bytes()),
        {.x = static_cast<std::uint32_t>(part.x0 - region.origin.x),
         .y = static_cast<std::uint32_t>(part.y0 - region.origin.y),
         .size = gpu::Extent{static_cast<std::uint32_t>(part.width()), static_cast<std::uint32_t>(part.height())}});
    return all_opaque(pixels.bytes());
}

/// Renders the tile's 2D part here and hands its 3D part to the worker. A tile that showed nothing yet shows the 2D
/// part meanwhile; any other keeps its last picture, so that a playing tile does not flicker.
Result<void, RenderError> send_to_worker(ViewportRenderer& viewport, const renderer::PreparedFrame& frame,
                                         ProjectTile& tile, const TilePlan& plan, TileInFlight keys) {
    vector::Pixmap pixels(area_of(plan.render_region));
    CORVANE_TRY(renderer::render_prepared_frame(viewport.renderer, frame, pixels.view(), plan.render_region));
    if (!tile.rendered_content_key) {
        viewport.device.write_texture(tile.texture, std::as_bytes(pixels.bytes()));
        note_write(viewport, tile);
        tile.opaque = all_opaque(pixels.bytes());
    }
    tile.in_flight = keys;
    viewport.three_d_worker->submit({keys.ticket, frame.three_d, std::move(pixels), plan.render_region});
    return {};
}

/// Shows the 3D parts that the worker finished. A tile whose 3D part failed keeps its 2D part for these keys, so that
/// it is not tried again until they change.
void take_worker_results(ViewportRenderer& viewport, ViewportTiles& result) {
    if (!viewport.three_d_worker) return;
    while (auto finished = viewport.three_d_worker->take_finished()) {
        const auto tile = std::ranges::find_if(viewport.tiles, [&](const auto& entry) {
            return entry.second.in_flight && entry.second.in_flight->ticket == finished->ticket;
        });
        // The tile was dropped or replaced meanwhile.
        if (tile == viewport.tiles.end()) continue;
        ProjectTile& shown = tile->second;
        const TileInFlight keys = *shown.in_flight;
        shown.rendered_content_key = keys.content_key;
        shown.rendered_time_key = keys.time_key;
        shown.in_flight.reset();
        if (finished->pixels) {
            viewport.device.write_texture(shown.texture, std::as_bytes(std::span(*finished->pixels)));
            note_write(viewport, shown);
            shown.opaque = all_opaque(*finished->pixels);
            result.redrawn = true;
            continue;
        }
        const document::ProjectID project = tile->first.project_id;
        const bool known = std::ranges::any_of(result.three_d_failures, [&](const ThreeDFailure& failure) {
            return failure.project_id == project && failure.content_key == keys.content_key;
        });
        if (!known) result.three_d_failures.push_back({project, keys.content_key, std::move(finished->pixels.error())});
    }
}

/// Whether a project drawn now waits for a 3D part.
bool any_in_flight(const ViewportRenderer& viewport, const ViewportTiles& result) {
    return std::ranges::any_of(viewport.tiles, [&](const auto& entry) {
        return entry.second.in_flight && result.tiles.contains(entry.first.project_id);
    });
}

void ensure_texture(ViewportRenderer& viewport, TextureRegistry& registry, const TilePlan& plan) {
    const auto cached = viewport.tiles.find(plan.key);
    if (cached != viewport.tiles.end() && cached->second.render_region == plan.render_region) return;
    TextureId id = 0;
    if (cached != viewport.tiles.end()) {
        id = cached->second.texture_id;
        viewport.tiles.erase(cached);
    } else {
        id = allocate_texture_id(viewport);
    }
    registry.unregister_texture(id);
    const RenderRegion& region = plan.render_region;
    gpu::Texture texture = viewport.device.create_texture(
        {.label = "corvane.project_texture.tile", .size = {region.size.width, region.size.height}});
    registry.register_texture(id, texture.view({.label = "corvane.project_texture.tile.srgb_view",
                                                .format = gpu::TextureFormat::Rgba8UnormSrgb}));
    ProjectTile tile{{}, {}, std::move(texture), region, id, viewport.frame_counter};
    tile.written = std::make_shared<TexelVersions>(region.size.width, region.size.height, viewport.tile_writes);
    viewport.tiles.emplace(plan.key, std::move(tile));
}

bool all_ready(const ViewportRenderer& viewport, const std::vector<TilePlan>& plans, const ViewportRequest& request) {
    return std::ranges::all_of(
        plans, [&](const TilePlan& plan) { return is_tile_ready(viewport, plan, request.content_key, request.time); });
}

std::vector<TilePlan> not_ready(const ViewportRenderer& viewport, const std::vector<TilePlan>& plans,
                                const ViewportRequest& request) {
    std::vector<TilePlan> missing;
    for (const TilePlan& plan : plans) {
        if (!is_tile_ready(viewport, plan, request.content_key, request.time)) missing.push_back(plan);
    }
    return missing;
}

/// Nearest the middle of what is visible first.
void order_by_priority(std::vector<TilePlan>& plans, const UnitRect& visible) {
    float focus_x = 0.5f, focus_y = 0.5f;
    if (std::ranges::all_of(visible, [](float value) { return std::isfinite(value); })) {
        const float x0 = std::clamp(visible[0], 0.0f, 1.0f), y0 = std::clamp(visible[1], 0.0f, 1.0f);
        const float x1 = std::clamp(visible[2], 0.0f, 1.0f), y1 = std::clamp(visible[3], 0.0f, 1.0f);
        if (x1 > x0 && y1 > y0) {
            focus_x = (x0 + x1) * 0.5f;
            focus_y = (y0 + y1) * 0.5f;
        }
    }
    const auto key = [&](const TilePlan& plan) {
        const float dx = (plan.raster_rect[0] + plan.raster_rect[2]) * 0.5f - focus_x;
        const float dy = (plan.raster_rect[1] + plan.raster_rect[3]) * 0.5f - focus_y;
        return dx * dx + dy * dy;
    };
    std::ranges::stable_sort(plans, [&](const TilePlan& a, const TilePlan& b) {
        const auto order = std::strong_order(key(a), key(b));
        if (order != 0) return order < 0;
        return std::pair(a.key.row, a.key.column) < std::pair(b.key.row, b.key.column);
    });
}

} // namespace

std::uint32_t tile_size_for(std::uint32_t max_texture_size) {
    const std::uint32_t without_margins = max_texture_size > 2 ? max_texture_size - 2 : 0;
    return std::min(std::max(without_margins, 1u), max_tile_size);
}

Result<ViewportRenderer, RenderError> create_viewport_renderer(const gpu::Device& device,
                                                               const ViewportOptions& options) {
    auto frames = CORVANE_TRY(renderer::create_renderer(device, renderer::RenderPurpose::Viewport));
    frames.three_d = three_d_gpu::make_three_d_stage();
    ViewportRenderer viewport{std::move(frames), device};
    viewport.tile_size = tile_size_for(device.max_texture_size());
    if (options.three_d_worker) {
        viewport.three_d_worker = std::make_shared<three_d_gpu::ThreeDWorker>(*options.three_d_worker);
    }
    return viewport;
}

std::uint64_t time_key(double time) { return std::isfinite(time) ? std::bit_cast<std::uint64_t>(time) : 0; }

bool is_tile_ready(const ViewportRenderer& viewport, const TilePlan& plan, std::uint64_t content_key, double time) {
    const auto tile = viewport.tiles.find(plan.key);
    if (tile == viewport.tiles.end() || tile->second.render_region != plan.render_region) return false;
    return tile->second.in_flight ||
           (tile->second.rendered_content_key == content_key && tile->second.rendered_time_key == time_key(time));
}

TextureId allocate_texture_id(ViewportRenderer& viewport) {
    const TextureId id = viewport.next_texture_id;
    viewport.next_texture_id = id == std::numeric_limits<TextureId>::max() ? 1 : id + 1;
    return id;
}

namespace {

/// What a request shows that is not evaluated at its time: the project as given, or as its layers hold it.
std::shared_ptr<const document::Project> unevaluated_shown(const ViewportRequest& request) {
    if (request.evaluated) return std::make_shared<const document::Project>(*request.project);
    return std::make_shared<const document::Project>(document::project_at_rest(*request.project));
}

} // namespace

Result<void, RenderError> render_project_tiles(ViewportRenderer& viewport, TextureRegistry& registry,
                                               const ViewportRequest& request, const std::vector<TilePlan>& plans) {
    if (plans.empty()) return {};
    for (const TilePlan& plan : plans) ensure_texture(viewport, registry, plan);

    const TilePlan& first = plans.front();
    const PixelSize raster = first.core_region.full_size;
    const std::uint64_t time = time_key(request.time);
    const auto cached = viewport.prepared_frames.find(request.project_id);
    const bool reusable = cached != viewport.prepared_frames.end() && cached->second.level == first.key.level &&
                          cached->second.content_key == request.content_key && cached->second.time_key == time &&
                          cached->second.raster_size == raster;
    if (!reusable) {
        auto frame = CORVANE_TRY(
            request.evaluated || request.at_rest
                ? renderer::prepare_evaluated_frame(viewport.renderer, unevaluated_shown(request), raster.width,
                                                    raster.height, request.time, request.project_id)
                : renderer::prepare_project_frame(viewport.renderer, *request.project, raster.width, raster.height,
                                                  request.time, request.project_id));
        viewport.prepared_frames.insert_or_assign(
            request.project_id,
            CachedPreparedFrame{std::move(frame), raster, request.content_key, time, first.key.level});
    }
    const auto prepared = viewport.prepared_frames.find(request.project_id);
    invariant(prepared != viewport.prepared_frames.end(), "render tiles require a prepared renderer frame");
    const renderer::PreparedFrame& frame = prepared->second.frame;
    std::vector<std::vector<vector::PixelRect>> parts;
    vector::PixelRect drawn;
    for (const TilePlan& plan : plans) {
        const auto tile = viewport.tiles.find(plan.key);
        invariant(tile != viewport.tiles.end(), "render tile was ensured above");
        parts.push_back(parts_to_draw(tile->second, plan, frame));
        for (const vector::PixelRect& part : parts.back()) drawn = drawn.united(part);
    }
    // Every blur is computed once, for all that this call draws.
    if (!drawn.is_empty()) renderer::prepare_blurs(viewport.renderer, frame, region_of(drawn, frame.size()));
    const bool on_worker = viewport.three_d_worker && frame.has_three_d();
    for (std::size_t index = 0; index < plans.size(); ++index) {
        const TilePlan& plan = plans[index];
        ProjectTile& tile = viewport.tiles.find(plan.key)->second;
        tile.last_used_frame = viewport.frame_counter;
        tile.rendered_serial = 0;
        if (on_worker) {
            CORVANE_TRY(
                send_to_worker(viewport, frame, tile, plan, {viewport.next_ticket++, request.content_key, time}));
            continue;
        }
        if (frame.has_three_d()) {
            // The 3D part is drawn over the 2D one on the device, out of sight of the processor.
            CORVANE_TRY(renderer::render_prepared_frame(viewport.renderer, frame, tile.texture, plan.render_region));
            note_write(viewport, tile);
            tile.opaque = false;
        } else {
            // Drawn in parts, the tile is opaque when it was and each part is.
            const bool whole = parts[index].size() == 1 && parts[index].front() == area_of(plan.render_region);
            bool opaque = whole || tile.opaque;
            for (const vector::PixelRect& part : parts[index])
                opaque = CORVANE_TRY(draw_part(viewport, frame, tile, part)) && opaque;
            tile.opaque = opaque;
        }
        tile.rendered_content_key = request.content_key;
        tile.rendered_time_key = time;
        if (!frame.has_three_d()) tile.rendered_serial = frame.serial;
    }
    return {};
}

std::vector<ReadyTile> collect_ready_tiles(ViewportRenderer& viewport, const std::vector<TilePlan>& plans,
                                           std::uint64_t frame) {
    std::vector<ReadyTile> ready;
    ready.reserve(plans.size());
    for (const TilePlan& plan : plans) {
        const auto tile = viewport.tiles.find(plan.key);
        invariant(tile != viewport.tiles.end(), "only ready tiles may be sent to the compositor");
        tile->second.last_used_frame = frame;
        ready.push_back(
            {plan.raster_rect, plan.texture_rect, tile->second.texture_id, tile->second.opaque, tile->second.written});
    }
    return ready;
}

void trim_viewport_caches(ViewportRenderer& viewport, TextureRegistry& registry,
                          const std::vector<document::ProjectID>& drawn_projects) {
    const std::unordered_set<document::ProjectID> drawn(drawn_projects.begin(), drawn_projects.end());
    std::erase_if(viewport.prepared_frames, [&](const auto& entry) { return !drawn.contains(entry.first); });
    std::erase_if(viewport.renderer.images, [&](const auto& entry) { return !drawn.contains(entry.first); });
    std::erase_if(viewport.renderer.encodings, [&](const auto& entry) { return !drawn.contains(entry.first); });

    const std::uint64_t now = viewport.frame_counter;
    std::vector<TileKey> evicted;
    std::vector<std::pair<std::uint64_t, TileKey>> candidates;
    std::uint64_t total = 0;
    for (const auto& [key, tile] : viewport.tiles) {
        if (now - tile.last_used_frame > stale_after_frames) {
            evicted.push_back(key);
            continue;
        }
        const std::uint64_t bytes = tile_bytes(tile.render_region);
        total = bytes > std::numeric_limits<std::uint64_t>::max() - total ? std::numeric_limits<std::uint64_t>::max()
                                                                          : total + bytes;
        if (tile.last_used_frame != now) candidates.push_back({tile.last_used_frame, key});
    }
    if (total > tile_memory_budget) {
        std::ranges::sort(candidates, {}, &std::pair<std::uint64_t, TileKey>::first);
        for (const auto& [_, key] : candidates) {
            if (total <= tile_memory_budget) break;
            evicted.push_back(key);
            total -= std::min(total, tile_bytes(viewport.tiles.at(key).render_region));
        }
    }
    for (const TileKey& key : evicted) {
        const auto tile = viewport.tiles.find(key);
        if (tile == viewport.tiles.end()) continue;
        registry.unregister_texture(tile->second.texture_id);
        viewport.tiles.erase(tile);
    }
}

void forget_other_projects(ViewportRenderer& viewport, TextureRegistry& registry,
                           const std::vector<document::ProjectID>& kept) {
    const std::unordered_set<document::ProjectID> keep(kept.begin(), kept.end());
    const auto gone = [&](const auto& entry) { return !keep.contains(entry.first); };
    std::erase_if(viewport.prepared_frames, gone);
    std::erase_if(viewport.renderer.images, gone);
    std::erase_if(viewport.renderer.encodings, gone);
    std::erase_if(viewport.tiles, [&](const auto& entry) {
        if (keep.contains(entry.first.project_id)) return false;
        registry.unregister_texture(entry.second.texture_id);
        return true;
    });
}

Result<ViewportTiles, RenderError> render_viewport_tiles(ViewportRenderer& viewport, TextureRegistry& registry,
                                                         const std::vector<ViewportRequest>& requests,
                                                         bool interaction_active) {
    const std::uint64_t frame = ++viewport.frame_counter;
    const std::uint64_t writes_before = viewport.tile_writes;
    ViewportTiles result;
    take_worker_results(viewport, result);
    result.tiles.reserve(requests.size());
    const std::uint32_t tile_size = viewport.tile_size;
    for (const ViewportRequest& request : requests) {
        const document::Frame& extent = request.project->frame;
        const double width = project_extent(extent.min.x, extent.max.x);
        const double height = project_extent(extent.min.y, extent.max.y);
        auto& shown = result.tiles[request.project_id];
        const auto show_nothing = [&] {
            viewport.prepared_frames.erase(request.project_id);
            shown.clear();
        };
        if (!is_usable(request.visible)) {
            show_nothing();
            continue;
        }
        const std::int16_t level = wanted_level(request.view_size_px, request.visible, tile_size, width, height);
        const PixelSize raster = raster_size_at(width, height, level);
        const TileRange range = visible_tile_range(request.visible, raster, tile_size);
        // Only a frame too large for sixteen tiles even at the coarsest level gets here; it shows nothing rather
        // than tiles without end.
        if (range.tile_count() > max_view_tiles) {
            show_nothing();
            continue;
        }
        const std::vector<TilePlan> wanted = plan_tiles(request.project_id, level, raster, range, tile_size);
        if (wanted.empty()) {
            show_nothing();
            continue;
        }
        const auto show_wanted = [&] {
            viewport.prepared_frames.erase(request.project_id);
            shown = collect_ready_tiles(viewport, wanted, frame);
        };
        if (all_ready(viewport, wanted, request)) {
            show_wanted();
            continue;
        }
        std::optional<std::vector<TilePlan>> interim;
        for (int distance = 1; distance <= 128 && !interim; ++distance) {
            for (const int candidate : {level + distance, level - distance}) {
                if (candidate < min_level || candidate > max_level) continue;
                auto plans = visible_tiles(request.project_id, request.visible, tile_size,
                                           static_cast<std::int16_t>(candidate), width, height);
                if (plans && all_ready(viewport, *plans, request)) {
                    interim = std::move(plans);
                    break;
                }
            }
        }
        const std::int16_t overview = overview_level(level, width, height, tile_size);
        auto overview_tiles = visible_tiles(request.project_id, {0, 0, 1, 1}, tile_size, overview, width, height)
                                  .value_or(std::vector<TilePlan>{});
        if (!interim && all_ready(viewport, overview_tiles, request)) interim = overview_tiles;
        if (!interim) {
            CORVANE_TRY(
                render_project_tiles(viewport, registry, request, not_ready(viewport, overview_tiles, request)));
            if (all_ready(viewport, wanted, request)) {
                show_wanted();
            } else {
                shown = collect_ready_tiles(viewport, overview_tiles, frame);
                result.pending = true;
            }
            continue;
        }
        if (interaction_active) {
            shown = collect_ready_tiles(viewport, *interim, frame);
            result.pending = true;
            continue;
        }
        std::vector<TilePlan> missing = not_ready(viewport, wanted, request);
        order_by_priority(missing, request.visible);
        CORVANE_TRY(render_project_tiles(viewport, registry, request, missing));
        if (all_ready(viewport, wanted, request)) {
            show_wanted();
        } else {
            shown = collect_ready_tiles(viewport, *interim, frame);
            result.pending = true;
        }
    }
    std::vector<document::ProjectID> drawn;
    for (const auto& [id, _] : result.tiles) drawn.push_back(id);
    trim_viewport_caches(viewport, registry, drawn);
    result.pending = result.pending || any_in_flight(viewport, result);
    // A tile brought up to date where nothing changed keeps its picture.
    result.redrawn = result.redrawn || viewport.tile_writes != writes_before;
    return result;
}

} // namespace corvane::renderer_gpu
