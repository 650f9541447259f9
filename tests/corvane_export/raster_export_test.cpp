#include "corvane_document/project_building.hpp"
#include "corvane_export/raster_export.hpp"
#include "corvane_image/gif_decoder.hpp"
#include "corvane_renderer/sketch.hpp"
#include "corvane_renderer/three_d_stage.hpp"
#include "fixtures.hpp"

#include <gmock/gmock.h>

#include <sstream>
#include <thread>

using namespace std::string_view_literals;

namespace corvane::test {
namespace {

using namespace exporting;
using namespace exporting::export_errors;
namespace requests = exporting::export_requests;
using testing::ElementsAre;

struct RasterExport : RasterExportRun {
    /// Runs on another thread and cancels once `frames` frames are reported; the channel holds one event at a time,
    /// so the export is never far ahead.
    ExportResult<ExportOutcome> run_cancelled_after(ExportRequest request, std::uint64_t frames) {
        channel = ExportEventChannel(1);
        ExportResult<ExportOutcome> result = fail(ExportError(Cancelled{}));
        std::thread worker([&] {
            result = run(std::move(request));
            channel.close();
        });
        while (auto event = channel.receive()) {
            const auto* progress = std::get_if<ExportProgress>(&*event);
            if (progress && progress->current_frame_progress == 0 && progress->completed_frames >= frames) {
                cancel.cancel();
            }
        }
        worker.join();
        return result;
    }
};

TEST_F(RasterExport, PublishesAStillOfTheInstant) {
    const auto outcome = run(requests::PngStill{std::nullopt, -0.0, 8, 6, folder / "still.png", plain_project(red)});
    ASSERT_TRUE(outcome) << describe(outcome.error());
    EXPECT_EQ(*outcome, (ExportOutcome{folder / "still.png", {}, 1}));
    const Picture still = picture_of(folder / "still.png");
    EXPECT_EQ(still.width, 8u);
    EXPECT_EQ(still.at(3, 3), (Pixel{255, 0, 0, 255}));
    EXPECT_THAT(progress_of(drain(channel)), ElementsAre(ExportProgress{1, 1, 0, 0, ExportStage::Render}));
    EXPECT_EQ(folder.names(), std::vector<std::string>{"still.png"});
}

// A video that cannot be decoded keeps its poster, and the export says so once.
TEST_F(RasterExport, WarnsOfMediaThatCouldNotBeDecoded) {
    document::Project project = plain_project(red);
    const document::EntityID screen{Uuid{7, 1}};
    const Bytes poster = image::encode_png(Bytes(4 * 4 * 4, 255), {4, 4}).value();
    project.entities.insert(
        screen, document::new_image_entity({SharedBytes(poster), document::ImageFormat::Png, {4, 4}, {8, 6}, 1}));
    project.hierarchy.push_back(screen);
    document::MediaAsset asset;
    asset.bytes = SharedBytes(Bytes(1000, 7));
    asset.id = 77;
    asset.metadata = {.kind = document::MediaKind::Video, .name = "broken", .container = "mp4", .codec = "h264"};
    project.media.push_back(asset);
    document::MediaTrack track{.name = "video", .asset = asset.id, .entity = screen};
    track.playback.trim_end_seconds = 2;
    project.media_tracks.insert(document::MediaTrackID{Uuid{8, 1}}, track);

    const auto outcome = run(requests::Gif{job_of(10, 0, 0.3), 10, true, folder / "a.gif", project});
    ASSERT_TRUE(outcome) << describe(outcome.error());
    ASSERT_EQ(outcome->warnings.size(), 1u);
    EXPECT_THAT(outcome->warnings[0].message,
                testing::StartsWith("'broken' is damaged or is not a media file that can be read"));
    EXPECT_EQ(outcome->warnings[0].kind, media_failure_warning_kind);
}

/// Reports that every frame's text lost its bevel, and draws nothing.
class BevelDroppingStage final : public renderer::ThreeDStage {
    struct Frame final : renderer::ThreeDFrame {
        document::EntityID text;
        bool has_draw_data() const override { return false; }
        std::vector<renderer::RenderNotice> notices() const override {
            return {{.kind = renderer::dropped_bevel_notice, .value = 6, .entity = text}};
        }
    };

public:
    explicit BevelDroppingStage(document::EntityID text) : text_(text) {}
    std::shared_ptr<const renderer::ThreeDFrame> build(const document::Project&, text_layout::TextLayoutContext&,
                                                       std::uint64_t) override {
        auto frame = std::make_shared<Frame>();
        frame->text = text_;
        return frame;
    }
    Result<void, renderer::RenderError> render(const gpu::Device&, const renderer::ThreeDFrame&, const gpu::Texture&,
                                               const renderer::RenderRegion&) override {
        return {};
    }

private:
    document::EntityID text_;
};

TEST_F(RasterExport, WarnsOnceOfABevelThatWasLeftOff) {
    document::Project project = plain_project(red);
    const document::EntityID title{Uuid{7, 2}};
    document::Entity entity = document::new_text_entity(document::TextEntity{.content = "i"});
    entity.name = "Title";
    project.entities.insert(title, std::move(entity));
    project.hierarchy.push_back(title);
    renderer.renderer.three_d = std::make_unique<BevelDroppingStage>(title);

    const auto outcome = run(requests::Gif{job_of(10, 0, 0.3), 10, true, folder / "a.gif", project});
    ASSERT_TRUE(outcome) << describe(outcome.error());
    EXPECT_THAT(outcome->warnings, ElementsAre(ExportWarning{
                                       "the bevel of 'Title' is omitted: its letters are too thin for a bevel 6 wide",
                                       title, dropped_bevel_warning_kind}));
}

TEST_F(RasterExport, RendersAStillBeforeFindingItHasNoName) {
    const auto outcome = run(requests::PngStill{std::nullopt, 0, 8, 6, folder / "..", plain_project(red)});
    EXPECT_EQ(outcome.error(), ExportError(InvalidDestination{folder / ".."}));
}

TEST_F(RasterExport, MovesASequenceIntoPlaceWhole) {
    const auto outcome = run(requests::PngSequence{job_of(10, 0, 0.5), folder / "frames", plain_project(red)});
    ASSERT_TRUE(outcome) << describe(outcome.error());
    EXPECT_EQ(outcome->frame_count, 5u);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder / "frames")) {
        names.push_back(entry.path().filename());
    }
    std::ranges::sort(names);
    EXPECT_THAT(names, ElementsAre("frame_000000.png", "frame_000001.png", "frame_000002.png", "frame_000003.png",
                                   "frame_000004.png"));
    EXPECT_EQ(progress_of(drain(channel)).back(), (ExportProgress{5, 5, 0.4, 0, ExportStage::Render}));
    EXPECT_EQ(folder.names(), std::vector<std::string>{"frames"});

    EXPECT_EQ(run(requests::PngSequence{job_of(10, 0, 0.5), folder / "frames", plain_project(red)}).error(),
              ExportError(SequenceDestinationExists{folder / "frames"}));
}

TEST_F(RasterExport, CancelledSequencesLeaveNothing) {
    const auto outcome =
        run_cancelled_after(requests::PngSequence{job_of(10, 0, 4), folder / "frames", plain_project(red)}, 2);
    const auto* cancelled = std::get_if<Cancelled>(&outcome.error());
    ASSERT_NE(cancelled, nullptr) << describe(outcome.error());
    EXPECT_GE(cancelled->completed, 2u);
    EXPECT_LT(cancelled->completed, 40u);
    EXPECT_EQ(cancelled->total, 40u);
    EXPECT_TRUE(folder.names().empty());
}

TEST_F(RasterExport, PlaysACompositionAsOneFilm) {
    document::ProjectMap projects;
    const document::ProjectID first{Uuid{0, 1}}, second{Uuid{0, 2}};
    document::Project red_project = plain_project(red, 8, 6, 2);
    red_project.next_project = second;
    projects.insert(first, red_project);
    projects.insert(second, plain_project(blue, 8, 6, 2));
    const CompositionTimeline timeline = resolve_composition_chain(projects, first).value();
    const auto outcome = run(requests::PngSequenceComposition{job_of(10, 1.9, 2.1), timeline, folder / "film"});
    ASSERT_TRUE(outcome) << describe(outcome.error());
    EXPECT_EQ(picture_of(folder / "film" / "frame_000000.png").at(1, 1), (Pixel{255, 0, 0, 255}));
    EXPECT_EQ(picture_of(folder / "film" / "frame_000001.png").at(1, 1), (Pixel{0, 0, 255, 255}));
    EXPECT_EQ(run(requests::PngSequenceComposition{job_of(10, 3, 4.5), timeline, folder / "late"}).error(),
              ExportError(CompositionRangeExceedsDuration{3, 4.5, 4}));
}

/// The graphic control extensions of a GIF file, one for each frame.
std::vector<std::array<std::uint8_t, 4>> frame_controls(const Bytes& gif) {
    std::vector<std::array<std::uint8_t, 4>> controls;
    for (std::size_t i = 0; i + 7 < gif.size(); ++i) {
        if (gif[i] == 0x21 && gif[i + 1] == 0xf9 && gif[i + 2] == 4) {
            controls.push_back({gif[i + 3], gif[i + 4], gif[i + 5], gif[i + 6]});
        }
    }
    return controls;
}

TEST_F(RasterExport, StreamsAnAnimatedGif) {
    const auto outcome = run(requests::Gif{job_of(30, 0, 0.1), 10, true, folder / "loop.gif", plain_project(red)});
    ASSERT_TRUE(outcome) << describe(outcome.error());
    const Bytes gif = read_file(folder / "loop.gif", UINT32_MAX).value();
    EXPECT_EQ(text_of(ByteSpan(gif).first(6)), "GIF89a");
    EXPECT_NE(text_of(gif).find("NETSCAPE2.0\x03\x01\x00\x00"sv), std::string_view::npos);
    EXPECT_EQ(gif.back(), ';');
    const auto controls = frame_controls(gif);
    ASSERT_EQ(controls.size(), 3u);
    // Hundredths at 30 FPS, ending where each frame's successor starts: 0.1 s in all.
    EXPECT_EQ((std::vector{controls[0][1], controls[1][1], controls[2][1]}), (std::vector<std::uint8_t>{3, 4, 3}));
    for (const auto& control : controls) {
        EXPECT_EQ((control[0] >> 2) & 7, 2); // cleared to the background before the next frame
    }
    EXPECT_EQ(picture_of(folder / "loop.gif", image::Format::Gif).at(2, 2), (Pixel{255, 0, 0, 255}));
    EXPECT_THAT(progress_of(drain(channel)).back(), (ExportProgress{3, 3, 2.0 / 30, 0, ExportStage::Encode}));
    EXPECT_EQ(folder.names(), std::vector<std::string>{"loop.gif"});
}

/// Frame `n` of a GIF as ffmpeg plays it, as straight RGBA.
Bytes played_gif_frame(const std::filesystem::path& gif, int n) {
    const auto played = run_command(
        fmt::format("ffmpeg -v error -i '{}' -vf 'select=eq(n\\,{})' -frames:v 1 -f rawvideo -pix_fmt rgba - "
                    "| od -An -tu1 -v",
                    gif.string(), n));
    Bytes pixels;
    std::istringstream values(played.text);
    for (int value = 0; values >> value;) pixels.push_back(static_cast<std::uint8_t>(value));
    return pixels;
}

// A bar crosses a clear background: each frame shows it where it is then, in the order of the animation, and
// nowhere it has been, since the frames are compressed apart and each is cleared before the next.
TEST_F(RasterExport, PlaysAGifInOrderWithoutTrails) {
    namespace build = document::test;
    Sketch sketch(8, 6, transparent_black);
    sketch.project.timeline.edit().settings.duration_seconds = 1;
    const EntityID bar = sketch.add(rectangle(2, 6, solid(red)), at(0, 0));
    build::add_clip(sketch.project, build::id_of<ClipID>(1),
                    build::clip(bar, {build::track({PropertyKind::PositionX},
                                                   {build::keyframe(0, 0.0f), build::keyframe(0.4f, 6.0f)})}));
    const auto outcome = run(requests::Gif{job_of(10, 0, 0.5), 10, true, folder / "bar.gif", sketch.project});
    ASSERT_TRUE(outcome) << describe(outcome.error());
    const auto alpha_at = [](const Bytes& frame, int x) { return frame.size() == 8 * 6 * 4 ? frame[4 * x + 3] : -1; };
    const Bytes first = played_gif_frame(folder / "bar.gif", 0), last = played_gif_frame(folder / "bar.gif", 4);
    EXPECT_EQ(alpha_at(first, 0), 255);
    EXPECT_EQ(alpha_at(first, 6), 0);
    EXPECT_EQ(alpha_at(last, 6), 255);
    EXPECT_EQ(alpha_at(last, 0), 0) << "the bar leaves no trail";
    EXPECT_EQ(std::vector(last.begin() + 24, last.begin() + 28), (std::vector<std::uint8_t>{255, 0, 0, 255}));
}

TEST_F(RasterExport, GivesGifsOnlyBinaryTransparency) {
    const auto once =
        run(requests::Gif{job_of(10, 0, 0.1), 1, false, folder / "once.gif", plain_project({0, 1, 0, 0.5})});
    ASSERT_TRUE(once) << describe(once.error());
    EXPECT_EQ(text_of(read_file(folder / "once.gif", UINT32_MAX).value()).find("NETSCAPE"), std::string_view::npos);
    EXPECT_EQ(picture_of(folder / "once.gif", image::Format::Gif).at(0, 0)[3], 255);

    ASSERT_TRUE(run(requests::Gif{job_of(10, 0, 0.1), 30, false, folder / "clear.gif", plain_project({0, 1, 0, 0})}));
    EXPECT_EQ(picture_of(folder / "clear.gif", image::Format::Gif).at(0, 0)[3], 0);
}

/// How long a browser plays a GIF: it draws a delay under 2 hundredths as 10.
double browser_seconds(const std::vector<GifFrameTiming>& timings) {
    double hundredths = 0;
    for (const GifFrameTiming& timing : timings) hundredths += timing.delay < 2 ? 10 : timing.delay;
    return hundredths / 100;
}

TEST(GifFrameTimings, LastAsLongAsTheirRangeAtEveryRate) {
    constexpr double half_hundredth = 0.005 + 1e-9;
    for (const double fps : {0.5,   1.0,  7.5,  10.0, 12.5,  15.0, 23.976, 24.0, 25.0,  29.97, 30.0,
                             33.33, 40.0, 48.0, 50.0, 59.94, 60.0, 75.0,   90.0, 99.99, 100.0}) {
        for (const double range : {0.04, 0.1, 1.0, 3.5, 10.01, 61.3}) {
            SCOPED_TRACE(testing::Message() << range << " s at " << fps << " FPS");
            const auto frames = static_cast<std::uint64_t>(export_frame_count(fps, range));
            const auto timings = gif_frame_timings(frames, fps, range);
            ASSERT_FALSE(timings.empty());
            // Within half a hundredth, the finest a GIF can say, which is within a frame at every rate it takes.
            EXPECT_NEAR(browser_seconds(timings), range, range < 0.02 ? 0.02 : half_hundredth);
            // Each frame shows from within half a hundredth of its own time, so the motion keeps its pace.
            int start = 0;
            for (std::size_t i = 0; i < timings.size(); ++i) {
                EXPECT_GE(timings[i].delay, 2);
                EXPECT_NEAR(start / 100.0, static_cast<double>(timings[i].source_frame) / fps, half_hundredth);
                if (i > 0) {
                    EXPECT_GT(timings[i].source_frame, timings[i - 1].source_frame);
                }
                start += timings[i].delay;
            }
            EXPECT_EQ(timings.front().source_frame, 0u);
            EXPECT_LT(timings.back().source_frame, frames);
            // Every frame is kept where it lasts 2 hundredths or more, save a last one that the range cuts short.
            if (fps <= 50) {
                EXPECT_GE(timings.size() + 1, frames);
            }
        }
    }
}

TEST(GifFrameTimings, KeepFewerFramesAboveFiftyASecond) {
    const auto sixty = gif_frame_timings(210, 60, 3.5);
    EXPECT_EQ(sixty.size(), 140u);
    EXPECT_EQ((std::vector{sixty[0], sixty[1], sixty[2], sixty[3]}),
              (std::vector<GifFrameTiming>{{0, 2}, {1, 3}, {3, 2}, {4, 3}}));
    EXPECT_EQ(gif_frame_timings(350, 100, 3.5).size(), 175u);
    EXPECT_EQ(gif_frame_timings(105, 30, 3.5).size(), 105u);
}

// A GIF plays as long as its range; where it keeps fewer frames than asked, its outcome names the rate it plays at,
// but not for a last frame that the range cuts short.
TEST_F(RasterExport, GifsPlayForTheirRangeAndNameARateSlowerThanAsked) {
    struct Case {
        double fps;
        double range;
        std::optional<SlowerFrameRate> slower;
    };
    for (const Case& test : {Case{30, 3.5, std::nullopt}, Case{60, 3.5, SlowerFrameRate{60, 40}},
                             Case{100, 3.5, SlowerFrameRate{100, 50}}, Case{30, 0.11, std::nullopt}}) {
        const std::filesystem::path path = folder / fmt::format("{}-{}.gif", test.fps, test.range);
        const auto outcome =
            run(requests::Gif{job_of(test.fps, 0, test.range), 10, true, path, plain_project(red, 8, 6, 3.5)});
        ASSERT_TRUE(outcome);
        EXPECT_EQ(outcome->slower_rate, test.slower) << test.fps << " FPS over " << test.range << " s";
        const Bytes gif = read_file(path, UINT32_MAX).value();
        auto decoder = image::GifDecoder::open(gif, UINT32_MAX).value();
        std::uint32_t milliseconds = 0;
        while (auto frame = decoder.next_frame().value()) milliseconds += frame->delay_milliseconds;
        EXPECT_EQ(milliseconds, std::lround(test.range * 1000)) << test.fps << " FPS over " << test.range << " s";
    }
}

TEST_F(RasterExport, FailedGifsLeaveTheOldFile) {
    folder.write("keep.gif", "old");
    cancel.cancel();
    EXPECT_EQ(run(requests::Gif{job_of(10, 0, 1), 10, true, folder / "keep.gif", plain_project(red)}).error(),
              ExportError(Cancelled{0, 10}));
    EXPECT_EQ(folder.read("keep.gif"), "old");
    EXPECT_EQ(folder.names(), std::vector<std::string>{"keep.gif"});
    const auto blocked = folder.write("file", "");
    EXPECT_TRUE(std::holds_alternative<TemporaryFileCreation>(
        run(requests::Gif{job_of(10, 0, 1), 10, true, blocked / "a.gif", plain_project(red)}).error()));
}

} // namespace
} // namespace corvane::test
