#include "command.hpp"
#include "contact_sheet.hpp"

#include "corvane_base/atomic_write.hpp"
#include "corvane_image/png_encoder.hpp"
#include "corvane_renderer/headless.hpp"
#include "corvane_templates/builtins.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

// Every built-in template at its poster time (or at one time for all), side by side on one sheet for a person to
// look at, with the time each frame took.

namespace corvane::bench {
namespace {

constexpr std::uint32_t columns = 5;
constexpr std::uint32_t cell = 360;
constexpr std::uint32_t gap = 12;
constexpr std::uint32_t checker = 12;

// Two greys in squares, so a transparent background shows as such.
void paint_backdrop(Bytes& sheet, std::uint32_t width, std::uint32_t height) {
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x) {
            const std::uint8_t grey = ((x / checker + y / checker) % 2) ? 70 : 90;
            std::uint8_t* pixel = &sheet[(std::size_t{y} * width + x) * 4];
            pixel[0] = pixel[1] = pixel[2] = grey;
            pixel[3] = 255;
        }
}

Result<std::string> template_sheet(const Arguments& arguments) {
    const std::string out = CORVANE_TRY(arguments.positional(0));
    const double fixed_time = CORVANE_TRY(arguments.number("--time", -1));
    const auto templates = templates::builtin_templates();
    const auto rows = static_cast<std::uint32_t>((templates.size() + columns - 1) / columns);
    const std::uint32_t width = gap + columns * (cell + gap), height = gap + rows * (cell + gap);
    Bytes sheet(std::size_t{width} * height * 4);
    paint_backdrop(sheet, width, height);

    auto headless = renderer::create_headless_renderer();
    renderer::HeadlessRenderer renderer = headless ? std::move(*headless) : renderer::processor_headless_renderer();
    double total_ms = 0;
    for (std::size_t index = 0; index < templates.size(); ++index) {
        const templates::TemplatePackage& package = templates[index];
        const document::Project& project = package.project;
        const float scale = cell / std::max(project.frame.width(), project.frame.height());
        const auto frame_width = static_cast<std::uint32_t>(std::lround(project.frame.width() * scale));
        const auto frame_height = static_cast<std::uint32_t>(std::lround(project.frame.height() * scale));
        const double time = fixed_time >= 0 ? fixed_time : package.preview.poster_time_seconds;
        const Stopwatch stopwatch;
        auto frame = renderer::render_frame_to_rgba(renderer, project, frame_width, frame_height, time);
        if (!frame) return fail(fmt::format("{}: {}", package.slug, renderer::format_render_error(frame.error())));
        total_ms += stopwatch.seconds() * 1000;
        const auto column = static_cast<std::uint32_t>(index % columns),
                   row = static_cast<std::uint32_t>(index / columns);
        place_on_sheet(sheet, width, *frame, gap + column * (cell + gap) + (cell - frame_width) / 2,
                       gap + row * (cell + gap) + (cell - frame_height) / 2);
    }
    const auto png = image::encode_png(sheet, {width, height});
    if (!png) return fail(png.error());
    if (!write_file_atomically(out, *png)) return fail(fmt::format("cannot write '{}'", out));
    return fmt::format(R"({{"templates":{},"ms_per_template":{:.3f}}})", templates.size(),
                       total_ms / static_cast<double>(templates.size()));
}

const Command command("template_sheet", "PNG [--time T]", template_sheet);

} // namespace
} // namespace corvane::bench
