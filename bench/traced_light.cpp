#include "command.hpp"

#include "corvane_base/atomic_write.hpp"
#include "corvane_export/export_frame.hpp"
#include "corvane_image/png_encoder.hpp"
#include "corvane_renderer/headless.hpp"
#include "corvane_showcase/embedded_documents.hpp"
#include "corvane_showcase/showcase_loader.hpp"
#include "corvane_three_d_gpu/three_d_stage.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <map>

// How far the ray-traced export of each 3D showcase piece keeps the light of the standard one: the mean linear
// luminance of the pixels its 3D content draws (those where either export differs from the picture without the
// traced entities), in both exports, and their ratio. Each piece is taken at its poster time unless `--at
// slug=T,...` names another; `--width` sets the size (the piece's aspect kept), `--samples` and `--bounces` the trace,
// and `--out PREFIX` writes each pair side by side as PREFIX-slug.png.

namespace corvane::bench {
namespace {

/// A channel that moves by more than this is drawn by the 3D content.
constexpr int drawn_threshold = 6;

float linear(std::uint8_t value) {
    const float c = static_cast<float>(value) / 255;
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

float luminance_at(const renderer::RgbaFrame& frame, std::size_t pixel) {
    const std::uint8_t* p = &frame.pixels[pixel * 4];
    return 0.2126f * linear(p[0]) + 0.7152f * linear(p[1]) + 0.0722f * linear(p[2]);
}

bool differs(const renderer::RgbaFrame& a, const renderer::RgbaFrame& b, std::size_t pixel) {
    for (std::size_t channel = 0; channel < 3; ++channel) {
        if (std::abs(int{a.pixels[pixel * 4 + channel]} - int{b.pixels[pixel * 4 + channel]}) > drawn_threshold)
            return true;
    }
    return false;
}

Result<std::map<std::string, double>> times_of(const Arguments& arguments) {
    std::map<std::string, double> times;
    const auto at = arguments.option("--at");
    if (!at) return times;
    std::size_t start = 0;
    while (start < at->size()) {
        const std::size_t end = std::min(at->find(',', start), at->size());
        const std::string item = at->substr(start, end - start);
        const std::size_t equals = item.find('=');
        if (equals == std::string::npos) return fail(fmt::format("--at wants slug=seconds, not '{}'", item));
        times[item.substr(0, equals)] = std::stod(item.substr(equals + 1));
        start = end + 1;
    }
    return times;
}

Result<std::string> traced_light(const Arguments& arguments) {
    const auto times = CORVANE_TRY(times_of(arguments));
    const double width_option = CORVANE_TRY(arguments.number("--width", 640));
    exporting::RayTracingSettings traced;
    traced.samples_per_pixel = static_cast<std::uint16_t>(CORVANE_TRY(arguments.number("--samples", 16)));
    traced.max_bounces = static_cast<std::uint8_t>(CORVANE_TRY(arguments.number("--bounces", 4)));
    const auto only = arguments.option("--only");
    const auto out = arguments.option("--out");

    auto headless = renderer::create_headless_renderer();
    if (!headless) return fail(renderer::format_render_error(headless.error()));
    renderer::HeadlessRenderer renderer = std::move(*headless);
    renderer.renderer.three_d = three_d_gpu::make_three_d_stage();

    std::vector<std::string> rows;
    for (const showcase::LoadedShowcase& piece :
         showcase::load_showcase_documents(showcase::embedded_document_table())) {
        const document::Project& project = piece.project;
        if (!project.camera_3d.enabled) continue;
        if (only && ("," + *only + ",").find("," + piece.slug + ",") == std::string::npos) continue;
        const auto found = times.find(piece.slug);
        const double time = found != times.end() ? found->second : piece.poster_seconds;
        const auto width = static_cast<std::uint32_t>(width_option);
        const auto height = static_cast<std::uint32_t>(
            std::lround(width_option * project.frame.height() / std::max(project.frame.width(), 1.0f)));

        const auto base_project = exporting::raster_base_project(project);
        const auto base = exporting::render_export_frame(renderer, &base_project, width, height, {}, {}, {}, time);
        const auto standard = exporting::render_export_frame(renderer, &project, width, height, {}, {}, {}, time);
        const auto path_traced =
            exporting::render_export_frame(renderer, &project, width, height, traced, {}, {}, time);
        if (!base || !standard || !path_traced) return fail(fmt::format("{} did not render", piece.slug));

        double standard_sum = 0, traced_sum = 0;
        std::size_t drawn = 0;
        for (std::size_t i = 0; i < std::size_t{width} * height; ++i) {
            if (!differs(*base, *standard, i) && !differs(*base, *path_traced, i)) continue;
            standard_sum += luminance_at(*standard, i);
            traced_sum += luminance_at(*path_traced, i);
            ++drawn;
        }
        const double standard_mean = drawn ? standard_sum / double(drawn) : 0;
        const double traced_mean = drawn ? traced_sum / double(drawn) : 0;
        const double ratio = standard_mean > 0 ? traced_mean / standard_mean : 0;
        fmt::print("{:<18} at {:4.1f} s  drawn {:5.1f}%  standard {:.4f}  traced {:.4f}  traced/standard {:.2f}\n",
                   piece.slug, time, 100.0 * double(drawn) / double(std::size_t{width} * height), standard_mean,
                   traced_mean, ratio);
        rows.push_back(fmt::format(R"({{"slug":"{}","seconds":{},"standard":{:.4f},"traced":{:.4f},"ratio":{:.3f}}})",
                                   piece.slug, time, standard_mean, traced_mean, ratio));

        if (out) {
            Bytes pair(std::size_t{width} * 2 * height * 4);
            for (std::uint32_t y = 0; y < height; ++y) {
                const std::size_t row = std::size_t{y} * width * 4;
                std::copy_n(&standard->pixels[row], width * 4, &pair[row * 2]);
                std::copy_n(&path_traced->pixels[row], width * 4, &pair[row * 2 + width * 4]);
            }
            const auto png = image::encode_png(pair, image::ImageSize{width * 2, height});
            if (!png) return fail(png.error());
            const std::string file = fmt::format("{}-{}.png", *out, piece.slug);
            if (!write_file_atomically(file, *png)) return fail(fmt::format("cannot write '{}'", file));
        }
    }
    return fmt::format(R"({{"pieces":[{}]}})", fmt::join(rows, ","));
}

const Command command("traced_light",
                      "[--only a,b] [--at slug=T,...] [--width W] [--samples N] [--bounces N] [--out PREFIX]",
                      traced_light);

} // namespace
} // namespace corvane::bench
