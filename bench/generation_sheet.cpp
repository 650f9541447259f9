#include "command.hpp"
#include "contact_sheet.hpp"

#include "corvane_ai/provider.hpp"
#include "corvane_renderer/headless.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>

// Ten projects of the local generator in wide, square and tall sizes, each at the end of its entrance (or at one
// time for all), on one sheet for a person to look at, with the time each generation and frame took.

namespace corvane::bench {
namespace {

constexpr CellGrid grid{.columns = 5, .cell = 400, .gap = 12};
constexpr std::uint8_t backdrop_grey = 64;

struct Sample {
    std::string_view prompt;
    std::string_view name;
    std::uint32_t width;
    std::uint32_t height;
    double seconds;
};

constexpr std::array samples{
    Sample{"Midnight jazz at the harbour. Doors open at nine, dress code optional", "Blue Note Nights", 1920, 1080, 6},
    Sample{"Fresh sourdough every morning, baked with organic flour", "Corner Bakery", 1080, 1080, 5},
    Sample{"Launch of the Nova X headphones: silence the city, hear every detail", "Nova Audio", 1080, 1920, 8},
    Sample{"Summer sale, everything must go before the end of August", "Beach Shack", 1920, 1080, 4},
    Sample{"Quarterly results: revenue up 24 percent across all regions", "Northwind", 1080, 1080, 6},
    Sample{"Kids coding club every Saturday, games and robots included", "Byte Camp", 1080, 1920, 5},
    Sample{"An elegant evening gala for the new wine collection", "Maison Verre", 1920, 1080, 10},
    Sample{"Calm ocean breathing, a guided meditation in five minutes", "Tide", 1080, 1080, 300},
    Sample{"Welcome to the team", "Onboarding", 1080, 1920, 3},
    Sample{"Spring garden workshop: plant, prune and grow your own herbs at home this season", "Green Thumb", 1920,
           1080, 7},
};

Result<std::string> generation_sheet(const Arguments& arguments) {
    const std::string out = CORVANE_TRY(arguments.positional(0));
    const double fixed_time = CORVANE_TRY(arguments.number("--time", -1));
    const auto seed = static_cast<std::uint64_t>(CORVANE_TRY(arguments.number("--seed", 1)));
    const std::uint32_t width = grid.width(), height = grid.height(samples.size());
    Bytes sheet(std::size_t{width} * height * 4);
    fill_sheet(sheet, backdrop_grey);

    renderer::HeadlessRenderer renderer = sheet_renderer();
    double generate_ms = 0, render_ms = 0;
    for (std::size_t index = 0; index < samples.size(); ++index) {
        const Sample& sample = samples[index];
        const ai::GenerationRequest request{.request_id = fmt::format("sheet-{}-{}", seed, index),
                                            .prompt = std::string(sample.prompt),
                                            .output_name = std::string(sample.name),
                                            .width = sample.width,
                                            .height = sample.height,
                                            .duration_seconds = sample.seconds,
                                            .frames_per_second = 30,
                                            .seed = seed + index};
        const Stopwatch generating;
        auto generated = ai::generate_project(request, CancelFlag{}, {});
        if (!generated) return fail(fmt::format("{}: {}", sample.name, ai::describe(generated.error())));
        generate_ms += generating.seconds() * 1000;
        const document::Project& project = *generated->scene.projects.find(generated->primary_project);
        const CellFit fit = fit_in_cell(project, grid.cell);
        const double time = fixed_time >= 0 ? std::min(fixed_time, sample.seconds) : std::min(sample.seconds, 2.9);
        const Stopwatch rendering;
        auto frame = renderer::render_frame_to_rgba(renderer, project, fit.width, fit.height, time);
        if (!frame) return fail(fmt::format("{}: {}", sample.name, renderer::format_render_error(frame.error())));
        render_ms += rendering.seconds() * 1000;
        grid.place(sheet, *frame, index);
    }
    CORVANE_TRY(write_sheet(sheet, width, height, out));
    const auto count = static_cast<double>(samples.size());
    return fmt::format(R"({{"projects":{},"ms_per_generation":{:.3f},"ms_per_frame":{:.3f}}})", samples.size(),
                       generate_ms / count, render_ms / count);
}

const Command command("generation_sheet", "PNG [--time T] [--seed S]", generation_sheet);

} // namespace
} // namespace corvane::bench
