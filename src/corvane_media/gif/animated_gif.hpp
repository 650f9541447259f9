#pragma once

#include "corvane_base/bytes.hpp"
#include "corvane_base/result.hpp"
#include "corvane_media/media_error.hpp"
#include "corvane_media/media_limits.hpp"

#include <memory>
#include <vector>

namespace corvane::media {

/// One full-canvas picture of an animation, already composed over the frames before it.
struct GifFrame {
    std::shared_ptr<const Bytes> pixels; ///< Straight-alpha RGBA8 rows without gaps.
    double start_seconds = 0;
    std::uint32_t width = 0, height = 0;
    double end_seconds = 0;
};

struct DecodedGif {
    std::vector<GifFrame> frames; ///< Never empty.
    double duration_seconds = 0;
    std::uint64_t decoded_bytes = 0;
};

/// Every frame of a GIF, within the limits; each plays for its delay, but at least 10 ms.
Result<DecodedGif, MediaError> decode_animated_gif(ByteSpan bytes, const MediaDecodeLimits& limits);

/// Whether the limits can hold one picture of a GIF whose canvas is `width` x `height`, before any is decoded.
Result<void, MediaError> check_gif_canvas(std::uint32_t width, std::uint32_t height, const MediaDecodeLimits& limits);

/// The frame shown at `seconds`, playing the whole animation in a loop.
const GifFrame& gif_frame_at(const DecodedGif& gif, double seconds);

/// How long a frame with this delay in milliseconds plays.
double gif_delay_seconds(std::uint32_t delay_milliseconds);

} // namespace corvane::media
