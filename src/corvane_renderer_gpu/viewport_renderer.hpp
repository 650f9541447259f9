#pragma once

#include "corvane_document/project/project.hpp"
#include "corvane_renderer/prepare_frame.hpp"
#include "corvane_renderer_gpu/texel_versions.hpp"
#include "corvane_renderer_gpu/tile_levels.hpp"

#include <memory>

#include <unordered_map>
#include <vector>

namespace corvane::three_d_gpu {
class ThreeDWorker;
}

namespace corvane::renderer_gpu {

/// Names a texture registered with the compositor; never 0.
using TextureId = std::uint64_t;

/// Where tile textures are handed to the compositor (the UI renderer's registered textures).
class TextureRegistry {
public:
    virtual ~TextureRegistry() = default;
    /// Replaces what `id` named before.
    virtual void register_texture(TextureId id, const gpu::TextureView& view) = 0;
    /// Nothing happens for an unknown id.
    virtual void unregister_texture(TextureId id) = 0;
};

/// One project as the canvas shows it.
struct ViewportRequest {
    const document::Project* project = nullptr;
    document::ProjectID project_id;
    /// The whole project on screen, in device pixels; 0 counts as 1.
    PixelSize view_size_px;
    UnitRect visible{0, 0, 1, 1};
    /// Tiles and frames made for another value are never shown or reused.
    std::uint64_t content_key = 0;
    double time = 0;
    /// `project` is already as it looks at `time`.
    bool evaluated = false;
    /// Unless evaluated, `project` is drawn as its layers hold it, with no clip applied; `time` is then only that of
    /// its media. Its tiles and frames need a `content_key` of their own.
    bool at_rest = false;
};

/// A tile to draw: premultiplied RGBA in an sRGB texture.
struct ReadyTile {
    /// Where the tile's core lies within the project.
    UnitRect raster_rect;
    /// The part of the texture to draw, leaving out its margins.
    UnitRect texture_rect;
    TextureId texture_id = 0;
    /// Every texel of the texture is opaque, so that nothing drawn under the tile shows through it.
    bool opaque = false;
    /// When each part of the texture was written, in its texels, margins included.
    std::shared_ptr<const TexelVersions> written;
};

/// A tile's 3D part that the worker could not draw; the tile shows its 2D part for these keys.
struct ThreeDFailure {
    document::ProjectID project_id;
    std::uint64_t content_key = 0;
    renderer::RenderError error;
};

struct ViewportTiles {
    /// An entry for every project of the requests, empty when nothing is to be drawn.
    std::unordered_map<document::ProjectID, std::vector<ReadyTile>> tiles;
    /// Some project shows stand-in tiles: update again soon for the final picture.
    bool pending = false;
    /// Some tile was drawn anew, into a texture that the last picture may have shown already: the same draw list
    /// then looks different.
    bool redrawn = false;
    /// What the worker failed to draw since the last call, once for each project and content.
    std::vector<ThreeDFailure> three_d_failures;
};

/// A tile whose 3D part is being drawn on the worker for these keys.
struct TileInFlight {
    std::uint64_t ticket = 0;
    std::uint64_t content_key = 0;
    std::uint64_t time_key = 0;
};

struct ProjectTile {
    std::optional<std::uint64_t> rendered_content_key;
    std::optional<std::uint64_t> rendered_time_key;
    gpu::Texture texture;
    RenderRegion render_region;
    TextureId texture_id = 0;
    std::uint64_t last_used_frame = 0;
    /// The `serial` of the prepared frame whose 2D picture the texture holds in full; 0 when it holds anything else.
    std::uint64_t rendered_serial = 0;
    /// Meanwhile the texture shows what it showed before, or the 2D part alone when it showed nothing yet.
    std::optional<TileInFlight> in_flight;
    /// Every texel of the texture is known to be opaque.
    bool opaque = false;
    /// When each part of the texture was written; shared with the `ReadyTile`s that show it, and copied before a
    /// write while they hold it.
    std::shared_ptr<TexelVersions> written;
};

struct CachedPreparedFrame {
    renderer::PreparedFrame frame;
    PixelSize raster_size;
    std::uint64_t content_key = 0;
    std::uint64_t time_key = 0;
    std::int16_t level = 0;
};

/// Draws the canvas's projects from cached tiles. Lives as long as the window's GPU; main thread only.
struct ViewportRenderer {
    renderer::FrameRenderer renderer;
    gpu::Device device;
    std::unordered_map<TileKey, ProjectTile> tiles;
    std::unordered_map<document::ProjectID, CachedPreparedFrame> prepared_frames;
    std::uint64_t frame_counter = 0;
    TextureId next_texture_id = 1;
    std::uint32_t tile_size = 1;
    /// Draws the 3D parts of tiles, when there is one; without it they are drawn here, before the tile shows.
    std::shared_ptr<three_d_gpu::ThreeDWorker> three_d_worker;
    std::uint64_t next_ticket = 1;
    /// Counts what was written into tile textures, so that an update tells whether any picture changed, and
    /// each tile's `written` where.
    std::uint64_t tile_writes = 0;
};

struct ViewportOptions {
    /// The device of a worker that draws the tiles' 3D parts, so that no frame waits for them: a software device
    /// compiles the 3D pipelines for seconds and draws a 3D tile for a tenth of one. None draws them in place.
    std::optional<gpu::DeviceOptions> three_d_worker;
};

/// Tiles of at most 1024 pixels a side, so that one with its margins fits the device's textures.
std::uint32_t tile_size_for(std::uint32_t max_texture_size);
Result<ViewportRenderer, renderer::RenderError> create_viewport_renderer(const gpu::Device& device,
                                                                         const ViewportOptions& options = {});

/// Equal bit patterns; every non-finite time is +0.
std::uint64_t time_key(double time);
/// The tile holds the plan's region rendered for this content and time, or waits for its 3D part, which it then
/// shows before it is rendered again.
bool is_tile_ready(const ViewportRenderer& viewport, const TilePlan& plan, std::uint64_t content_key, double time);
/// Hands out ids from 1 upward, never 0.
TextureId allocate_texture_id(ViewportRenderer& viewport);

/// Makes sure each planned tile has a registered texture, then renders those planned from one prepared frame.
Result<void, renderer::RenderError> render_project_tiles(ViewportRenderer& viewport, TextureRegistry& registry,
                                                         const ViewportRequest& request,
                                                         const std::vector<TilePlan>& plans);
/// The plans' tiles, which must be cached, marked as used in `frame`.
std::vector<ReadyTile> collect_ready_tiles(ViewportRenderer& viewport, const std::vector<TilePlan>& plans,
                                           std::uint64_t frame);
/// Drops frames of projects not drawn, tiles unused for 60 frames, and the oldest tiles beyond 256 MiB.
void trim_viewport_caches(ViewportRenderer& viewport, TextureRegistry& registry,
                          const std::vector<document::ProjectID>& drawn_projects);
/// Drops the tiles, frames and pictures of every project but `kept`, as once another document took the place of the
/// one that held them: no frame draws them again, and only frames that draw tiles count them stale.
void forget_other_projects(ViewportRenderer& viewport, TextureRegistry& registry,
                           const std::vector<document::ProjectID>& kept);

/// Once per redraw. Tiles whose 3D part the worker drew meanwhile take it first; while any is still drawn there,
/// the result is pending. `interaction_active` while the user scrolls or zooms: then what is ready is shown and
/// rendering waits. A view that needs more than 16 tiles even at the coarsest level shows nothing.
Result<ViewportTiles, renderer::RenderError> render_viewport_tiles(ViewportRenderer& viewport,
                                                                   TextureRegistry& registry,
                                                                   const std::vector<ViewportRequest>& requests,
                                                                   bool interaction_active);

} // namespace corvane::renderer_gpu
