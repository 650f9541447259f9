#include "corvane_base/fnv.hpp"
#include "corvane_image/png_encoder.hpp"
#include "sketch.hpp"
#include "support/scratch_folder.hpp"
#include "support/shell_command.hpp"

#include <gmock/gmock.h>

namespace corvane::test {
namespace {

/// A video of 3 s at 10 pictures a second whose picture n is grey at luma 16 + 7n, and a project that shows it on
/// an image entity with a blue poster.
struct VideoSketch {
    ScratchFolder folder;
    Sketch sketch{32, 16};
    EntityID screen;
    MediaAsset asset;

    explicit VideoSketch(Bytes bytes) {
        const Bytes poster = image::encode_png(blue_pixels(), {4, 4}).value();
        screen = sketch.add(new_image_entity({SharedBytes(poster), ImageFormat::Png, {4, 4}, {32, 16}, 1}), at(0, 0));
        asset.bytes = SharedBytes(std::move(bytes));
        asset.id = fnv1a(asset.bytes.span());
        asset.metadata = {.kind = MediaKind::Video,
                          .name = "numbered",
                          .container = "mp4",
                          .codec = "h264",
                          .dimensions = PixelDimensions{32, 16}};
        sketch.project.media.push_back(asset);
        MediaTrack track{.name = "video", .asset = asset.id, .entity = screen};
        track.playback.trim_end_seconds = 3;
        sketch.project.media_tracks.insert(MediaTrackID{Uuid{3, 1}}, track);
    }

    static Bytes blue_pixels() {
        Bytes pixels;
        for (int i = 0; i < 16; ++i) pixels.insert(pixels.end(), {0, 0, 255, 255});
        return pixels;
    }

    static Bytes numbered_video(const ScratchFolder& folder) {
        const auto path = folder / "numbered.mp4";
        const auto made = run_command("ffmpeg -v error -f lavfi -i \"color=c=black:s=32x16:r=10:d=3,"
                                      "geq=lum='16+N*7':cb=128:cr=128\" -c:v libx264 -pix_fmt yuv420p '" +
                                      path.string() + "' 2>&1");
        EXPECT_TRUE(made.succeeded) << made.text;
        return read_file(path, UINT32_MAX).value();
    }
};

TEST(MediaFrames, ShowTheVideosPictureInPlaceOfThePoster) {
    const ScratchFolder folder;
    const VideoSketch video(VideoSketch::numbered_video(folder));
    auto headless = renderer::processor_headless_renderer();
    for (const auto& [seconds, number] : {std::pair{0.0, 0}, {2.0, 20}, {2.95, 29}}) {
        const auto frame = renderer::render_frame_to_rgba(headless, video.sketch.project, 32, 16, seconds).value();
        const Picture picture = picture_of(frame);
        const int expected = static_cast<int>(std::lround(7.0 * number * 255.0 / 219.0));
        EXPECT_THAT(picture.at(16, 8),
                    is_about(Pixel{std::uint8_t(expected), std::uint8_t(expected), std::uint8_t(expected), 255}, 3))
            << seconds;
    }
    EXPECT_THAT(headless.renderer.media->take_failures(), testing::IsEmpty());
}

TEST(MediaFrames, KeepThePosterOfAVideoThatCannotBeDecodedAndSayWhyOnce) {
    const VideoSketch video(Bytes(1000, 7));
    auto headless = renderer::processor_headless_renderer();
    for (const double seconds : {0.0, 0.5}) {
        const auto frame = renderer::render_frame_to_rgba(headless, video.sketch.project, 32, 16, seconds).value();
        EXPECT_THAT(picture_of(frame).at(16, 8), is_about(Pixel{0, 0, 255, 255}));
    }
    const auto failures = headless.renderer.media->take_failures();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_THAT(failures[0], testing::StartsWith("'numbered' is damaged or is not a media file that can be read ("));
    EXPECT_THAT(failures[0], testing::Not(testing::HasSubstr("corvane-media-")));
    EXPECT_THAT(headless.renderer.media->take_failures(), testing::IsEmpty());
}

} // namespace
} // namespace corvane::test
