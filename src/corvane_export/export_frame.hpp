#pragma once

#include "corvane_export/composition/composition_timeline.hpp"
#include "corvane_export/export_events.hpp"
#include "corvane_export/export_request.hpp"
#include "corvane_renderer/headless.hpp"

#include <variant>

namespace corvane::exporting {

/// What an export renders: one project, or a composition on its global timeline.
using ExportSource = std::variant<const document::Project*, const CompositionTimeline*>;

/// One exported frame, straight-alpha RGBA. `progress` is called only while a frame is path-traced.
/// A cancelled trace is `Cancelled` (0, 0), which the caller fills with its own frame numbers.
ExportResult<renderer::RgbaFrame> render_export_frame(renderer::HeadlessRenderer& renderer, ExportSource source,
                                                      std::uint32_t width, std::uint32_t height,
                                                      const std::optional<RayTracingSettings>& render_mode,
                                                      const FrameProgress& progress, const CancelFlag& cancel,
                                                      double seconds);

/// Whether the path tracer draws the entity, when the 3D camera is on: a shape with a 3D state, or an extruded text.
bool is_path_traced(const document::Entity& entity, const document::Entity3d& state);

/// The project without the entities that the path tracer draws: shapes with a 3D state, and extruded texts.
/// Nothing is removed while the 3D camera is off, since then nothing is traced either.
document::Project raster_base_project(const document::Project& project);

struct PngFrame {
    Bytes bytes;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

/// `render_export_frame` encoded as a PNG file in memory.
ExportResult<PngFrame> render_png_frame(renderer::HeadlessRenderer& renderer, ExportSource source, std::uint32_t width,
                                        std::uint32_t height, const std::optional<RayTracingSettings>& render_mode,
                                        const FrameProgress& progress, const CancelFlag& cancel, double seconds);

} // namespace corvane::exporting
