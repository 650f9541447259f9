#include "corvane_media/ffmpeg/media_decoder.hpp"

#include "corvane_base/float_text.hpp"
#include "corvane_media/ffmpeg/probe.hpp"
#include "corvane_media/process/media_input.hpp"

#include <bit>
#include <cmath>
#include <cstring>

namespace corvane::media {
namespace {

using document::MediaKind;

constexpr std::uint64_t output_slack = 65'536;
constexpr std::uint64_t largest_pixel_count = (std::uint64_t{1} << 62) - 1;

std::uint64_t saturating_sum(std::uint64_t a, std::uint64_t b) { return a > UINT64_MAX - b ? UINT64_MAX : a + b; }
std::uint64_t saturating_product(std::uint64_t a, std::uint64_t b) {
    return b != 0 && a > UINT64_MAX / b ? UINT64_MAX : a * b;
}

/// The arguments that come before the staged file: quiet, and only the importable containers from local files.
std::vector<std::string> input_arguments(const TemporaryFile& staged) {
    std::vector<std::string> args{"-v", "error"};
    std::ranges::move(media_input_restrictions(), std::back_inserter(args));
    args.insert(args.end(), {"-i", staged.path().string()});
    return args;
}

Result<VisualFrame, MediaError> video_poster(MediaDecoder& decoder, const document::MediaAsset& asset,
                                             const CancelFlag& cancel) {
    const DecodeKey key = DecodeKey::video_frame(asset.id, 0);
    if (const DecodedValue* hit = decoder.cache.get(key)) {
        const auto& frame = *std::get<std::shared_ptr<const VideoFrame>>(*hit);
        return VisualFrame{frame.pixels, 0, frame.width, frame.height};
    }
    const std::uint64_t frame_bytes =
        CORVANE_TRY(checked_frame_bytes(asset, decoder.limits, decoder.config.max_decoder_input));
    const TemporaryFile staged = CORVANE_TRY(stage_media_input(asset.bytes.span(), asset.metadata.container));
    std::vector<std::string> args = input_arguments(staged);
    args.insert(args.end(),
                {"-ss", "0", "-map", "0:v:0", "-frames:v", "1", "-f", "rawvideo", "-pix_fmt", "rgba", "pipe:1"});
    ProcessOutput output = CORVANE_TRY(run_media_tool(decoder.config, decoder.config.ffmpeg, std::move(args), cancel,
                                                      saturating_sum(frame_bytes, output_slack)));
    output = CORVANE_TRY(tool_output_or_error(program_text(decoder.config.ffmpeg), std::move(output)));
    if (output.stdout_bytes.size() != frame_bytes)
        return fail(media_errors::InvalidOutput{"decoded frame has an unexpected byte length"});
    const auto& size = *asset.metadata.dimensions;
    auto frame = std::make_shared<const VideoFrame>(
        VideoFrame{std::make_shared<const Bytes>(std::move(output.stdout_bytes)), size.width, size.height});
    decoder.cache.insert(key, frame, frame_bytes);
    return VisualFrame{frame->pixels, 0, frame->width, frame->height};
}

} // namespace

Result<std::uint64_t, MediaError> checked_frame_bytes(const document::MediaAsset& asset,
                                                      const MediaDecodeLimits& limits,
                                                      std::uint64_t max_decoder_input) {
    const auto& dimensions = asset.metadata.dimensions;
    if (!dimensions) return fail(media_errors::InvalidRequest{"visual dimensions are missing"});
    if (dimensions->width > limits.max_frame_dimension || dimensions->height > limits.max_frame_dimension)
        return fail(media_errors::LimitExceeded{"frame dimensions", limits.max_frame_dimension});
    const std::uint64_t pixels = std::uint64_t{dimensions->width} * dimensions->height;
    if (pixels > largest_pixel_count) return fail(media_errors::InvalidOutput{"frame byte size overflow"});
    const std::uint64_t frame_bytes = pixels * 4;
    if (frame_bytes > limits.max_decoded_bytes)
        return fail(media_errors::LimitExceeded{"decoded frame", limits.max_decoded_bytes});
    if (asset.bytes.size() > max_decoder_input)
        return fail(media_errors::LimitExceeded{"external decoder input", max_decoder_input});
    return frame_bytes;
}

Result<std::shared_ptr<const DecodedGif>, MediaError> cached_gif(MediaDecoder& decoder,
                                                                 const document::MediaAsset& asset) {
    const DecodeKey key = DecodeKey::gif(asset.id);
    if (const DecodedValue* hit = decoder.cache.get(key)) return std::get<std::shared_ptr<const DecodedGif>>(*hit);
    auto gif = std::make_shared<const DecodedGif>(CORVANE_TRY(decode_animated_gif(asset.bytes.span(), decoder.limits)));
    decoder.cache.insert(key, gif, gif->decoded_bytes);
    return gif;
}

Result<VisualFrame, MediaError> extract_media_frame(MediaDecoder& decoder, const document::MediaAsset& asset,
                                                    const CancelFlag& cancel) {
    if (cancel.is_cancelled()) return fail(media_errors::Cancelled{});
    switch (asset.metadata.kind) {
    case MediaKind::Audio: return fail(media_errors::Unsupported{"audio assets have no visual frame"});
    case MediaKind::AnimatedGif: {
        const auto gif = CORVANE_TRY(cached_gif(decoder, asset));
        const GifFrame& first = gif_frame_at(*gif, 0);
        return VisualFrame{first.pixels, first.start_seconds, first.width, first.height};
    }
    case MediaKind::Video: return video_poster(decoder, asset, cancel);
    }
    return fail(media_errors::Unsupported{"audio assets have no visual frame"});
}

Result<Waveform, MediaError> waveform_peaks(ByteSpan pcm, const WaveformRequest& request) {
    if (pcm.size() % 4 != 0) return fail(media_errors::InvalidOutput{"waveform PCM is not aligned to f32 samples"});
    if (pcm.empty()) return fail(media_errors::InvalidOutput{"waveform PCM is empty"});
    const std::uint64_t count = pcm.size() / 4;
    const auto sample = [&](std::uint64_t index) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, pcm.data() + index * 4, 4);
        if constexpr (std::endian::native == std::endian::big) bits = std::byteswap(bits);
        return std::bit_cast<float>(bits);
    };
    Waveform waveform{{}, request.start_seconds, request.duration_seconds};
    waveform.peaks.reserve(request.buckets);
    for (std::uint64_t bucket = 0; bucket < request.buckets; ++bucket) {
        const auto first = static_cast<std::uint64_t>((unsigned __int128)count * bucket / request.buckets);
        auto end = static_cast<std::uint64_t>((unsigned __int128)count * (bucket + 1) / request.buckets);
        end = std::min(std::max(end, first + 1), count);
        float low = 1.0f, high = -1.0f;
        for (std::uint64_t index = first; index < end; ++index) {
            const float value = sample(index);
            if (!std::isfinite(value))
                return fail(media_errors::InvalidOutput{"waveform PCM contains a non-finite sample"});
            low = std::min(low, value);
            high = std::max(high, value);
        }
        waveform.peaks.emplace_back(std::clamp(low, -1.0f, 1.0f), std::clamp(high, -1.0f, 1.0f));
    }
    return waveform;
}

Result<Waveform, MediaError> media_waveform(MediaDecoder& decoder, const document::MediaAsset& asset,
                                            const WaveformRequest& request, const CancelFlag& cancel) {
    if (!std::isfinite(request.start_seconds) || request.start_seconds < 0)
        return fail(media_errors::InvalidRequest{"waveform start must be finite and non-negative"});
    if (!std::isfinite(request.duration_seconds) || !(request.duration_seconds > 0))
        return fail(media_errors::InvalidRequest{"waveform duration must be finite and positive"});
    if (request.buckets == 0) return fail(media_errors::InvalidRequest{"waveform bucket count must be positive"});
    if (request.sample_rate_hz == 0) return fail(media_errors::InvalidRequest{"waveform sample rate must be positive"});
    // Checked before the cache, whose keys count a negative start as 0.
    const DecodeKey key = DecodeKey::waveform(asset.id, whole_nanoseconds(request.start_seconds),
                                              whole_nanoseconds(request.duration_seconds), request.buckets);
    if (const DecodedValue* hit = decoder.cache.get(key)) return *std::get<std::shared_ptr<const Waveform>>(*hit);
    const double whole_seconds = std::ceil(request.duration_seconds);
    const std::uint64_t samples =
        whole_seconds >= 1.8e19 ? UINT64_MAX
                                : saturating_product(request.sample_rate_hz, static_cast<std::uint64_t>(whole_seconds));
    if (samples > decoder.limits.max_waveform_samples)
        return fail(media_errors::LimitExceeded{"waveform samples", decoder.limits.max_waveform_samples});
    const std::uint64_t expected_bytes = saturating_product(samples, 4);
    if (asset.bytes.size() > decoder.config.max_decoder_input)
        return fail(media_errors::LimitExceeded{"external decoder input", decoder.config.max_decoder_input});
    const TemporaryFile staged = CORVANE_TRY(stage_media_input(asset.bytes.span(), asset.metadata.container));
    std::vector<std::string> args = input_arguments(staged);
    args.insert(args.end(),
                {"-ss", decimal_text(request.start_seconds), "-t", decimal_text(request.duration_seconds), "-map",
                 "0:a:0", "-vn", "-ac", "1", "-ar", std::to_string(request.sample_rate_hz), "-f", "f32le", "pipe:1"});
    const std::uint64_t cap = saturating_sum(std::min(decoder.config.max_tool_output, expected_bytes), output_slack);
    ProcessOutput output =
        CORVANE_TRY(run_media_tool(decoder.config, decoder.config.ffmpeg, std::move(args), cancel, cap));
    output = CORVANE_TRY(tool_output_or_error(program_text(decoder.config.ffmpeg), std::move(output)));
    auto waveform = std::make_shared<const Waveform>(CORVANE_TRY(waveform_peaks(output.stdout_bytes, request)));
    decoder.cache.insert(key, waveform, saturating_product(request.buckets, 8));
    return *waveform;
}

} // namespace corvane::media
