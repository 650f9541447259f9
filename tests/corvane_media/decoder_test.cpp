#include "corvane_base/fnv.hpp"
#include "corvane_media/ffmpeg/media_decoder.hpp"
#include "media_files.hpp"

#include <gmock/gmock.h>

#include <cstring>

namespace corvane::media {
namespace {

using document::MediaAsset;
using document::MediaKind;
using testing::HasSubstr;

MediaAsset asset_of(SharedBytes bytes, MediaKind kind, std::string container,
                    std::optional<document::PixelDimensions> dimensions = {}) {
    MediaAsset asset;
    asset.id = fnv1a(bytes.span());
    asset.bytes = std::move(bytes);
    asset.metadata.kind = kind;
    asset.metadata.container = std::move(container);
    asset.metadata.dimensions = dimensions;
    return asset;
}

Bytes pcm(std::initializer_list<float> samples) {
    Bytes bytes(samples.size() * 4);
    std::memcpy(bytes.data(), std::data(samples), bytes.size());
    return bytes;
}

TEST(AnimatedGif, DecodesEveryFrameWithItsTimes) {
    const SharedBytes bytes = test::media_bytes("clip.gif");
    const DecodedGif gif = decode_animated_gif(bytes.span(), {}).value();
    ASSERT_EQ(gif.frames.size(), 3u);
    EXPECT_NEAR(gif.duration_seconds, 0.3, 1e-9);
    EXPECT_EQ(gif.decoded_bytes, 3u * 32 * 16 * 4);
    EXPECT_NEAR(gif.frames[1].start_seconds, 0.1, 1e-9);
    EXPECT_NEAR(gif.frames[1].end_seconds, 0.2, 1e-9);
    EXPECT_EQ(gif.frames[2].width, 32u);
    EXPECT_EQ(gif.frames[2].pixels->size(), 32u * 16 * 4);

    const std::pair<double, std::size_t> shown[] = {{0, 0},     {0.25, 2}, {0.35, 0}, {gif.duration_seconds, 0},
                                                    {-0.05, 0}, {0.1, 1}};
    for (const auto& [seconds, index] : shown) {
        EXPECT_EQ(&gif_frame_at(gif, seconds), &gif.frames[index]) << seconds;
    }
}

TEST(AnimatedGif, RefusesWhatPassesItsLimits) {
    const SharedBytes bytes = test::media_bytes("clip.gif");
    const auto with = [](auto change) {
        MediaDecodeLimits limits;
        change(limits);
        return limits;
    };
    const std::pair<MediaDecodeLimits, std::string> cases[] = {
        {with([](auto& l) { l.max_gif_input_bytes = 10; }), "media input exceeds limit 10"},
        {with([](auto& l) { l.max_gif_frames = 2; }), "media GIF frame count exceeds limit 2"},
        {with([](auto& l) { l.max_decoded_bytes = 2 * 32 * 16 * 4; }), "media decoded GIF exceeds limit 4096"},
        {with([](auto& l) { l.max_frame_dimension = 31; }), "media frame dimensions exceeds limit 31"},
    };
    for (const auto& [limits, error] : cases) {
        EXPECT_EQ(display_media_error(decode_animated_gif(bytes.span(), limits).error()), error);
    }
    EXPECT_TRUE(decode_animated_gif(bytes.span(), with([](auto& l) { l.max_gif_frames = 3; })));
    EXPECT_THAT(display_media_error(decode_animated_gif(bytes_of("not a gif"), {}).error()),
                HasSubstr("media decode failed: "));
    EXPECT_EQ(gif_delay_seconds(0), 0.01);
    EXPECT_EQ(gif_delay_seconds(70), 0.07);
}

TEST(MediaFrame, TakesTheFirstPictureOfAVideoOrGifOnce) {
    MediaDecoder decoder;
    const MediaAsset video =
        asset_of(test::media_bytes("numbered.mp4"), MediaKind::Video, "mp4", document::PixelDimensions{32, 16});
    const VisualFrame first = extract_media_frame(decoder, video, CancelFlag()).value();
    EXPECT_EQ(first.width, 32u);
    EXPECT_EQ(first.pixels->size(), 32u * 16 * 4);
    EXPECT_EQ(test::frame_number(*first.pixels), 0);
    // The second time comes from the cache, without a tool.
    decoder.config.ffmpeg = "/no/such/ffmpeg";
    EXPECT_EQ(extract_media_frame(decoder, video, CancelFlag()).value().pixels, first.pixels);

    const MediaAsset gif = asset_of(test::media_bytes("clip.gif"), MediaKind::AnimatedGif, "gif", {});
    EXPECT_EQ(extract_media_frame(decoder, gif, CancelFlag()).value().height, 16u);
}

TEST(MediaFrame, RefusesBeforeAnyToolRuns) {
    MediaDecoder decoder;
    decoder.config.ffmpeg = "/no/such/ffmpeg";
    const SharedBytes bytes = SharedBytes::copy_of(bytes_of("video"));
    CancelFlag cancelled;
    cancelled.cancel();
    const std::tuple<MediaAsset, CancelFlag, std::string> cases[] = {
        {asset_of(bytes, MediaKind::Video, "mp4"), {}, "invalid media request: visual dimensions are missing"},
        {asset_of(bytes, MediaKind::Video, "mp4", document::PixelDimensions{20000, 100}),
         {},
         "media frame dimensions exceeds limit 16384"},
        {asset_of(bytes, MediaKind::Video, "mp4", document::PixelDimensions{16384, 16384}),
         {},
         "media decoded frame exceeds limit 268435456"},
        {asset_of(bytes, MediaKind::Audio, "wav"), {}, "unsupported media: audio assets have no visual frame"},
        {asset_of(bytes, MediaKind::Video, "mp4", document::PixelDimensions{8, 8}), cancelled,
         "media operation was cancelled"},
    };
    for (const auto& [asset, cancel, error] : cases) {
        EXPECT_EQ(display_media_error(extract_media_frame(decoder, asset, cancel).error()), error);
    }
    // A picture of another size than the asset says is refused.
    MediaDecoder real;
    const MediaAsset wrong =
        asset_of(test::media_bytes("numbered.mp4"), MediaKind::Video, "mp4", document::PixelDimensions{16, 16});
    EXPECT_EQ(display_media_error(extract_media_frame(real, wrong, CancelFlag()).error()),
              "invalid media output: decoded frame has an unexpected byte length");
}

TEST(Waveform, TakesThePeaksOfEachBucket) {
    const WaveformRequest request{0.5, 2, 4, 8000};
    const Waveform waveform = waveform_peaks(pcm({0, 0, 0.5f, -0.25f, 2, 3, -0.5f, 0.75f}), request).value();
    using Peaks = std::vector<std::pair<float, float>>;
    EXPECT_EQ(waveform.peaks, (Peaks{{0, 0}, {-0.25f, 0.5f}, {1, 1}, {-0.5f, 0.75f}}));
    EXPECT_EQ(waveform.start_seconds, 0.5);
    EXPECT_EQ(waveform_peaks(pcm({0.1f, 0.2f, 0.3f}), {0, 1, 64, 8000}).value().peaks.size(), 64u);

    const std::pair<Bytes, std::string> refused[] = {
        {Bytes(6), "invalid media output: waveform PCM is not aligned to f32 samples"},
        {Bytes(), "invalid media output: waveform PCM is empty"},
        {pcm({0, NAN, 0}), "invalid media output: waveform PCM contains a non-finite sample"},
    };
    for (const auto& [bytes, error] : refused) {
        EXPECT_EQ(display_media_error(waveform_peaks(bytes, request).error()), error);
    }
}

TEST(Waveform, DecodesTheSoundOfAFileWithinItsLimits) {
    MediaDecoder decoder;
    const MediaAsset tone = asset_of(test::media_bytes("tone.wav"), MediaKind::Audio, "wav");
    const Waveform waveform = media_waveform(decoder, tone, {0, 1, 64, 8000}, CancelFlag()).value();
    ASSERT_EQ(waveform.peaks.size(), 64u);
    // A full-scale sine of 440 Hz reaches near its peaks in every bucket of 125 samples.
    for (const auto& [low, high] : waveform.peaks) {
        EXPECT_LT(low, -0.05f);
        EXPECT_GT(high, 0.05f);
    }
    const std::pair<WaveformRequest, std::string> refused[] = {
        {{-1, 1, 64, 8000}, "invalid media request: waveform start must be finite and non-negative"},
        {{0, 0, 64, 8000}, "invalid media request: waveform duration must be finite and positive"},
        {{0, 1, 0, 8000}, "invalid media request: waveform bucket count must be positive"},
        {{0, 1, 64, 0}, "invalid media request: waveform sample rate must be positive"},
        {{0, 250.5, 64, 8000}, "media waveform samples exceeds limit 2000000"},
    };
    for (const auto& [request, error] : refused) {
        EXPECT_EQ(display_media_error(media_waveform(decoder, tone, request, CancelFlag()).error()), error);
    }
    decoder.config.ffmpeg = "/no/such/ffmpeg";
    EXPECT_EQ(display_media_error(media_waveform(decoder, tone, {0, 250, 64, 8000}, CancelFlag()).error()),
              "media tool is unavailable: /no/such/ffmpeg");
}

TEST(DecodeCache, KeepsTheMostRecentlyUsedWithinItsBudget) {
    constexpr std::uint64_t mib = 1 << 20;
    DecodeCache cache;
    const auto value = [] { return std::make_shared<const VideoFrame>(); };
    cache.insert(DecodeKey::gif(1), value(), 600 * mib);
    EXPECT_EQ(cache.size(), 0u);
    for (std::uint64_t id = 1; id <= 3; ++id) cache.insert(DecodeKey::gif(id), value(), 200 * mib);
    EXPECT_FALSE(cache.get(DecodeKey::gif(1)));
    EXPECT_TRUE(cache.get(DecodeKey::gif(2)));
    cache.insert(DecodeKey::gif(4), value(), 200 * mib); // 3 is now the least recently used
    EXPECT_FALSE(cache.get(DecodeKey::gif(3)));
    EXPECT_TRUE(cache.get(DecodeKey::gif(2)));
    cache.insert(DecodeKey::gif(2), value(), 100 * mib);
    EXPECT_EQ(cache.total_cost(), 300 * mib);
    EXPECT_NE(DecodeKey::video_frame(1, whole_nanoseconds(1.0000000004)),
              DecodeKey::video_frame(1, whole_nanoseconds(1.0000000006)));
    EXPECT_EQ(whole_nanoseconds(-2), 0u);
    EXPECT_EQ(whole_nanoseconds(1e30), UINT64_MAX);
}

} // namespace
} // namespace corvane::media
