#include "corvane_base/fnv.hpp"
#include "corvane_export/raster_export.hpp"
#include "fixtures.hpp"

#include <gmock/gmock.h>

#include <cstring>
#include <sstream>
#include <thread>

namespace corvane::test {
namespace {

using namespace exporting;
using namespace exporting::export_errors;
namespace requests = exporting::export_requests;
using testing::HasSubstr;

struct VideoExport : RasterExportRun {
    static VideoEncoderSettings settings(VideoEncoderSettings video, std::uint8_t preference = 4) {
        video.encoder_path = "/usr/bin/ffmpeg";
        video.video_encoder = preference;
        return video;
    }
};

/// The top-left pixel of frame `n` as ffmpeg decodes it, which converts by the colour matrix the file is tagged with.
std::array<int, 3> decoded_pixel(const std::filesystem::path& video, int n) {
    const auto pixel =
        run_command(fmt::format("ffmpeg -v error -i '{}' -vf 'select=eq(n\\,{})' -frames:v 1 -f rawvideo "
                                "-pix_fmt rgb24 - | od -An -tu1 -N3",
                                video.string(), n));
    std::array<int, 3> rgb{-1, -1, -1};
    EXPECT_EQ(std::sscanf(pixel.text.c_str(), "%d %d %d", &rgb[0], &rgb[1], &rgb[2]), 3) << pixel.text;
    return rgb;
}

TEST_F(VideoExport, CountsTheFramesOfTheRange) {
    const auto outcome = run(requests::Mp4{
        folder / "range.mp4", settings(mp4_encoder_settings(job_of(24, 0.6, 1.1, 16, 16))), plain_project(red)});
    ASSERT_TRUE(outcome) << describe(outcome.error());
    EXPECT_EQ(outcome->frame_count, 12u);
    EXPECT_EQ(probe(folder / "range.mp4", "-count_frames -select_streams v:0 -show_entries "
                                          "stream=codec_name,nb_read_frames,color_space -of csv=p=0"),
              "h264,bt709,12\n");
    const auto progress = progress_of(drain(channel));
    EXPECT_EQ(progress.back(), (ExportProgress{12, 12, 0.6 + 11 / 24.0, 0, ExportStage::Encode}));
    EXPECT_EQ(folder.names(), std::vector<std::string>{"range.mp4"});
}

TEST_F(VideoExport, PadsAnOddSizeForH264) {
    const auto outcome = run(requests::Mp4{
        folder / "odd.mp4", settings(mp4_encoder_settings(job_of(10, 0, 0.2, 15, 9))), plain_project(red)});
    ASSERT_TRUE(outcome) << describe(outcome.error());
    EXPECT_EQ(probe(folder / "odd.mp4", "-select_streams v:0 -show_entries stream=width,height -of csv=p=0"),
              "16,10\n");
}

TEST_F(VideoExport, KeepsAlphaInProResAndVp9) {
    const document::Project clear = plain_project({0, 1, 0, 0.5});
    ASSERT_TRUE(run(requests::ProResMov{folder / "clear.mov",
                                        settings(prores_encoder_settings(job_of(10, 0, 0.2, 16, 16))), clear}));
    EXPECT_THAT(probe(folder / "clear.mov", "-select_streams v:0 -show_entries stream=codec_name,pix_fmt -of csv=p=0"),
                HasSubstr("prores,yuva444p"));
    EXPECT_EQ(probe(folder / "clear.mov", "-select_streams v:0 -show_entries stream=color_space -of csv=p=0"),
              "bt709\n");
    ASSERT_TRUE(
        run(requests::WebM{folder / "clear.webm", settings(webm_encoder_settings(job_of(10, 0, 0.2, 16, 16))), clear}));
    EXPECT_THAT(probe(folder / "clear.webm",
                      "-select_streams v:0 -show_entries stream=codec_name:stream_tags=alpha_mode "
                      "-of csv=p=0"),
                HasSubstr("vp9,1"));
}

TEST_F(VideoExport, ShowsTheSecondProjectOfAChainAtItsStart) {
    document::ProjectMap projects;
    const document::ProjectID first{Uuid{0, 1}}, second{Uuid{0, 2}};
    document::Project red_project = plain_project(red, 16, 16, 2);
    red_project.next_project = second;
    projects.insert(first, red_project);
    projects.insert(second, plain_project(blue, 16, 16, 2));
    const auto outcome =
        run(requests::Mp4Composition{resolve_composition_chain(projects, first).value(), folder / "chain.mp4",
                                     settings(mp4_encoder_settings(job_of(10, 1.5, 2.5, 16, 16)))});
    ASSERT_TRUE(outcome) << describe(outcome.error());
    // Frame 5 is the one at 2.0 s.
    const auto [r, g, b] = decoded_pixel(folder / "chain.mp4", 5);
    EXPECT_LT(r, 20);
    EXPECT_GT(b, 230);
}

// Converted by one matrix and tagged with another, a mid tone would come back several steps off.
TEST_F(VideoExport, GivesBackTheColoursItWasGiven) {
    const document::Project tone = plain_project({0.8f, 0.4f, 0.2f, 1}, 16, 16);
    const ExportJobSettings job = job_of(10, 0, 0.2, 16, 16);
    const std::pair<std::string, ExportRequest> cases[] = {
        {"tone.mp4", requests::Mp4{folder / "tone.mp4", settings(mp4_encoder_settings(job)), tone}},
        {"tone.mov", requests::ProResMov{folder / "tone.mov", settings(prores_encoder_settings(job)), tone}},
        {"tone.webm", requests::WebM{folder / "tone.webm", settings(webm_encoder_settings(job)), tone}},
    };
    for (const auto& [name, request] : cases) {
        const auto outcome = run(request);
        ASSERT_TRUE(outcome) << name << ": " << describe(outcome.error());
        const std::array<int, 3> expected{204, 102, 51};
        const std::array<int, 3> decoded = decoded_pixel(folder / name, 0);
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(decoded[c], expected[c], 3) << name << " channel " << c;
    }
}

TEST_F(VideoExport, KeepsATrackSilentUntilItStarts) {
    const auto tone = folder / "tone.wav";
    ASSERT_TRUE(
        run_command("ffmpeg -v error -f lavfi -i sine=frequency=440:duration=1 -ar 48000 '" + tone.string() + "'")
            .succeeded);
    document::Project project = plain_project(red, 16, 16, 3);
    document::MediaAsset asset;
    asset.bytes = SharedBytes(read_file(tone, UINT32_MAX).value());
    asset.id = fnv1a(asset.bytes.span());
    asset.metadata = {.kind = document::MediaKind::Audio,
                      .name = "tone",
                      .duration_seconds = 1,
                      .container = "wav",
                      .codec = "pcm_s16le",
                      .audio = document::AudioStreamMetadata{48000, 1}};
    project.media.push_back(asset);
    document::MediaTrack track{.name = "tone", .asset = asset.id};
    track.playback.start_seconds = 2;
    track.playback.trim_end_seconds = 1;
    project.media_tracks.insert(document::MediaTrackID{Uuid{5, 5}}, track);

    const auto outcome =
        run(requests::Mp4{folder / "tone.mp4", settings(mp4_encoder_settings(job_of(10, 0, 3, 16, 16))), project});
    ASSERT_TRUE(outcome) << describe(outcome.error());
    const auto loudness = [&](double from, double length) {
        const auto output = run_command(fmt::format("ffmpeg -v error -ss {} -t {} -i '{}' -f s16le -ac 1 -ar 8000 - | "
                                                    "od -An -td2 -v",
                                                    from, length, (folder / "tone.mp4").string()));
        int loudest = 0;
        std::istringstream values(output.text);
        for (int sample = 0; values >> sample;) loudest = std::max(loudest, std::abs(sample));
        return loudest;
    };
    EXPECT_LT(loudness(0, 1.9), 30);
    EXPECT_GT(loudness(2.2, 0.5), 1000);
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"tone.mp4", "tone.wav"}));
}

TEST_F(VideoExport, FallsBackAndReportsWhatEachEncoderSaid) {
    const auto failing = fake_encoder(folder, "failing", "cat >/dev/null; echo boom >&2; exit 3");
    folder.write("keep.mp4", "old");
    VideoEncoderSettings video = settings(mp4_encoder_settings(job_of(10, 0, 0.3, 16, 16)));
    video.encoder_path = failing;
    EXPECT_EQ(run(requests::Mp4{folder / "keep.mp4", video, plain_project(red)}).error(),
              ExportError(EncoderFailed{3, "VideoToolbox H.264 failed: boom; software H.264 failed: boom"}));
    EXPECT_EQ(folder.read("keep.mp4"), "old");
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"failing", "keep.mp4"}));
}

// Only the encoders that the program lists are started: a build without the hardware one goes straight to software.
TEST_F(VideoExport, PassesOverEncodersThatAreNotListed) {
    const auto attempts = folder / "attempts";
    const auto software_only = fake_encoder(
        folder, "software-only",
        fmt::format("if [ \"$2\" = -encoders ]; then echo ' V....D libx264  H.264'; echo ' V..... prores_ks  ProRes'; "
                    "exit 0; fi\necho \"$*\" >> '{}'; cat >/dev/null; echo 'no room' >&2; exit 3",
                    attempts.string()));
    VideoEncoderSettings mp4 = settings(mp4_encoder_settings(job_of(10, 0, 0.3, 16, 16)));
    VideoEncoderSettings prores = settings(prores_encoder_settings(job_of(10, 0, 0.3, 16, 16)));
    mp4.encoder_path = prores.encoder_path = software_only;
    const std::pair<ExportRequest, std::string_view> cases[] = {
        {requests::Mp4{folder / "a.mp4", mp4, plain_project(red)}, "-c:v libx264 "},
        {requests::ProResMov{folder / "a.mov", prores, plain_project(red)}, "-c:v prores_ks "},
    };
    for (const auto& [request, encoder] : cases) {
        const auto failed = run(request);
        EXPECT_EQ(failed.error(), ExportError(EncoderFailed{3, "no room"})) << describe(failed.error());
        const std::string tried = folder.read("attempts");
        EXPECT_EQ(std::ranges::count(tried, '\n'), 1) << tried;
        EXPECT_THAT(tried, HasSubstr(encoder));
        std::filesystem::remove(attempts);
    }
}

TEST_F(VideoExport, HearsAnEncoderThatDies) {
    const auto dying = fake_encoder(folder, "dying", "echo dying >&2; exit 4");
    VideoEncoderSettings video = settings(mp4_encoder_settings(job_of(10, 0, 1, 256, 256)), 1);
    video.encoder_path = dying;
    const auto died = run(requests::Mp4{folder / "out.mp4", video, plain_project(red)});
    EXPECT_EQ(died.error(), ExportError(EncoderFailed{4, "dying"})) << describe(died.error());
    EXPECT_EQ(folder.names(), std::vector<std::string>{"dying"});
}

TEST_F(VideoExport, TakesNoFolderNameForAnOption) {
    std::filesystem::create_directories(folder / "-x");
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(folder.path());
    const auto outcome = run(
        requests::WebM{"-x/out.webm", settings(webm_encoder_settings(job_of(10, 0, 0.2, 16, 16))), plain_project(red)});
    std::filesystem::current_path(previous);
    ASSERT_TRUE(outcome) << describe(outcome.error());
    EXPECT_TRUE(std::filesystem::is_regular_file(folder / "-x" / "out.webm"));
}

TEST_F(VideoExport, LeavesNothingWhenCancelledOrUnwritable) {
    const auto blocked = folder.write("file", "");
    EXPECT_TRUE(std::holds_alternative<StagingDirectoryCreation>(
        run(requests::Mp4{blocked / "a.mp4", settings(mp4_encoder_settings(job_of(10, 0, 1, 16, 16))),
                          plain_project(red)})
            .error()));

    folder.write("late.mp4", "old");
    channel = ExportEventChannel(1);
    ExportResult<ExportOutcome> result = fail(ExportError(Cancelled{}));
    std::thread worker([&] {
        result = run(requests::Mp4{folder / "late.mp4", settings(mp4_encoder_settings(job_of(10, 0, 5, 16, 16))),
                                   plain_project(red)});
        channel.close();
    });
    while (auto event = channel.receive()) {
        const auto* progress = std::get_if<ExportProgress>(&*event);
        if (progress && progress->completed_frames >= 3) cancel.cancel();
    }
    worker.join();
    const auto* cancelled = std::get_if<Cancelled>(&result.error());
    ASSERT_NE(cancelled, nullptr) << describe(result.error());
    EXPECT_LT(cancelled->completed, 50u);
    EXPECT_EQ(folder.read("late.mp4"), "old");
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"file", "late.mp4"}));
}

} // namespace
} // namespace corvane::test
