#include "command.hpp"
#include "document_input.hpp"

#include "corvane_base/atomic_write.hpp"
#include "corvane_export/export_error.hpp"
#include "corvane_export/export_frame.hpp"
#include "corvane_image/gif_encoder.hpp"
#include "corvane_image/png_encoder.hpp"
#include "corvane_three_d_gpu/three_d_stage.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <bitset>
#include <cmath>

namespace corvane::bench {
namespace {

/// How far GIF frames stray from the rendered ones, and what their palettes and compression cost: `FILE`'s first
/// project is rendered at `--frames` times spread over its timeline, and each frame is quantised at `--speed` and
/// compressed as an export does it. The error of a pixel is the distance between its rendered and its palette colour
/// in RGB; transparent pixels are left out. `--step S` renders frames S seconds apart from `--time`, to see how many
/// pixels that stay still in the picture change in the GIF ("still_changed", a share of those pixels). `--out PREFIX`
/// writes every frame as PREFIX-N.png as the GIF shows it.
Result<std::string> gif_frames(const Arguments& arguments) {
    const document::Project project = CORVANE_TRY(read_first_project(CORVANE_TRY(arguments.positional(0))));
    const int frames = std::max(1, static_cast<int>(CORVANE_TRY(arguments.number("--frames", 8))));
    const int speed = static_cast<int>(CORVANE_TRY(arguments.number("--speed", 10)));
    const auto width = static_cast<std::uint32_t>(std::max(1L, std::lround(project.frame.width())));
    const auto height = static_cast<std::uint32_t>(std::max(1L, std::lround(project.frame.height())));
    const image::ImageSize size{width, height};
    const double duration = project.timeline->settings.duration_seconds;
    const double start = CORVANE_TRY(arguments.number("--time", 0));
    const double step = CORVANE_TRY(arguments.number("--step", duration / frames));

    auto headless = renderer::create_headless_renderer();
    renderer::HeadlessRenderer renderer = headless ? std::move(*headless) : renderer::processor_headless_renderer();
    renderer.renderer.three_d = three_d_gpu::make_three_d_stage();
    const CancelFlag cancel;

    double quantize_ms = 0, quantize_cpu_ms = 0, compress_ms = 0, error_sum = 0, max_error = 0;
    std::uint64_t bytes = 0, pixels_counted = 0;
    std::size_t fewest_colours = 256, colour_sum = 0;
    std::uint64_t still = 0, still_changed = 0;
    Bytes last_rendered, last_shown;
    for (int n = 0; n < frames; ++n) {
        const double t = start + step * n;
        auto rendered = exporting::render_export_frame(renderer, &project, width, height, std::nullopt, {}, cancel, t);
        if (!rendered) return fail(exporting::describe(rendered.error()));
        const Bytes& pixels = rendered->pixels;

        const double cpu_before = process_cpu_ms();
        const Stopwatch quantizing;
        const image::QuantizedFrame frame = image::quantize_frame(pixels, size, speed);
        quantize_ms += quantizing.seconds() * 1000;
        quantize_cpu_ms += process_cpu_ms() - cpu_before;
        const Stopwatch compressing;
        const auto encoded = image::encode_gif_frame(frame, size, 3);
        compress_ms += compressing.seconds() * 1000;
        if (!encoded) return fail(encoded.error());
        bytes += encoded->size();

        std::bitset<256> used;
        Bytes shown(pixels.size());
        for (std::size_t i = 0; i < size.pixel_count(); ++i) {
            const std::uint8_t index = frame.indices[i];
            used.set(index);
            if (frame.transparent == index) continue;
            const auto& colour = frame.palette[index];
            double squared = 0;
            for (int c = 0; c < 3; ++c) {
                squared += std::pow(double(colour[c]) - pixels[4 * i + c], 2);
                shown[4 * i + c] = colour[c];
            }
            shown[4 * i + 3] = 255;
            error_sum += std::sqrt(squared);
            max_error = std::max(max_error, std::sqrt(squared));
            ++pixels_counted;
        }
        if (last_rendered.size() == pixels.size()) {
            for (std::size_t i = 0; i < size.pixel_count(); ++i) {
                if (std::equal(&pixels[4 * i], &pixels[4 * i + 4], &last_rendered[4 * i])) {
                    ++still;
                    if (!std::equal(&shown[4 * i], &shown[4 * i + 4], &last_shown[4 * i])) ++still_changed;
                }
            }
        }
        last_rendered = pixels;
        last_shown = shown;
        const std::size_t colours = used.count() - (frame.transparent && used.test(*frame.transparent) ? 1 : 0);
        fewest_colours = std::min(fewest_colours, colours);
        colour_sum += colours;
        if (const auto out = arguments.option("--out")) {
            const auto png = image::encode_png(shown, size);
            if (!png) return fail(png.error());
            if (!write_file_atomically(fmt::format("{}-{}.png", *out, n), *png)) {
                return fail(fmt::format("cannot write '{}-{}.png'", *out, n));
            }
        }
    }
    return fmt::format(R"({{"frames":{},"width":{},"height":{},"speed":{},"mean_error":{:.3f},"max_error":{:.2f},)"
                       R"("mean_colours":{:.1f},"fewest_colours":{},"bytes_per_frame":{},"quantize_ms":{:.2f},)"
                       R"("quantize_cpu_ms":{:.2f},"compress_ms":{:.2f},"still_changed":{:.4f}}})",
                       frames, width, height, speed, error_sum / std::max<std::uint64_t>(pixels_counted, 1), max_error,
                       double(colour_sum) / frames, fewest_colours, bytes / frames, quantize_ms / frames,
                       quantize_cpu_ms / frames, compress_ms / frames,
                       static_cast<double>(still_changed) / static_cast<double>(std::max<std::uint64_t>(still, 1)));
}

const Command command("gif-frames", "FILE [--frames N] [--speed S] [--time T] [--step S] [--out PREFIX]", gif_frames);

} // namespace
} // namespace corvane::bench
