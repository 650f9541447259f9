#include "corvane_media/gif/animated_gif.hpp"

#include "corvane_image/gif_decoder.hpp"

#include <algorithm>
#include <cmath>

namespace corvane::media {
namespace {

constexpr std::size_t reserved_frames = 256;
constexpr std::uint64_t rgba_pixel_bytes = 4;
constexpr double shortest_delay_seconds = 0.01;

std::uint64_t saturating_sum(std::uint64_t a, std::uint64_t b) { return a > UINT64_MAX - b ? UINT64_MAX : a + b; }

} // namespace

Result<void, MediaError> check_gif_canvas(std::uint32_t width, std::uint32_t height, const MediaDecodeLimits& limits) {
    if (width == 0 || height == 0) return fail(media_errors::DecodeFailed{"the GIF's picture has no pixels"});
    if (width > limits.max_frame_dimension || height > limits.max_frame_dimension)
        return fail(media_errors::LimitExceeded{"frame dimensions", limits.max_frame_dimension});
    if (std::uint64_t{width} * height * rgba_pixel_bytes > limits.max_decoded_bytes)
        return fail(media_errors::LimitExceeded{"decoded GIF", limits.max_decoded_bytes});
    return {};
}

double gif_delay_seconds(std::uint32_t delay_milliseconds) {
    return std::max(delay_milliseconds / 1000.0, shortest_delay_seconds);
}

Result<DecodedGif, MediaError> decode_animated_gif(ByteSpan bytes, const MediaDecodeLimits& limits) {
    if (bytes.size() > limits.max_gif_input_bytes)
        return fail(media_errors::LimitExceeded{"input", limits.max_gif_input_bytes});
    // A picture may take as much as all of them together; the decoder holds the canvas and the frame it draws.
    auto decoder = image::GifDecoder::open(bytes, limits.max_decoded_bytes);
    if (!decoder) return fail(media_errors::DecodeFailed{decoder.error()});
    CORVANE_TRY(check_gif_canvas(decoder->size().width, decoder->size().height, limits));
    DecodedGif gif;
    gif.frames.reserve(std::min<std::uint64_t>(limits.max_gif_frames, reserved_frames));
    while (true) {
        if (gif.frames.size() >= limits.max_gif_frames) {
            // One more frame would pass the limit; the end of the file does not.
            auto next = decoder->next_frame();
            if (next && !*next) break;
            return fail(media_errors::LimitExceeded{"GIF frame count", limits.max_gif_frames});
        }
        auto next = decoder->next_frame();
        if (!next) return fail(media_errors::DecodeFailed{next.error()});
        if (!*next) break;
        image::GifFrame& frame = **next;
        const auto [width, height] = frame.image.size;
        if (width == 0 || height == 0 || width > limits.max_frame_dimension || height > limits.max_frame_dimension)
            return fail(media_errors::LimitExceeded{"frame dimensions", limits.max_frame_dimension});
        gif.decoded_bytes = saturating_sum(gif.decoded_bytes, frame.image.pixels.size());
        if (gif.decoded_bytes > limits.max_decoded_bytes)
            return fail(media_errors::LimitExceeded{"decoded GIF", limits.max_decoded_bytes});
        const double delay = gif_delay_seconds(frame.delay_milliseconds);
        gif.frames.push_back({std::make_shared<const Bytes>(std::move(frame.image.pixels)), gif.duration_seconds, width,
                              height, gif.duration_seconds + delay});
        gif.duration_seconds += delay;
    }
    if (gif.frames.empty()) return fail(media_errors::InvalidOutput{"animated GIF has no frames"});
    return gif;
}

const GifFrame& gif_frame_at(const DecodedGif& gif, double seconds) {
    const double local = gif.duration_seconds > 0 ? std::fmod(seconds, gif.duration_seconds) : 0;
    const auto shown =
        std::ranges::find_if(gif.frames, [&](const GifFrame& frame) { return frame.end_seconds > local; });
    return shown == gif.frames.end() ? gif.frames.back() : *shown;
}

} // namespace corvane::media
