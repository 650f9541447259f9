#include "corvane_export/export_job.hpp"
#include "corvane_export/lottie/lottie_export.hpp"
#include "fixtures.hpp"

#include <gmock/gmock.h>

namespace corvane::test {
namespace {

using namespace exporting;
using namespace exporting::export_errors;
namespace requests = exporting::export_requests;

std::vector<ExportEvent> all_events(const ExportJob& job) {
    std::vector<ExportEvent> events;
    while (auto event = job.events.receive()) events.push_back(std::move(*event));
    return events;
}

TEST(ExportJobStart, RefusesAnInvalidRequestBeforeAnyThread) {
    EXPECT_EQ(start_export_job(requests::Gif{job_of(120, 0, 1), 10, true, "a.gif", plain_project({})}).error(),
              ExportError(InvalidGifFps{120, 100}));
}

TEST(ExportJobStart, SendsProgressThenOneFinalEvent) {
    const ScratchFolder folder;
    ExportJob job =
        start_export_job(requests::PngStill{std::nullopt, 0, 8, 6, folder / "still.png", plain_project({0, 1, 0, 1})})
            .value();
    const auto events = all_events(job);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(std::get<ExportProgress>(events[0]), (ExportProgress{1, 1, 0, 0, ExportStage::Render}));
    EXPECT_EQ(std::get<ExportFinished>(events[1]).outcome, (ExportOutcome{folder / "still.png", {}, 1}));
    EXPECT_EQ(picture_of(folder / "still.png").at(0, 0), (Pixel{0, 255, 0, 255}));
}

TEST(ExportJobStart, DrawsTheThreeDPartOfAStill) {
    const ScratchFolder folder;
    document::Project project = plain_project({0, 0, 1, 1}, 80, 60);
    project.camera_3d = {.enabled = true, .position = {40, 30, 150}, .target = {40, 30, 0}};
    document::Entity sphere = document::new_shape_entity(
        {document::EllipseGeometry{{40, 40}}, document::WireFill{{1, 0, 0, 1}, document::SolidPaint{}}, {}});
    sphere.transform.position = {20, 10};
    const document::EntityID id{Uuid{0, 1}};
    project.entities.insert(id, std::move(sphere));
    project.hierarchy.push_back(id);
    project.entities_3d.insert(id, document::Entity3d{.geometry = document::SphereGeometry3d{}});
    ExportJob job =
        start_export_job(requests::PngStill{std::nullopt, 0, 80, 60, folder / "still.png", project}).value();
    const auto events = all_events(job);
    ASSERT_TRUE(std::holds_alternative<ExportFinished>(events.back()));
    const Picture still = picture_of(folder / "still.png");
    EXPECT_GT(still.at(40, 30)[0], still.at(40, 30)[2]) << "the sphere in the middle";
    EXPECT_EQ(still.at(2, 2), (Pixel{0, 0, 255, 255}));
}

TEST(ExportJobStart, EndsCancelledJobsWithTheFramesDone) {
    const ScratchFolder folder;
    ExportJob job =
        start_export_job(requests::PngSequence{job_of(10, 0, 100), folder / "frames", plain_project({})}).value();
    job.cancel.cancel();
    const auto events = all_events(job);
    const auto& failed = std::get<ExportFailed>(events.back());
    const auto& cancelled = std::get<Cancelled>(failed.error);
    EXPECT_EQ(cancelled.total, 1000u);
    EXPECT_LT(cancelled.completed, 1000u);
    EXPECT_TRUE(folder.names().empty());
}

unsigned mode_of(const std::filesystem::path& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// A file published whole (a still, a GIF, Lottie, SVG) is its owner's alone; a sequence's folder and frames, and the
// video that the encoder writes, take the process's file-creation mask as any new folder or file does.
TEST(ExportJobStart, GivesEachOutputTheModeOfItsKind) {
    if (!run_command("command -v ffmpeg").succeeded) GTEST_SKIP() << "ffmpeg is not installed";
    const ScratchFolder folder;
    const struct Mask {
        mode_t previous = ::umask(027);
        ~Mask() { ::umask(previous); }
    } mask;
    VideoEncoderSettings video = mp4_encoder_settings(job_of(10, 0, 0.2, 16, 16));
    video.encoder_path = "/usr/bin/ffmpeg";
    video.video_encoder = 0;
    const struct {
        ExportRequest request;
        std::string output;
        unsigned mode;
    } cases[] = {
        {requests::PngStill{std::nullopt, 0, 8, 6, folder / "still.png", plain_project({})}, "still.png", 0600},
        {requests::Gif{job_of(10, 0, 0.2), 10, true, folder / "loop.gif", plain_project({})}, "loop.gif", 0600},
        {requests::Lottie{job_of(10, 0, 0.2), folder / "motion.json", plain_project({})}, "motion.json", 0600},
        {requests::Svg{0, folder / "frame.svg", plain_project({})}, "frame.svg", 0600},
        {requests::PngSequence{job_of(10, 0, 0.2), folder / "frames", plain_project({})}, "frames", 0750},
        {requests::PngSequence{job_of(10, 0, 0.2), folder / "more", plain_project({})}, "more/frame_000001.png", 0640},
        {requests::Mp4{folder / "film.mp4", video, plain_project({}, 16, 16)}, "film.mp4", 0640},
    };
    for (const auto& c : cases) {
        ExportJob job = start_export_job(c.request).value();
        const auto events = all_events(job);
        ASSERT_TRUE(std::holds_alternative<ExportFinished>(events.back())) << c.output;
        EXPECT_EQ(mode_of(folder / c.output), c.mode) << c.output;
    }
}

TEST(ExportJobStart, BakesLottieFrameByFrameAndPublishesAValidDocument) {
    const ScratchFolder folder;
    ExportJob job =
        start_export_job(requests::Lottie{job_of(30, 0, 0.1), folder / "a.json", plain_project({})}).value();
    const auto events = all_events(job);
    ASSERT_EQ(events.size(), 4u);
    for (std::uint64_t frame = 0; frame < 3; ++frame)
        EXPECT_EQ(std::get<ExportProgress>(events[frame]),
                  (ExportProgress{frame + 1, 3, static_cast<double>(frame) / 30, 0, ExportStage::Encode}));
    EXPECT_EQ(std::get<ExportFinished>(events[3]).outcome, (ExportOutcome{folder / "a.json", {}, 3}));
    const auto summary = validate_lottie_document(folder.read("a.json"));
    ASSERT_TRUE(summary.has_value());
    EXPECT_EQ(summary->layers, 1u);
    EXPECT_EQ(folder.names(), std::vector<std::string>{"a.json"});
}

TEST(ExportJobStart, CancelsLottieBeforeItsFirstFrame) {
    const ScratchFolder folder;
    const ExportEventChannel channel;
    CancelFlag cancel;
    cancel.cancel();
    const auto outcome = run_lottie_export(requests::Lottie{job_of(30, 0, 2), folder / "a.json", plain_project({})},
                                           cancel, ExportEvents(channel));
    EXPECT_EQ(describe(outcome.error()), "export cancelled after 0 of 60 frames");
    EXPECT_TRUE(folder.names().empty());
}

TEST(ExportJobStart, WritesSvgOfTheInstantWithItsWarnings) {
    const ScratchFolder folder;
    document::Project project = plain_project({0, 0, 1, 1});
    const document::EntityID id{Uuid{3, 1}};
    document::Entity text = document::new_text_entity({.content = "hello"});
    text.name = "Title";
    project.entities.insert(id, std::move(text));
    project.hierarchy.push_back(id);
    ExportJob job = start_export_job(requests::Svg{0.5, folder / "a.svg", project}).value();
    const auto events = all_events(job);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(std::get<ExportProgress>(events[0]), (ExportProgress{1, 1, 0.5, 0, ExportStage::Encode}));
    const ExportOutcome& outcome = std::get<ExportFinished>(events[1]).outcome;
    EXPECT_EQ(outcome.destination, folder / "a.svg");
    EXPECT_EQ(outcome.frame_count, 1u);
    ASSERT_EQ(outcome.warnings.size(), 1u);
    EXPECT_EQ(outcome.warnings[0].message, "font family reference 'Roboto' used by 'Title' is not packaged in SVG");
    EXPECT_THAT(folder.read("a.svg"), testing::HasSubstr(">hello</tspan>"));
    // Laid out by our own layout, the line stands on its baseline rather than hanging from its em box.
    EXPECT_THAT(folder.read("a.svg"), testing::Not(testing::HasSubstr("dominant-baseline")));
    EXPECT_EQ(folder.names(), std::vector<std::string>{"a.svg"});
}

TEST(ExportJobStart, CancelsSvgBeforeWritingIt) {
    const ScratchFolder folder;
    ExportJob job = start_export_job(requests::Svg{0, folder / "a.svg", plain_project({})}).value();
    job.cancel.cancel();
    const auto events = all_events(job);
    // The worker may finish before the flag is seen; a cancelled export leaves nothing behind.
    if (const auto* failed = std::get_if<ExportFailed>(&events.back())) {
        EXPECT_EQ(failed->error, ExportError(Cancelled{0, 1}));
        EXPECT_TRUE(folder.names().empty());
    } else {
        EXPECT_EQ(folder.names().size(), 1u);
    }
}

} // namespace
} // namespace corvane::test
