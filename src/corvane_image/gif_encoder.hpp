#pragma once

#include "corvane_base/file.hpp"
#include "corvane_image/gif_quantizer.hpp"

#include <memory>

namespace corvane::image {

/// One full-canvas frame of a GIF89a animation as it stands in the file: its own colour table, `delay` hundredths of
/// a second, and cleared to the background before the next is drawn, so that transparent pixels never show older
/// frames. Frames encode apart, on any thread.
Result<Bytes> encode_gif_frame(const QuantizedFrame& frame, ImageSize size, std::uint16_t delay);

/// Streams a GIF89a animation into an open file, one encoded frame at a time.
class GifEncoder {
public:
    /// Writes the header and the screen, with no global colour table.
    static Result<GifEncoder> create(const File& file, ImageSize size);
    GifEncoder(GifEncoder&&) noexcept;
    GifEncoder& operator=(GifEncoder&&) noexcept;
    ~GifEncoder();

    /// Plays the animation without end.
    Result<void> write_loop_forever();
    /// A frame from `encode_gif_frame` of the same size.
    Result<void> write_encoded_frame(ByteSpan frame);
    /// Writes the trailer; a failure to do so is reported.
    Result<void> finish();

    struct State;

private:
    explicit GifEncoder(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

} // namespace corvane::image
