#include "corvane_export/export_frame.hpp"

#include "corvane_base/overloaded.hpp"
#include "corvane_image/png_encoder.hpp"
#include "corvane_path_tracer/path_traced_frame.hpp"

#include <vector>

namespace corvane::exporting {
namespace {

using namespace export_errors;
namespace render_errors = renderer::render_errors;

constexpr float degenerate_depth = 1.1920929e-7f;

ExportError from_render_error(renderer::RenderError error) {
    if (std::holds_alternative<render_errors::RayTracingCancelled>(error)) return Cancelled{0, 0};
    return Render{std::move(error)};
}

struct ResolvedSource {
    const document::Project* project;
    double seconds;
};

ExportResult<ResolvedSource> resolve(ExportSource source, double seconds) {
    if (const auto* project = std::get_if<const document::Project*>(&source)) return ResolvedSource{*project, seconds};
    const auto [segment, local] =
        CORVANE_TRY(composition_segment_at(*std::get<const CompositionTimeline*>(source), seconds));
    return ResolvedSource{&segment->project, local};
}

ExportResult<renderer::RgbaFrame> render_traced(renderer::HeadlessRenderer& renderer, const document::Project& project,
                                                std::uint32_t width, std::uint32_t height,
                                                const RayTracingSettings& settings, const FrameProgress& progress,
                                                const CancelFlag& cancel, double seconds) {
    const std::uint32_t limit = renderer::max_frame_side(renderer);
    if (width == 0 || height == 0) return fail(Render{render_errors::InvalidSize{width, height}});
    if (width > limit || height > limit) return fail(Render{render_errors::TextureSizeExceeded{width, height, limit}});
    const document::Project base = raster_base_project(project);
    auto frame = renderer::render_frame_to_rgba(renderer, base, width, height, seconds);
    if (!frame) return fail(from_render_error(std::move(frame.error())));
    if (settings.samples_per_pixel < 1 || settings.samples_per_pixel > 1024 || settings.max_bounces < 1 ||
        settings.max_bounces > 16) {
        return fail(Render{render_errors::InvalidRayTracingSettings{settings.samples_per_pixel, settings.max_bounces}});
    }
    const path_tracer::TraceSettings trace{.seed = settings.seed,
                                           .samples_per_pixel = settings.samples_per_pixel,
                                           .max_bounces = settings.max_bounces,
                                           .denoise = settings.denoise};
    auto traced = path_tracer::render_path_traced_frame(
        renderer, std::move(*frame), project, seconds, trace, [&] { return is_cancelled(cancel); }, progress);
    if (!traced) return fail(from_render_error(std::move(traced.error())));
    return std::move(*traced);
}

} // namespace

bool is_path_traced(const document::Entity& entity, const document::Entity3d& state) {
    if (entity.shape()) return true;
    return entity.text() && std::holds_alternative<document::ExtrudedGeometry3d>(state.geometry) &&
           state.extrusion_depth > degenerate_depth;
}

document::Project raster_base_project(const document::Project& project) {
    document::Project base = project;
    if (!project.camera_3d.enabled) return base;
    std::vector<document::EntityID> traced;
    for (const auto& [id, state] : project.entities_3d) {
        const document::Entity* entity = project.entities.find(id);
        if (entity && is_path_traced(*entity, state)) traced.push_back(id);
    }
    for (const document::EntityID& id : traced) {
        base.entities.erase(id);
        base.entities_3d.erase(id);
    }
    return base;
}

ExportResult<renderer::RgbaFrame> render_export_frame(renderer::HeadlessRenderer& renderer, ExportSource source,
                                                      std::uint32_t width, std::uint32_t height,
                                                      const std::optional<RayTracingSettings>& render_mode,
                                                      const FrameProgress& progress, const CancelFlag& cancel,
                                                      double seconds) {
    const ResolvedSource resolved = CORVANE_TRY(resolve(source, seconds));
    if (render_mode) {
        if (is_cancelled(cancel)) return fail(Cancelled{0, 0});
        return render_traced(renderer, *resolved.project, width, height, *render_mode, progress, cancel,
                             resolved.seconds);
    }
    auto frame = renderer::render_frame_to_rgba(renderer, *resolved.project, width, height, resolved.seconds);
    if (!frame) return fail(from_render_error(std::move(frame.error())));
    return std::move(*frame);
}

ExportResult<PngFrame> render_png_frame(renderer::HeadlessRenderer& renderer, ExportSource source, std::uint32_t width,
                                        std::uint32_t height, const std::optional<RayTracingSettings>& render_mode,
                                        const FrameProgress& progress, const CancelFlag& cancel, double seconds) {
    const renderer::RgbaFrame frame =
        CORVANE_TRY(render_export_frame(renderer, source, width, height, render_mode, progress, cancel, seconds));
    auto bytes = image::encode_png(frame.pixels, {frame.width, frame.height});
    if (!bytes) return fail(Render{render_errors::Encoding{bytes.error()}});
    return PngFrame{std::move(*bytes), frame.width, frame.height};
}

} // namespace corvane::exporting
