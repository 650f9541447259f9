#include "corvane_base/fnv.hpp"
#include "corvane_media/ffmpeg/frame_timeline.hpp"
#include "corvane_media/media_import.hpp"
#include "corvane_media/playback/media_frames.hpp"
#include "media_files.hpp"
#include "support/scratch_folder.hpp"

#include <fmt/format.h>
#include <gmock/gmock.h>

namespace corvane::media {
namespace {

using document::MediaEndBehavior;
using document::MediaKind;
using document::MediaPlayback;
using testing::HasSubstr;

const document::EntityID screen{Uuid{0, 1}};

document::MediaAsset asset_of(SharedBytes bytes, MediaKind kind, std::string container,
                              std::optional<document::PixelDimensions> dimensions = {}) {
    document::MediaAsset asset;
    asset.id = fnv1a(bytes.span());
    asset.bytes = std::move(bytes);
    asset.metadata = {.kind = kind, .name = "clip", .container = std::move(container), .dimensions = dimensions};
    return asset;
}

const document::MediaAsset& numbered_video() {
    static const document::MediaAsset asset =
        asset_of(test::media_bytes("numbered.mp4"), MediaKind::Video, "mp4", document::PixelDimensions{32, 16});
    return asset;
}

/// A project that plays `asset` onto one entity, by each of `playbacks` in turn.
document::Project playing(const document::MediaAsset& asset, std::vector<MediaPlayback> playbacks) {
    document::Project project = document::new_project("media", {{0, 0}, {32, 16}});
    project.media.push_back(asset);
    std::uint64_t next = 1;
    for (const MediaPlayback& playback : playbacks) {
        project.media_tracks.insert(document::MediaTrackID{Uuid{2, next++}},
                                    {.name = "track", .asset = asset.id, .entity = screen, .playback = playback});
    }
    return project;
}

std::optional<int> shown_number(MediaFramePlayer& player, const document::Project& project, double seconds) {
    MediaImageMap images;
    player.find_frames(project, seconds, CancelFlag(), images);
    if (!images.contains(screen)) return std::nullopt;
    return test::frame_number(*images.at(screen).pixels);
}

MediaPlayback trimmed(double start, double trim_start, double trim_end, double rate, MediaEndBehavior end) {
    return {.start_seconds = start,
            .trim_start_seconds = trim_start,
            .trim_end_seconds = trim_end,
            .playback_rate = rate,
            .end_behavior = end};
}

TEST(MediaSourceTime, MapsTheProjectsTimeIntoTheTrim) {
    using enum MediaEndBehavior;
    const std::tuple<MediaPlayback, double, std::optional<double>> cases[] = {
        {trimmed(2, 0, 5, 1, Stop), 1.9, std::nullopt},
        {trimmed(2, 0.5, 5, 1, Stop), 2, 0.5},
        {trimmed(2, 1, 3, 2, Loop), 3.5, 2},
        {trimmed(2, 1, 3, 2, Freeze), 3.5, 3},
        {trimmed(2, 1, 3, 2, Stop), 3.5, std::nullopt},
        {trimmed(0, 1, 3, 0, Loop), 1, std::nullopt},
        {trimmed(0, 1, 1, 1, Loop), 1, std::nullopt},
        {trimmed(0, 1, NAN, 1, Loop), 1, std::nullopt},
        {trimmed(0, 0, 1, 1, Loop), NAN, std::nullopt},
    };
    for (const auto& [playback, seconds, source] : cases) {
        EXPECT_EQ(media_source_time(playback, seconds), source) << seconds << " " << int(playback.end_behavior);
    }
}

TEST(MediaFrames, ShowTheTrimmedPictureOfEachEndBehaviour) {
    using enum MediaEndBehavior;
    const std::pair<MediaEndBehavior, std::optional<int>> cases[] = {{Loop, 20}, {Freeze, 29}, {Stop, std::nullopt}};
    for (const auto& [end, number] : cases) {
        MediaFramePlayer player;
        const auto project = playing(numbered_video(), {trimmed(0.5, 1, 3, 2, end)});
        EXPECT_EQ(shown_number(player, project, 0.5 + 1.5), number) << int(end);
        EXPECT_THAT(player.take_failures(), testing::IsEmpty());
    }
}

TEST(MediaFrames, ShowTheSamePicturesAsASeekOfTheDecoder) {
    MediaFramePlayer player;
    const auto project = playing(numbered_video(), {trimmed(0, 0, 3, 1, MediaEndBehavior::Freeze)});
    // Forward in small steps, a jump back, a jump ahead, between pictures and past the last.
    for (const double seconds : {0.0, 0.04, 0.1, 0.15, 0.2, 0.31, 2.0, 0.5, 0.55, 2.95, 1.2, 3.0}) {
        const std::string command = "ffmpeg -v error -i '" + test::media_file("numbered.mp4").string() + "' -ss " +
                                    std::to_string(seconds) + " -frames:v 1 -f rawvideo -pix_fmt rgba -";
        const auto seek = test::run_command(command);
        const std::optional<int> expected = seek.text.empty()
                                                ? std::optional(29) // past the last picture: the last one
                                                : test::frame_number(Bytes(seek.text.begin(), seek.text.end()));
        EXPECT_EQ(shown_number(player, project, seconds), expected) << seconds;
    }
}

TEST(MediaFrames, ShowTheLastPictureOfAGifAtItsEnd) {
    const auto gif = asset_of(test::media_bytes("clip.gif"), MediaKind::AnimatedGif, "gif");
    const auto decoded = decode_animated_gif(gif.bytes.span(), {}).value();
    MediaFramePlayer player;
    const auto project = playing(gif, {trimmed(0, 0, decoded.duration_seconds, 1, MediaEndBehavior::Freeze)});
    MediaImageMap images;
    player.find_frames(project, 10, CancelFlag(), images);
    EXPECT_EQ(*images.at(screen).pixels, *decoded.frames.back().pixels);
    player.find_frames(project, 0.15, CancelFlag(), images);
    EXPECT_EQ(*images.at(screen).pixels, *decoded.frames[1].pixels);
}

TEST(MediaFrames, ShowATurnedVideoAtTheSizeItWasImportedWith) {
    const auto turned = test::media_file("turned.mp4", "-i '" + test::media_file("numbered.mp4").string() +
                                                           "' -c copy -metadata:s:v:0 rotate=90");
    const document::MediaAsset asset = import_media_file(turned).value().asset;
    MediaFramePlayer player;
    MediaImageMap images;
    player.find_frames(playing(asset, {trimmed(0, 0, 3, 1, MediaEndBehavior::Stop)}), 1, CancelFlag(), images);
    ASSERT_TRUE(images.contains(screen)) << display_media_error(player.take_failures().at(0).error);
    EXPECT_EQ(images.at(screen).width, 16u);
    EXPECT_EQ(images.at(screen).height, 32u);
    EXPECT_EQ(test::frame_number(*images.at(screen).pixels), 10);
}

TEST(MediaFrames, LetTheLaterTrackOnAnEntityWin) {
    MediaFramePlayer player;
    const auto project = playing(
        numbered_video(), {trimmed(0, 0, 3, 1, MediaEndBehavior::Stop), trimmed(0, 1, 3, 1, MediaEndBehavior::Stop)});
    EXPECT_EQ(shown_number(player, project, 0.5), 15);
}

TEST(MediaFrames, ReportEachFailureOnceWhileItLasts) {
    const auto playlist =
        asset_of(SharedBytes::copy_of(bytes_of("#EXTM3U\n#EXT-X-TARGETDURATION:3\n#EXTINF:3,\nfile:" +
                                               test::media_file("numbered.mp4").string() + "\n#EXT-X-ENDLIST\n")),
                 MediaKind::Video, "mp4", document::PixelDimensions{32, 16});
    const auto audio = asset_of(test::media_bytes("tone.wav"), MediaKind::Audio, "wav");
    MediaDecoder missing;
    missing.config.ffmpeg = missing.config.ffprobe = "/no/such/tool";
    struct Case {
        document::MediaAsset asset;
        MediaDecoder decoder;
        std::string error;
    };
    const Case cases[] = {
        {playlist, {}, "not on whitelist"},
        {audio, {}, "unsupported media: audio assets have no visual frame"},
        {numbered_video(), missing, "media tool is unavailable: /no/such/tool"},
    };
    for (const Case& c : cases) {
        MediaFramePlayer player(c.decoder);
        const auto project = playing(c.asset, {trimmed(0, 0, 1, 1, MediaEndBehavior::Loop)});
        EXPECT_EQ(shown_number(player, project, 0.1), std::nullopt);
        const auto failures = player.take_failures();
        ASSERT_EQ(failures.size(), 1u);
        EXPECT_EQ(failures[0].asset, c.asset.id);
        EXPECT_THAT(display_media_error(failures[0].error), HasSubstr(c.error));
        EXPECT_EQ(shown_number(player, project, 0.2), std::nullopt);
        EXPECT_THAT(player.take_failures(), testing::IsEmpty());
    }
}

TEST(MediaFrames, TryAgainAtTheNextFrameAndTellOfAFailureAfterAShownPictureAgain) {
    const test::ScratchFolder tools;
    // Fails whenever its marker is there, as a decoder on a busy machine may time out now and then.
    const auto flaky = tools.write("ffmpeg", "#!/bin/sh\n[ -e \"$0.fail\" ] && { echo busy >&2; exit 1; }\n"
                                             "exec ffmpeg \"$@\"\n");
    std::filesystem::permissions(flaky, std::filesystem::perms::owner_all);
    const auto fail_from_now = [&](bool failing) {
        if (failing)
            tools.write("ffmpeg.fail", "");
        else
            std::filesystem::remove(tools / "ffmpeg.fail");
    };
    MediaDecoder decoder;
    decoder.config.ffmpeg = flaky;
    MediaFramePlayer player(decoder);
    const auto project = playing(numbered_video(), {trimmed(0, 0, 3, 1, MediaEndBehavior::Stop)});

    fail_from_now(true);
    EXPECT_EQ(shown_number(player, project, 0.5), std::nullopt);
    EXPECT_EQ(shown_number(player, project, 0.6), std::nullopt);
    EXPECT_THAT(player.take_failures(), testing::SizeIs(1));
    fail_from_now(false);
    EXPECT_EQ(shown_number(player, project, 0.7), 7) << "the video stayed on its poster";

    // A long jump back starts the decoder again, which fails again.
    fail_from_now(true);
    EXPECT_EQ(shown_number(player, project, 0.1), std::nullopt);
    EXPECT_THAT(player.take_failures(), testing::SizeIs(1));
}

} // namespace
} // namespace corvane::media

namespace corvane::media {
namespace {

TEST(FrameTimeline, PicksPicturesAsTheDecodersSeekRoundsThem) {
    // Ten pictures a second in ticks of 1/10240 s, from a file that starts at 0.5 s; the packets come in decoding
    // order, and one is cut by an edit list.
    std::string packets;
    for (const int picture : {0, 2, 1, 3, 4})
        packets += fmt::format(R"({{"pts": {}, "flags": "__"}},)", 5120 + 1024 * picture);
    packets += R"({"pts": 4096, "flags": "_D"}, {"flags": "K_"})";
    const std::string reply = R"({"packets": [)" + packets + R"(], "streams": [{"time_base": "1/10240"}],
                                 "format": {"start_time": "0.500000"}})";
    const FrameTimeline timeline = read_frame_list(reply).value();
    ASSERT_EQ(timeline.size(), 5u);
    const std::pair<double, std::size_t> cases[] = {
        {0, 0}, {0.05, 1}, {0.1, 1}, {0.10004, 1}, {0.1001, 2}, {0.3999999999, 4}, {0.41, 4}, {100, 4},
    };
    for (const auto& [seconds, index] : cases) EXPECT_EQ(timeline.index_at(seconds), index) << seconds;
    EXPECT_EQ(timeline.seconds_of(2), 0.2);
    EXPECT_EQ(timeline.seek_text_before(2), "0.150000");
    EXPECT_EQ(seek_microseconds("1.2345678"), 1'234'567);
    EXPECT_EQ(seek_microseconds("-0.5"), -500'000);
    EXPECT_FALSE(read_frame_list(R"({"packets": [], "streams": [{"time_base": "1/0"}]})"));
    EXPECT_FALSE(read_frame_list(R"({"packets": [{"flags": "K_"}], "streams": [{"time_base": "1/25"}]})"));
}

} // namespace
} // namespace corvane::media
