#include "corvane_three_d/frame_fit.hpp"

#include <algorithm>
#include <cmath>

namespace corvane::three_d {

FrameFit fit_frame(glm::vec2 frame_size, renderer::PixelSize raster) {
    const auto side = [](float value) { return std::isnan(value) ? 1.0 : std::max(double{value}, 1.0); };
    const double width = side(frame_size.x);
    const double height = side(frame_size.y);
    const double scale = std::min(raster.width / width, raster.height / height);
    return {0, 0, width * scale, height * scale};
}

} // namespace corvane::three_d
