#include "command.hpp"

#include "corvane_renderer/blur/gaussian_blur.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <vector>

namespace corvane::bench {
namespace {

/// The processor's blur of one frame with the widest kernel, or the one of `--radius`: the median of the runs.
Result<std::string> blur(const Arguments& arguments) {
    const auto width = static_cast<std::int64_t>(CORVANE_TRY(arguments.number("--width", 1920)));
    const auto height = static_cast<std::int64_t>(CORVANE_TRY(arguments.number("--height", 1080)));
    const auto runs = static_cast<std::size_t>(CORVANE_TRY(arguments.number("--runs", 9)));
    const double radius = CORVANE_TRY(arguments.number("--radius", 2.0 * renderer::max_blur_support / 3));
    if (width < 1 || height < 1 || runs < 1) return fail(std::string("the size and runs must be at least 1"));
    const vector::PixelRect area{0, 0, width, height};
    vector::Pixmap source(area), output(area);
    // Stripes of colour, half opaque, so that every tap reads something.
    std::span<std::uint8_t> bytes = source.bytes();
    for (std::size_t at = 0; at < bytes.size(); at += 4) {
        const auto pixel = at / 4;
        const auto value = static_cast<std::uint8_t>((pixel % 97) * 255 / 96 / 2);
        bytes[at] = value;
        bytes[at + 1] = static_cast<std::uint8_t>(127 - value / 2);
        bytes[at + 2] = static_cast<std::uint8_t>((pixel / static_cast<std::size_t>(width)) % 128);
        bytes[at + 3] = 128;
    }
    const renderer::BlurKernel kernel = renderer::blur_kernel(static_cast<float>(radius));
    std::vector<double> ms;
    for (std::size_t run = 0; run < runs; ++run) {
        const Stopwatch watch;
        renderer::blur_on_processor(source.view(), output.view(), kernel);
        ms.push_back(watch.seconds() * 1000);
    }
    std::ranges::sort(ms);
    return fmt::format(R"({{"ms":{:.2f},"width":{},"height":{},"support":{},"runs":{}}})", ms[ms.size() / 2], width,
                       height, kernel.support, runs);
}

const Command command("blur", "[--width W] [--height H] [--radius R] [--runs N]", blur);

} // namespace
} // namespace corvane::bench
