#include "command.hpp"
#include "contact_sheet.hpp"

#include "corvane_renderer/headless.hpp"
#include "corvane_showcase/embedded_documents.hpp"
#include "corvane_showcase/showcase_loader.hpp"
#include "corvane_three_d_gpu/three_d_stage.hpp"

#include <fmt/format.h>

#include <algorithm>

// The embedded showcase documents as contact sheets for a person to look at: each piece at three moments (early,
// its poster, late) side by side, twelve pieces a page, with the time each frame took. `--only a,b` keeps the pieces
// of those slugs, and `--cell N` makes each frame N pixels on its longer side.

namespace corvane::bench {
namespace {

constexpr std::uint32_t pieces_per_row = 2;
constexpr std::uint32_t rows_per_page = 6;
constexpr std::uint32_t moments = 3;
constexpr std::uint32_t default_cell = 300;
constexpr std::uint32_t gap = 10;
constexpr std::uint32_t piece_gap = 36;
constexpr std::uint8_t backdrop_grey = 58;

Result<std::string> showcase_sheet(const Arguments& arguments) {
    const std::string prefix = CORVANE_TRY(arguments.positional(0));
    auto loaded = showcase::load_showcase_documents(showcase::embedded_document_table());
    if (const auto only = arguments.option("--only")) {
        const std::string wanted = "," + *only + ",";
        std::erase_if(loaded, [&](const showcase::LoadedShowcase& piece) {
            return wanted.find("," + piece.slug + ",") == std::string::npos;
        });
    }
    const double cell_size = CORVANE_TRY(arguments.number("--cell", default_cell));
    if (!(cell_size >= 16 && cell_size <= 1920)) return fail(std::string("--cell must be from 16 to 1920"));
    const auto cell = static_cast<std::uint32_t>(cell_size);
    const std::uint32_t per_page = pieces_per_row * rows_per_page;
    const std::uint32_t piece_width = moments * (cell + gap) - gap;
    const std::uint32_t width = gap + pieces_per_row * (piece_width + piece_gap) - piece_gap + gap;
    const auto rows = static_cast<std::uint32_t>(
        std::clamp<std::size_t>((loaded.size() + pieces_per_row - 1) / pieces_per_row, 1, rows_per_page));
    const std::uint32_t height = gap + rows * (cell + gap);

    renderer::HeadlessRenderer renderer = sheet_renderer();
    renderer.renderer.three_d = three_d_gpu::make_three_d_stage();
    double total_ms = 0;
    std::size_t frames = 0, pages = 0;
    std::string listing;
    for (std::size_t first = 0; first < loaded.size(); first += per_page, ++pages) {
        Bytes sheet(std::size_t{width} * height * 4);
        fill_sheet(sheet, backdrop_grey);
        for (std::size_t index = first; index < std::min(loaded.size(), first + per_page); ++index) {
            const showcase::LoadedShowcase& piece = loaded[index];
            const document::Project& project = piece.project;
            const auto slot = static_cast<std::uint32_t>(index - first);
            const std::uint32_t left = gap + (slot % pieces_per_row) * (piece_width + piece_gap);
            const std::uint32_t top = gap + (slot / pieces_per_row) * (cell + gap);
            const CellFit fit = fit_in_cell(project, cell);
            const double duration = project.timeline->settings.duration_seconds;
            const double times[moments] = {0.15 * duration, piece.poster_seconds, 0.85 * duration};
            for (std::uint32_t moment = 0; moment < moments; ++moment) {
                const Stopwatch stopwatch;
                auto frame = renderer::render_frame_to_rgba(renderer, project, fit.width, fit.height, times[moment]);
                if (!frame)
                    return fail(fmt::format("{}: {}", piece.slug, renderer::format_render_error(frame.error())));
                total_ms += stopwatch.seconds() * 1000;
                ++frames;
                place_on_sheet(sheet, width, *frame, left + moment * (cell + gap) + (cell - fit.width) / 2,
                               top + (cell - fit.height) / 2);
            }
            listing += fmt::format("{}{}:{}", listing.empty() ? "" : ",", index + 1, piece.slug);
        }
        CORVANE_TRY(write_sheet(sheet, width, height, fmt::format("{}-{}.png", prefix, pages + 1)));
    }
    return fmt::format(R"({{"pieces":{},"pages":{},"ms_per_frame":{:.3f},"order":"{}"}})", loaded.size(), pages,
                       frames ? total_ms / static_cast<double>(frames) : 0.0, listing);
}

const Command command("showcase_sheet",
                      "PREFIX [--only SLUG,SLUG] [--cell PIXELS]  (writes PREFIX-1.png, PREFIX-2.png, ...)",
                      showcase_sheet);

} // namespace
} // namespace corvane::bench
