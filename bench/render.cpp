#include "command.hpp"
#include "document_input.hpp"

#include "corvane_base/atomic_write.hpp"
#include "corvane_base/file.hpp"
#include "corvane_image/png_encoder.hpp"
#include "corvane_renderer/headless.hpp"
#include "corvane_renderer/prepare_frame.hpp"
#include "corvane_renderer/render_frame.hpp"
#include "corvane_three_d_gpu/three_d_stage.hpp"
#include "three_d_scene.hpp"

#include <fmt/format.h>
#include <rlottie.h>

#include <cmath>

namespace corvane::bench {
namespace {

/// Where the time of one frame goes: preparing it (evaluation, the 2D scene and the 3D frame description), drawing
/// it (2D on the processor, then the 3D passes) and waiting for the GPU and reading the pixels back.
Result<std::string> split_timings(renderer::HeadlessRenderer& headless, const document::Project& project,
                                  std::uint32_t width, std::uint32_t height, double seconds) {
    renderer::FrameRenderer& frames = headless.renderer;
    if (!frames.device) return std::string();
    const Stopwatch preparing;
    auto frame = renderer::prepare_project_frame(frames, project, width, height, seconds);
    if (!frame) return fail(renderer::format_render_error(frame.error()));
    const double prepare_ms = preparing.seconds() * 1000;
    const gpu::Texture target = frames.device->create_texture({.label = "bench.target", .size = {width, height}});
    const Stopwatch drawing;
    const auto drawn =
        renderer::render_prepared_frame(frames, *frame, target, renderer::RenderRegion::whole({width, height}));
    if (!drawn) return fail(renderer::format_render_error(drawn.error()));
    const double record_ms = drawing.seconds() * 1000;
    const Stopwatch waiting;
    if (const auto idle = frames.device->wait_idle(); !idle) return fail(idle.error());
    const double gpu_ms = waiting.seconds() * 1000;
    const Stopwatch reading;
    if (const auto read = frames.device->read_texture(target); !read) return fail(read.error());
    const double read_ms = reading.seconds() * 1000;
    return fmt::format(
        R"(,"prepare_ms":{:.3f},"draw_2d_and_record_ms":{:.3f},"gpu_wait_ms":{:.3f},"readback_ms":{:.3f})", prepare_ms,
        record_ms, gpu_ms, read_ms);
}

/// How long the outside player takes for the same frames, for comparison in the same run.
Result<double> rlottie_ms_per_frame(const std::string& path, std::uint32_t width, std::uint32_t height, double start,
                                    double step, int frames) {
    const auto bytes = read_file(path, max_file_bytes);
    if (!bytes) return fail(fmt::format("cannot read '{}'", path));
    auto animation = rlottie::Animation::loadFromData(std::string(text_of(*bytes)), path, "", false);
    if (!animation) return fail(fmt::format("rlottie cannot play '{}'", path));
    std::vector<std::uint32_t> buffer(std::size_t{width} * height);
    const double rate = animation->frameRate();
    const Stopwatch stopwatch;
    for (int frame = 0; frame < frames; ++frame) {
        const auto number = static_cast<std::size_t>(std::lround((start + frame * step) * rate));
        animation->renderSync(number, rlottie::Surface(buffer.data(), width, height, std::size_t{width} * 4));
    }
    return stopwatch.seconds() * 1000 / frames;
}

/// The project to draw: a document's first, the 3D bench scene, or a grid of cubes held as one mesh or as many.
Result<document::Project> chosen_project(const Arguments& arguments) {
    if (arguments.flag("--three-d")) return three_d_bench_scene();
    if (const auto held = arguments.option("--cubes")) {
        const auto count = static_cast<std::size_t>(std::max(1.0, CORVANE_TRY(arguments.number("--count", 1000))));
        if (*held == "one-mesh") return cube_grid_scene(count, CubeMeshes::one_mesh);
        if (*held == "mesh-each") return cube_grid_scene(count, CubeMeshes::mesh_each);
        return fail(fmt::format("--cubes takes one-mesh or mesh-each, not '{}'", *held));
    }
    return read_first_project(CORVANE_TRY(arguments.positional(0)));
}

Result<std::string> render(const Arguments& arguments) {
    const bool three_d = arguments.flag("--three-d") || arguments.option("--cubes").has_value();
    const document::Project project = CORVANE_TRY(chosen_project(arguments));
    const int frames = std::max(1, static_cast<int>(CORVANE_TRY(arguments.number("--frames", 1))));
    const double start = CORVANE_TRY(arguments.number("--time", 0));
    const auto width = static_cast<std::uint32_t>(std::lround(project.frame.width()));
    const auto height = static_cast<std::uint32_t>(std::lround(project.frame.height()));
    const double fps = project.timeline->settings.frames_per_second;
    const double step = fps > 0 ? 1 / fps : 1.0 / 60;

    auto headless = renderer::create_headless_renderer();
    renderer::HeadlessRenderer renderer = headless ? std::move(*headless) : renderer::processor_headless_renderer();
    renderer.renderer.three_d = three_d_gpu::make_three_d_stage();
    renderer::RgbaFrame last;
    // The first frame with 3D content also compiles the 3D pipelines; it is reported on its own.
    double first_frame_ms = 0;
    if (three_d) {
        const Stopwatch first;
        if (auto rendered = renderer::render_frame_to_rgba(renderer, project, width, height, start); !rendered) {
            return fail(renderer::format_render_error(rendered.error()));
        }
        first_frame_ms = first.seconds() * 1000;
    }
    const Stopwatch stopwatch;
    for (int frame = 0; frame < frames; ++frame) {
        auto rendered = renderer::render_frame_to_rgba(renderer, project, width, height, start + frame * step);
        if (!rendered) return fail(renderer::format_render_error(rendered.error()));
        last = std::move(*rendered);
    }
    const double ms = stopwatch.seconds() * 1000 / frames;

    if (const auto out = arguments.option("--out")) {
        const auto png = image::encode_png(last.pixels, {last.width, last.height});
        if (!png) return fail(png.error());
        if (const auto written = write_file_atomically(*out, *png); !written) {
            return fail(fmt::format("cannot write '{}'", *out));
        }
    }
    std::string report =
        fmt::format(R"({{"ms_per_frame":{:.3f},"width":{},"height":{},"frames":{})", ms, width, height, frames);
    if (three_d) {
        report += fmt::format(R"(,"first_frame_ms":{:.3f})", first_frame_ms);
        report += CORVANE_TRY(split_timings(renderer, project, width, height, start));
    }
    if (const auto lottie = arguments.option("--lottie")) {
        const double player = CORVANE_TRY(rlottie_ms_per_frame(*lottie, width, height, start, step, frames));
        report += fmt::format(R"(,"rlottie_ms_per_frame":{:.3f})", player);
    }
    return report + "}";
}

const Command command("render",
                      "FILE | --three-d | --cubes one-mesh|mesh-each [--count N] [--frames N] [--time T] [--out PNG] "
                      "[--lottie FILE]",
                      render);

} // namespace
} // namespace corvane::bench
