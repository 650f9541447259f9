#pragma once

#include <cstdint>

namespace corvane::media {

/// The limits of decoding media, each named as its errors name it.
struct MediaDecodeLimits {
    std::uint64_t max_gif_input_bytes = std::uint64_t{512} << 20; ///< "input"
    std::uint64_t max_gif_frames = 10'000;                        ///< "GIF frame count"
    std::uint64_t max_decoded_bytes = std::uint64_t{256} << 20;   ///< "decoded frame", "decoded GIF"
    std::uint64_t reserve_byte_limit = std::uint64_t{512} << 20;
    std::uint64_t max_waveform_samples = 2'000'000; ///< "waveform samples"
    std::uint32_t max_frame_dimension = 16'384;     ///< "frame dimensions"
};

} // namespace corvane::media
