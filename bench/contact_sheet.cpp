#include "contact_sheet.hpp"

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

} // namespace corvane::bench
