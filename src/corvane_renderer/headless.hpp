#pragma once

#include "corvane_base/bytes.hpp"
#include "corvane_document/project/project.hpp"
#include "corvane_renderer/frame_renderer.hpp"

#include <functional>
#include <optional>

namespace corvane::renderer {

/// Straight-alpha RGBA8 rows from the top, `width` × 4 bytes each, with nothing between them.
struct RgbaFrame {
    Bytes pixels;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

/// The offscreen renderer of one export job, with a GPU device of its own.
struct HeadlessRenderer {
    FrameRenderer renderer;
    /// For the 3D frames of path-traced exports.
    text_layout::TextLayoutContext text;
    std::uint64_t three_d_frames = 0;
};

/// Fails with `Initialization` when no GPU device can be had.
Result<HeadlessRenderer, RenderError> create_headless_renderer();
/// For exports that never need a GPU: frames without 3D content.
HeadlessRenderer processor_headless_renderer();

/// Renders one project frame whole and gives its pixels. A frame without 3D content never touches the GPU.
Result<RgbaFrame, RenderError> render_frame_to_rgba(HeadlessRenderer& renderer, const document::Project& project,
                                                    std::uint32_t width, std::uint32_t height, double seconds);

/// Draws a project's frame at time zero for an importer that flattens what its document cannot hold, with a
/// processor renderer of its own made at the first drawing, so that an import that needs none pays nothing.
std::function<std::optional<Bytes>(const document::Project&, std::uint32_t width, std::uint32_t height)>
project_painter();

/// The largest side of a frame that `render_frame_to_rgba` accepts.
std::uint32_t max_frame_side(const HeadlessRenderer& renderer);

} // namespace corvane::renderer
