#include "corvane_export/encoder_arguments.hpp"
#include "fixtures.hpp"

#include <fmt/format.h>
#include <gmock/gmock.h>

#include <limits>

namespace corvane::test {
namespace {

using namespace exporting;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

constexpr double forever = std::numeric_limits<double>::infinity();

std::string joined(const std::vector<std::string>& args) { return fmt::format("{}", fmt::join(args, " ")); }

TEST(EncoderArguments, FeedRawFramesToTheChosenEncoder) {
    EncoderArguments inputs;
    inputs.output = "/tmp/out/encoded.mp4";
    inputs.width = 1920;
    inputs.height = 1080;
    inputs.frame_count = 300;
    inputs.crf = 18;
    inputs.end_seconds = 5;
    inputs.fps = 60;
    inputs.encoder = VideoEncoderKind::VideoToolboxH264;
    EXPECT_EQ(joined(build_encoder_arguments(inputs)),
              "-hide_banner -loglevel error -y -f rawvideo -pix_fmt rgba -video_size 1920x1080 -framerate 60 -i "
              "pipe:0 -map 0:v:0 -frames:v 300 -c:v h264_videotoolbox -b:v 0 -q:v 65 -allow_sw 0 -pix_fmt yuv420p "
              "-movflags +faststart -vf scale=out_color_matrix=bt709:out_range=tv,format=yuv420p,setparams=range=tv:"
              "color_primaries=bt709:color_trc=bt709:colorspace=bt709 -colorspace bt709 -color_primaries bt709 "
              "-color_trc bt709 -f mp4 /tmp/out/encoded.mp4");
    inputs.width = 1921;
    inputs.encoder = VideoEncoderKind::SoftwareH264;
    EXPECT_THAT(joined(build_encoder_arguments(inputs)),
                HasSubstr("-c:v libx264 -crf 18 -pix_fmt yuv420p -movflags +faststart -vf "
                          "pad=ceil(iw/2)*2:ceil(ih/2)*2,scale"));
    inputs.container = ContainerKind::Mov;
    inputs.encoder = VideoEncoderKind::SoftwareProRes;
    EXPECT_THAT(joined(build_encoder_arguments(inputs)),
                HasSubstr("-profile:v 4 -vendor apl0 -pix_fmt yuva444p10le -movflags +faststart -vf scale="));
}

TEST(EncoderArguments, TryTheHardwareEncoderFirstWhenPreferred) {
    using Kind = VideoEncoderKind;
    EXPECT_THAT(video_encoder_candidates(false, 4), ElementsAre(Kind::VideoToolboxH264, Kind::SoftwareH264));
    EXPECT_THAT(video_encoder_candidates(true, 0), ElementsAre(Kind::VideoToolboxProRes, Kind::SoftwareProRes));
    EXPECT_THAT(video_encoder_candidates(false, 1), ElementsAre(Kind::SoftwareH264));
}

TEST(EncoderArguments, WriteNumbersWithNineDigitsAtMost) {
    const std::vector<std::pair<double, std::string>> cases{{30, "30"},   {1.0 / 3, "0.333333333"}, {0, "0"},
                                                            {-0.0, "-0"}, {0.8f, "0.800000012"},    {2.5, "2.5"}};
    for (const auto& [value, text] : cases) EXPECT_EQ(format_encoder_number(value), text);
}

document::MediaTrack track_at(double start, double rate = 1) {
    document::MediaTrack track{.name = "music", .asset = 7};
    track.playback.start_seconds = start;
    track.playback.trim_end_seconds = 4;
    track.playback.playback_rate = rate;
    return track;
}

TEST(EncoderArguments, DelayAndMixTheAudioTracks) {
    EncoderArguments inputs;
    inputs.output = "/o.mp4";
    inputs.end_seconds = 5;
    inputs.fps = 30;
    inputs.audio_inputs = {{"/in/audio_0000.media", track_at(2), 0, forever}};
    const std::string one = joined(build_encoder_arguments(inputs));
    EXPECT_THAT(
        one, HasSubstr("-i /in/audio_0000.media -filter_complex [1:a:0]atrim=start=0:end=4,asetpts=PTS-"
                       "STARTPTS,atempo=1,aresample=48000,volume=1,adelay=96000S:all=1,atrim=start=0:end=5,"
                       "asetpts=PTS-STARTPTS[a0];[a0]apad=whole_dur=5,atrim=duration=5[aout] -map 0:v:0 -map [aout]"));
    EXPECT_THAT(one, HasSubstr("-i pipe:0 -protocol_whitelist file -format_whitelist "));
    EXPECT_THAT(one, Not(HasSubstr("-i pipe:0 -i"))) << "every staged file is read as local media only";
    EXPECT_THAT(one, HasSubstr("-map [aout] -c:v libx264 -crf 0"));
    EXPECT_THAT(one, HasSubstr("-c:a aac -ar 48000 -ac 2 -t 5 -f mp4 /o.mp4"));

    inputs.audio_inputs.push_back({"/in/audio_0001.media", track_at(0, 4), 3, 5});
    inputs.audio_inputs.back().track.playback.end_behavior = document::MediaEndBehavior::Loop;
    const std::string two = joined(build_encoder_arguments(inputs));
    EXPECT_THAT(two, HasSubstr("[2:a:0]atrim=start=0:end=4,asetpts=PTS-STARTPTS,atempo=2,atempo=2,aresample=48000,"
                               "volume=1,aloop=loop=-1:size=48000,adelay=144000S:all=1,atrim=start=0:end=5"));
    EXPECT_THAT(two, HasSubstr("[a0][a1]amix=inputs=2:duration=longest:normalize=0,apad=whole_dur=5"));

    inputs.audio_inputs = {{"/a", track_at(0, 0.01), 0, forever}};
    EXPECT_THAT(joined(build_encoder_arguments(inputs)),
                HasSubstr("atempo=0.5,atempo=0.5,atempo=0.5,atempo=0.5,atempo=0.5,atempo=0.5,atempo=0.64,"));
}

struct AudioProject {
    document::Project project = plain_project({0, 0, 0, 1});
    std::uint64_t next_id = 1;

    document::MediaTrack& add(document::MediaTrack track, bool sound = true) {
        document::MediaAsset asset;
        asset.id = next_id++;
        asset.metadata.kind = document::MediaKind::Audio;
        if (sound) asset.metadata.audio = document::AudioStreamMetadata{48000, 2};
        asset.bytes = SharedBytes(Bytes{1, 2, 3});
        project.media.push_back(asset);
        track.asset = asset.id;
        const document::MediaTrackID id{Uuid{9, asset.id}};
        project.media_tracks.insert(id, track);
        return *project.media_tracks.find(id);
    }
    std::vector<std::uint64_t> heard(double from, double to, double segment_start = 0, double segment_end = forever) {
        std::vector<std::uint64_t> assets;
        for (const AudibleTrack& audible : collect_audible_tracks(project, from, to, segment_start, segment_end)) {
            assets.push_back(audible.asset->id);
        }
        return assets;
    }
};

TEST(AudibleTracks, AreThoseThatSoundWithinTheRange) {
    AudioProject audio;
    audio.add(track_at(0));                                                            // 1: heard
    audio.add(track_at(0)).playback.muted = true;                                      // 2
    audio.add(track_at(0)).playback.volume = 0;                                        // 3
    audio.add(track_at(-10));                                                          // 4: over before 2 s
    audio.add(track_at(-10)).playback.end_behavior = document::MediaEndBehavior::Loop; // 5: heard
    audio.add(track_at(0), false).solo = true; // 6: silent, so its solo counts for nothing
    EXPECT_THAT(audio.heard(2, 8), ElementsAre(1, 5));
    audio.add(track_at(12)); // 7: starts after the segment ends
    EXPECT_THAT(audio.heard(2, 20, 0, 10), ElementsAre(1, 5));
    EXPECT_THAT(audio.heard(5, 20, 0, 5), ElementsAre());
    audio.add(track_at(0)).solo = true; // 8
    EXPECT_THAT(audio.heard(0, 8), ElementsAre(8));
    EXPECT_EQ(staged_audio_name(12), "audio_0012.media");
}

} // namespace
} // namespace corvane::test
