#pragma once

#include "corvane_base/file.hpp"
#include "corvane_image/image.hpp"

#include <memory>

namespace corvane::image {

inline constexpr int best_gif_quantizer = 1;
inline constexpr int fastest_gif_quantizer = 30;

/// A palette of at most 256 colours for one frame and each pixel's index in it. Pixels of alpha 0 share one
/// transparent index; every other pixel counts as opaque. `speed` 1 looks at every pixel, 30 at every 30th.
struct QuantizedFrame {
    std::vector<std::array<std::uint8_t, 3>> palette;
    std::optional<std::uint8_t> transparent;
    Bytes indices;
};
QuantizedFrame quantize_frame(ByteSpan pixels, ImageSize size, int speed);

/// Streams a GIF89a animation into an open file, one full-canvas frame with its own colour table at a time. Each
/// frame is cleared to the background before the next is drawn, so transparent pixels never show older frames.
class GifEncoder {
public:
    /// Writes the header and the screen, with no global colour table.
    static Result<GifEncoder> create(const File& file, ImageSize size);
    GifEncoder(GifEncoder&&) noexcept;
    GifEncoder& operator=(GifEncoder&&) noexcept;
    ~GifEncoder();

    /// Plays the animation without end.
    Result<void> write_loop_forever();
    /// `delay` in hundredths of a second.
    Result<void> write_frame(const QuantizedFrame& frame, std::uint16_t delay);
    /// Writes the trailer; a failure to do so is reported.
    Result<void> finish();

    struct State;

private:
    explicit GifEncoder(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

} // namespace corvane::image
