#include "contact_sheet.hpp"

#include "corvane_base/atomic_write.hpp"
#include "corvane_image/png_encoder.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace corvane::bench {

void place_on_sheet(Bytes& sheet, std::uint32_t sheet_width, const renderer::RgbaFrame& frame, std::uint32_t left,
                    std::uint32_t top) {
    for (std::uint32_t y = 0; y < frame.height; ++y)
        for (std::uint32_t x = 0; x < frame.width; ++x) {
            const std::uint8_t* from = &frame.pixels[(std::size_t{y} * frame.width + x) * 4];
            std::uint8_t* to = &sheet[(std::size_t{top + y} * sheet_width + left + x) * 4];
            const unsigned alpha = from[3];
            for (int channel = 0; channel < 3; ++channel)
                to[channel] = static_cast<std::uint8_t>((from[channel] * alpha + to[channel] * (255 - alpha)) / 255);
        }
}

CellFit fit_in_cell(const document::Project& project, std::uint32_t cell) {
    const float scale = cell / std::max(project.frame.width(), project.frame.height());
    return {.width = static_cast<std::uint32_t>(std::lround(project.frame.width() * scale)),
            .height = static_cast<std::uint32_t>(std::lround(project.frame.height() * scale))};
}

std::uint32_t CellGrid::width() const { return gap + columns * (cell + gap); }

std::uint32_t CellGrid::height(std::size_t count) const {
    const auto rows = static_cast<std::uint32_t>((count + columns - 1) / columns);
    return gap + rows * (cell + gap);
}

void CellGrid::place(Bytes& sheet, const renderer::RgbaFrame& frame, std::size_t index) const {
    const auto column = static_cast<std::uint32_t>(index % columns), row = static_cast<std::uint32_t>(index / columns);
    place_on_sheet(sheet, width(), frame, gap + column * (cell + gap) + (cell - frame.width) / 2,
                   gap + row * (cell + gap) + (cell - frame.height) / 2);
}

void fill_sheet(Bytes& sheet, std::uint8_t grey) {
    for (std::size_t at = 0; at < sheet.size(); at += 4) {
        sheet[at] = sheet[at + 1] = sheet[at + 2] = grey;
        sheet[at + 3] = 255;
    }
}

Result<void> write_sheet(const Bytes& sheet, std::uint32_t width, std::uint32_t height, const std::string& path) {
    const auto png = image::encode_png(sheet, {width, height});
    if (!png) return fail(png.error());
    if (!write_file_atomically(path, *png)) return fail(fmt::format("cannot write '{}'", path));
    return {};
}

renderer::HeadlessRenderer sheet_renderer() {
    auto headless = renderer::create_headless_renderer();
    return headless ? std::move(*headless) : renderer::processor_headless_renderer();
}

} // namespace corvane::bench
