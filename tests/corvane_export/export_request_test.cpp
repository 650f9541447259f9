#include "corvane_export/export_request.hpp"
#include "fixtures.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace corvane::test {
namespace {

using namespace exporting;
using namespace exporting::export_errors;
namespace requests = exporting::export_requests;

constexpr double nan = std::numeric_limits<double>::quiet_NaN();

TEST(ExportJob, CountsFramesWithoutRoundingNoise) {
    EXPECT_EQ(validate_export_job(job_of(60, 0, 5, 1920, 1080)).value().frame_count, 300u);
    EXPECT_EQ(validate_export_job(job_of(24, 0.6, 1.1)).value().frame_count, 12u);
    EXPECT_EQ(validate_export_job(job_of(1, 0, 0.001)).value().frame_count, 1u);
}

TEST(ExportJob, ReportsTheFirstBrokenLimit) {
    RayTracingSettings no_samples;
    no_samples.samples_per_pixel = 0;
    ExportJobSettings traced = job_of(30, 0, 1);
    traced.render_mode = no_samples;
    const std::vector<std::pair<ExportJobSettings, ExportError>> cases{
        {job_of(30, 0, 1, 16385, 1), InvalidDimensions{16385, 1, 16384}},
        {job_of(nan, 0, 1, 16384, 16384), WorkloadTooLarge{1073741824, 1073741824, 134217728, 2199023255552}},
        {job_of(30, 0, 1, 16384, 2049), WorkloadTooLarge{134283264, 134283264, 134217728, 2199023255552}},
        {traced, Render{renderer::render_errors::InvalidRayTracingSettings{0, 4}}},
        {job_of(0, 0, 1), InvalidFps{0, 240}},
        {job_of(-0.0, 0, 1), InvalidFps{-0.0, 240}},
        {job_of(241, 0, 1), InvalidFps{241, 240}},
        {job_of(30, 1, 1), InvalidRange{1, 1}},
        {job_of(30, -1, 1), InvalidRange{-1, 1}},
        {job_of(30, 0, std::numeric_limits<double>::infinity()),
         InvalidRange{0, std::numeric_limits<double>::infinity()}},
        {job_of(240, 0, 10000), InvalidFrameCount{2400000, 1000000}},
        {job_of(240, 0, 140, 4096, 4096), WorkloadTooLarge{67108864, 67108864ull * 33600, 134217728, 2199023255552}},
    };
    for (const auto& [job, error] : cases) EXPECT_EQ(validate_export_job(job).error(), error) << describe(error);
    EXPECT_TRUE(validate_export_job(job_of(30, -0.0, 1, 16384, 2048)));
}

TEST(ExportRequest, ChecksEachKindInItsOrder) {
    const document::Project project = plain_project({1, 0, 0, 1});
    VideoEncoderSettings video = mp4_encoder_settings(job_of(30, 0, 1, 0, 0));
    video.crf = 52;
    VideoEncoderSettings webm = webm_encoder_settings(job_of(30, 0, 1));
    webm.crf = 64;
    VideoEncoderSettings quiet = prores_encoder_settings(job_of(30, 0, 1));
    quiet.audio_channels = 9;
    RayTracingSettings traced;
    ExportJobSettings traced_job = job_of(0, 0, 1);
    traced_job.render_mode = traced;
    const std::vector<std::pair<ExportRequest, ExportError>> cases{
        {requests::Mp4{"out.mp4", video, project}, InvalidH264Crf{52}},
        {requests::WebM{"out.webm", webm, project}, InvalidWebmCrf{64}},
        {requests::ProResMov{"out.mov", quiet, project}, InvalidAudioChannels{9}},
        {requests::Gif{job_of(120, 0, 1), 10, true, "a.gif", project}, InvalidGifFps{120, 100}},
        {requests::Gif{job_of(0, 0, 1), 10, true, "a.gif", project}, InvalidFps{0, 240}},
        {requests::Gif{job_of(30, 0, 1), 31, true, "a.gif", project}, InvalidGifQuantizer{31}},
        {requests::Lottie{traced_job, "a.json", project}, UnsupportedRenderMode{"Lottie"}},
        {requests::Svg{-1, "a.svg", project}, InvalidStillTime{-1}},
        {requests::PngStill{std::nullopt, -0.5, 8, 6, "a.png", project}, InvalidStillTime{-0.5}},
        {requests::PngStill{std::nullopt, 0, 8, 6, "/", project}, InvalidDestination{"/"}},
    };
    for (const auto& [request, error] : cases) EXPECT_EQ(validate_export_request(request).error(), error);
    EXPECT_TRUE(validate_export_request(requests::PngStill{std::nullopt, -0.0, 8, 6, "a.png", project}));
    EXPECT_TRUE(validate_export_request(requests::Svg{0, "a.svg", project}));
}

TEST(ExportRequest, NeedsAnOrdinaryLastName) {
    for (const char* bad : {"", "/", ".", "..", "out/..", "./."}) EXPECT_FALSE(check_destination(bad)) << bad;
    for (const char* good : {"out/", "a.png", "/tmp/./a.png", "-x/a.png"}) EXPECT_TRUE(check_destination(good)) << good;
}

TEST(ExportRequest, KeepsCompositionsWithinTheirLength) {
    CompositionTimeline timeline;
    timeline.total_duration = 4;
    const auto request = [&](double end) {
        return ExportRequest(requests::Mp4Composition{timeline, "a.mp4", mp4_encoder_settings(job_of(30, 0, end))});
    };
    EXPECT_TRUE(validate_export_request(request(4)));
    EXPECT_EQ(validate_export_request(request(4.000001)).error(),
              ExportError(CompositionRangeExceedsDuration{0, 4.000001, 4}));
}

TEST(VideoEncoderSettings, BuildersSetTheirQuality) {
    EXPECT_EQ(mp4_encoder_settings({}).crf, 18);
    EXPECT_EQ(webm_encoder_settings({}).crf, 24);
    const VideoEncoderSettings prores = prores_encoder_settings(job_of(24, 1, 2));
    EXPECT_EQ(prores.crf, 0);
    EXPECT_EQ(prores.audio_sample_rate, 48000u);
    EXPECT_EQ(prores.audio_channels, 2);
    EXPECT_EQ(prores.video_encoder, 4);
    EXPECT_EQ(prores.job.end_seconds, 2);
    EXPECT_EQ(prores.encoder_path.filename(), "ffmpeg");
}

} // namespace
} // namespace corvane::test
