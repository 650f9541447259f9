#include "command.hpp"
#include "document_input.hpp"

#include "corvane_base/atomic_write.hpp"
#include "corvane_export/export_frame.hpp"
#include "corvane_image/png_encoder.hpp"
#include "corvane_path_tracer/path_traced_frame.hpp"

#include <fmt/format.h>

#include <cmath>

namespace corvane::bench {
namespace {

/// Path-traces the first project's 3D content at its own size over its raster base, on the processor.
Result<std::string> trace(const Arguments& arguments) {
    const std::string path = CORVANE_TRY(arguments.positional(0));
    const document::Project project = CORVANE_TRY(read_first_project(path));
    const double time = CORVANE_TRY(arguments.number("--time", 0));
    path_tracer::TraceSettings settings;
    settings.samples_per_pixel = static_cast<std::uint16_t>(CORVANE_TRY(arguments.number("--samples", 16)));
    settings.max_bounces = static_cast<std::uint8_t>(CORVANE_TRY(arguments.number("--bounces", 4)));
    settings.threads = static_cast<unsigned>(CORVANE_TRY(arguments.number("--threads", 0)));
    settings.denoise = !arguments.flag("--no-denoise");
    const auto width = static_cast<std::uint32_t>(std::lround(project.frame.width()));
    const auto height = static_cast<std::uint32_t>(std::lround(project.frame.height()));

    renderer::HeadlessRenderer renderer = renderer::processor_headless_renderer();
    auto base = renderer::render_frame_to_rgba(renderer, exporting::raster_base_project(project), width, height, time);
    if (!base) return fail(renderer::format_render_error(base.error()));
    const Stopwatch stopwatch;
    auto traced = path_tracer::render_path_traced_frame(renderer, std::move(*base), project, time, settings, {}, {});
    if (!traced) return fail(renderer::format_render_error(traced.error()));
    const double ms = stopwatch.seconds() * 1000;

    if (const auto out = arguments.option("--out")) {
        const auto png = image::encode_png(traced->pixels, {traced->width, traced->height});
        if (!png) return fail(png.error());
        if (!write_file_atomically(*out, *png)) return fail(fmt::format("cannot write '{}'", *out));
    }
    return fmt::format(R"({{"ms":{:.1f},"width":{},"height":{},"samples":{},"threads":{}}})", ms, width, height,
                       settings.samples_per_pixel, settings.threads);
}

const Command command("trace", "FILE [--time T] [--samples N] [--bounces N] [--threads N] [--no-denoise] [--out PNG]",
                      trace);

} // namespace
} // namespace corvane::bench
