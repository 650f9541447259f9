#pragma once

#include "corvane_base/cancel_flag.hpp"
#include "corvane_document/media/media_asset.hpp"
#include "corvane_media/ffmpeg/decode_cache.hpp"
#include "corvane_media/media_limits.hpp"
#include "corvane_media/media_tools.hpp"

namespace corvane::media {

/// The tools, limits and cache of decoding media; for one thread at a time.
struct MediaDecoder {
    MediaToolsConfig config = media_tools_config();
    DecodeCache cache;
    MediaDecodeLimits limits;
};

/// The first picture of a video or animated GIF.
struct VisualFrame {
    std::shared_ptr<const Bytes> pixels; ///< Straight-alpha RGBA8 rows without gaps.
    double start_seconds = 0;
    std::uint32_t width = 0, height = 0;
};

struct WaveformRequest {
    double start_seconds = 0;
    double duration_seconds = 0;
    std::uint64_t buckets = 0;
    std::uint32_t sample_rate_hz = 0;
};

Result<VisualFrame, MediaError> extract_media_frame(MediaDecoder& decoder, const document::MediaAsset& asset,
                                                    const CancelFlag& cancel);

/// The (min, max) peaks of the first audio stream, mixed to one channel.
Result<Waveform, MediaError> media_waveform(MediaDecoder& decoder, const document::MediaAsset& asset,
                                            const WaveformRequest& request, const CancelFlag& cancel);

/// The peaks of little-endian 32-bit float samples; each bucket takes at least one sample.
Result<Waveform, MediaError> waveform_peaks(ByteSpan pcm, const WaveformRequest& request);

/// The byte size of one RGBA frame of the asset, after the checks that come before any tool runs.
Result<std::uint64_t, MediaError> checked_frame_bytes(const document::MediaAsset& asset,
                                                      const MediaDecodeLimits& limits, std::uint64_t max_decoder_input);

/// The GIF of an asset, decoded once and then taken from the cache.
Result<std::shared_ptr<const DecodedGif>, MediaError> cached_gif(MediaDecoder& decoder,
                                                                 const document::MediaAsset& asset);

} // namespace corvane::media
