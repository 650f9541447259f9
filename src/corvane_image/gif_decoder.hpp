#pragma once

#include "corvane_image/image.hpp"

#include <memory>
#include <optional>

namespace corvane::image {

struct GifFrame {
    /// The whole canvas, with this frame drawn over what the earlier ones left.
    RgbaImage image;
    /// As the file gives it; may be zero.
    std::uint32_t delay_milliseconds = 0;
};

/// Yields the frames of a GIF one at a time, so that a caller can stop at its own limits.
class GifDecoder {
public:
    /// Reads up to the first image. `bytes` must outlive the decoder; `max_bytes` bounds the pixels of one frame.
    static Result<GifDecoder> open(ByteSpan bytes, std::uint64_t max_bytes);

    GifDecoder(GifDecoder&&) noexcept;
    GifDecoder& operator=(GifDecoder&&) noexcept;
    ~GifDecoder();

    ImageSize size() const;
    /// None after the last frame.
    Result<std::optional<GifFrame>> next_frame();

private:
    struct State;
    explicit GifDecoder(std::unique_ptr<State> state);

    std::unique_ptr<State> state_;
};

} // namespace corvane::image
