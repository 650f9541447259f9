#pragma once

#include "corvane_document/types/entity.hpp"
#include "corvane_gpu/device.hpp"
#include "corvane_renderer/encoding/glyph_runs.hpp"
#include "corvane_renderer/media_frames.hpp"
#include "corvane_renderer/prepared_frame.hpp"
#include "corvane_renderer/render_notice.hpp"
#include "corvane_text_layout/text_layout_context.hpp"

#include <memory>
#include <optional>
#include <unordered_map>

namespace corvane::renderer {

class GpuBlur;
struct FrameEncoding;
struct PendingReleases;

/// Also the quality of image sampling: medium in the editor, high in exports.
enum class RenderPurpose : std::uint8_t { Viewport = 1, Export = 2 };

/// An image entity's decoded pixels, kept while the bytes and the format stay the same.
struct CachedImage {
    SharedBytes bytes;
    document::ImageFormat format = document::ImageFormat::Png;
    /// None when the bytes could not be decoded; they are not tried again.
    std::optional<vector::Image> image;
};

/// Decoded images by entity, one map per project so that projects shown together keep each other's images.
using ImageCache = std::unordered_map<document::ProjectID, std::unordered_map<document::EntityID, CachedImage>>;

/// Prepares and renders project frames, keeping what frames share: decoded images, fonts and the blur pipeline.
/// For one thread at a time; renderers share nothing.
struct FrameRenderer {
    RenderPurpose purpose = RenderPurpose::Export;
    /// Blurs run on it when it is a real GPU, and 3D parts draw on it. None: everything runs on the processor.
    std::optional<gpu::Device> device;
    text_layout::TextLayoutContext text;
    GlyphRunCache glyph_runs;
    ImageCache images;
    /// What each project's last frames were encoded into, by cache scope, so that the next one encodes only what
    /// changed: the last one for each of a few raster sizes, the latest first.
    std::unordered_map<document::ProjectID, std::vector<std::shared_ptr<const FrameEncoding>>> encodings;
    /// The `serial` of the last frame prepared.
    std::uint64_t last_serial = 0;
    /// What the frames could not show as asked, since they were last taken. Each is told once while the renderer
    /// lives: a frame that asks for it again, as every frame of an animation does, adds nothing.
    std::vector<RenderNotice> notices;
    std::vector<RenderNotice> told_notices;
    /// Plugged in by the media tools and the 3D renderer; absent until then.
    std::unique_ptr<MediaFrameSource> media;
    std::unique_ptr<ThreeDStage> three_d;
    /// From this many shapes without effects to encode afresh in one frame, they are encoded on all cores: fewer are
    /// not worth the tasks. The largest value encodes everything in turn, as a frame with a backdrop effect does.
    std::size_t parallel_encoding_from = 64;

    // The state of one preparation.
    MediaImages media_images;
    std::vector<BlurLayer> pending_blur_layers;
    PixelSize raster_size{1, 1};
    std::uint64_t three_d_generation = 0;

    /// Made on the first blur that runs on the GPU.
    std::shared_ptr<GpuBlur> gpu_blur;
    /// Replaced encodings being freed on other threads; the renderer's end waits for them.
    std::unique_ptr<PendingReleases> releases;

    FrameRenderer();
    FrameRenderer(FrameRenderer&&) noexcept;
    FrameRenderer& operator=(FrameRenderer&&) noexcept;
    ~FrameRenderer();
};

/// Makes nothing on the GPU until a blur or a 3D part needs it, and so does not fail; callers pass an error on.
Result<FrameRenderer, RenderError> create_renderer(std::optional<gpu::Device> device, RenderPurpose purpose);

} // namespace corvane::renderer
