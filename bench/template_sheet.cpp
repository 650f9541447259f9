#include "command.hpp"
#include "contact_sheet.hpp"

#include "corvane_renderer/headless.hpp"
#include "corvane_templates/builtins.hpp"

#include <fmt/format.h>

// Every built-in template at its poster time (or at one time for all), side by side on one sheet for a person to
// look at, with the time each frame took. `--cell N` makes each frame N pixels on its longer side.

namespace corvane::bench {
namespace {

constexpr std::uint32_t columns = 5, default_cell = 360, gap = 12;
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
    const double cell = CORVANE_TRY(arguments.number("--cell", default_cell));
    if (!(cell >= 16 && cell <= 1920)) return fail(std::string("--cell must be from 16 to 1920"));
    const CellGrid grid{.columns = columns, .cell = static_cast<std::uint32_t>(cell), .gap = gap};
    const auto templates = templates::builtin_templates();
    const std::uint32_t width = grid.width(), height = grid.height(templates.size());
    Bytes sheet(std::size_t{width} * height * 4);
    paint_backdrop(sheet, width, height);

    renderer::HeadlessRenderer renderer = sheet_renderer();
    double total_ms = 0;
    for (std::size_t index = 0; index < templates.size(); ++index) {
        const templates::TemplatePackage& package = templates[index];
        const CellFit fit = fit_in_cell(package.project, grid.cell);
        const double time = fixed_time >= 0 ? fixed_time : package.preview.poster_time_seconds;
        const Stopwatch stopwatch;
        auto frame = renderer::render_frame_to_rgba(renderer, package.project, fit.width, fit.height, time);
        if (!frame) return fail(fmt::format("{}: {}", package.slug, renderer::format_render_error(frame.error())));
        total_ms += stopwatch.seconds() * 1000;
        grid.place(sheet, *frame, index);
    }
    CORVANE_TRY(write_sheet(sheet, width, height, out));
    return fmt::format(R"({{"templates":{},"ms_per_template":{:.3f}}})", templates.size(),
                       total_ms / static_cast<double>(templates.size()));
}

const Command command("template_sheet", "PNG [--time T] [--cell PIXELS]", template_sheet);

} // namespace
} // namespace corvane::bench
