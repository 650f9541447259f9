#include "corvane_vector/image.hpp"

#include "corvane_base/invariant.hpp"

#include <deque>
#include <mutex>

namespace corvane::vector {
namespace {

Pixmap halved(const PixmapView& source) {
    const PixelRect& from = source.area;
    Pixmap result({0, 0, (from.x1 + 1) / 2, (from.y1 + 1) / 2});
    std::uint8_t* output = result.bytes().data();
    for (std::int64_t y = 0; y < from.y1; y += 2) {
        const std::size_t down = y + 1 < from.y1 ? source.stride : 0;
        for (std::int64_t x = 0; x < from.x1; x += 2) {
            const std::size_t right = x + 1 < from.x1 ? pixel_bytes : 0;
            const std::uint8_t* input = source.at(x, y);
            for (std::size_t channel = 0; channel < pixel_bytes; ++channel, ++input) {
                *output++ =
                    static_cast<std::uint8_t>((input[0] + input[right] + input[down] + input[down + right] + 2) / 4);
            }
        }
    }
    return result;
}

} // namespace

struct Image::Levels {
    Pixmap full;
    std::mutex mutex;
    std::deque<Pixmap> reductions;
};

Image::Image(ByteSpan pixels, std::uint32_t width, std::uint32_t height) : levels_(std::make_shared<Levels>()) {
    levels_->full = Pixmap({0, 0, width, height});
    const auto bytes = levels_->full.bytes();
    invariant(!bytes.empty() && bytes.size() == pixels.size(), "an image has pixels that match its size");
    std::ranges::copy(pixels, bytes.begin());
    premultiply(bytes);
}

const PixelRect& Image::area() const { return levels_->full.area(); }

PixmapView Image::reduced(int halvings) const {
    if (halvings <= 0) return levels_->full.view();
    const std::scoped_lock lock(levels_->mutex);
    auto& reductions = levels_->reductions;
    while (std::ssize(reductions) < halvings) {
        reductions.push_back(halved((reductions.empty() ? levels_->full : reductions.back()).view()));
    }
    return reductions[static_cast<std::size_t>(halvings - 1)].view();
}

} // namespace corvane::vector
