#include "corvane_image/png_encoder.hpp"
#include "corvane_media/media_files.hpp"
#include "journey.hpp"

#include <gmock/gmock.h>

namespace corvane::journeys {
namespace {

using corvane::test::run_command;

constexpr std::string_view badge_svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="120" height="120">
  <circle cx="60" cy="60" r="50" fill="#ff7a1a"/>
  <path d="M35 62 L54 80 L88 40" fill="none" stroke="#ffffff" stroke-width="10"/>
</svg>)";

/// A 64 x 64 picture that fades from teal to white, left to right.
Bytes gradient_png() {
    constexpr std::uint32_t side = 64;
    Bytes pixels;
    for (std::uint32_t y = 0; y < side; ++y)
        for (std::uint32_t x = 0; x < side; ++x) {
            const auto fade = static_cast<std::uint8_t>(x * 255 / (side - 1));
            pixels.insert(pixels.end(), {fade, static_cast<std::uint8_t>(160 + fade * 95 / 255), 255, 255});
        }
    return image::encode_png(pixels, {side, side}).value();
}

const document::Project* project_named(const Journey& journey, std::string_view name) {
    for (const auto& [id, project] : journey.scene().projects)
        if (project.name == name) return &project;
    return nullptr;
}

/// The Layers row of the layer whose label starts with this name.
std::string row_of(const Journey& journey, std::string_view name) {
    for (const std::string& label : journey.labels())
        if (label.starts_with(std::string(name) + "  ")) return label;
    return std::string(name);
}

void import(Journey& journey, std::string_view item, std::filesystem::path file) {
    journey.platform->files.push_back(std::move(file));
    journey.click_label("Main menu");
    journey.click_label("Import");
    journey.click_label(item);
}

// An SVG, a picture, a video and a sound are imported through the menu, one is animated, and the project exports as a
// video with the sound in it.
TEST(MediaJourney, ImportedMediaIsAnimatedAndExportedWithItsSound) {
    if (!run_command("command -v ffmpeg && command -v ffprobe").succeeded) GTEST_SKIP() << "ffmpeg is not installed";
    Journey journey;
    const std::filesystem::path badge = journey.home.write("badge.svg", badge_svg);
    const std::filesystem::path picture = journey.home / "sky.png";
    write_file_atomically(picture, gradient_png()).value();
    const std::filesystem::path clip = corvane::test::media_file(
        "journey-clip.mp4", "-f lavfi -i testsrc=s=64x36:r=10:d=2 -c:v libx264 -pix_fmt yuv420p");
    const std::filesystem::path tone = corvane::test::media_file("tone.wav");

    journey.click_label("New project");
    journey.click_label("Create");
    import(journey, "SVG…", badge);
    // The drawing's project, placed beside the first where it would show small at the edge, is framed.
    journey.frame();
    const auto shown = std::ranges::find(journey.last().canvas_views, std::string("badge"),
                                         [](const shell::CanvasView& view) { return view.project.name; });
    ASSERT_NE(shown, journey.last().canvas_views.end());
    EXPECT_TRUE(shown->clip.contains({(shown->rect.x0 + shown->rect.x1) / 2, (shown->rect.y0 + shown->rect.y1) / 2}));
    EXPECT_GT(shown->rect.width(), journey.viewport.y / 2);
    import(journey, "Image…", picture);
    import(journey, "Video or audio…", clip);
    import(journey, "Video or audio…", tone);
    ASSERT_THAT(journey.platform->errors, testing::IsEmpty()) << journey.platform->errors.front().message;
    ASSERT_THAT(journey.platform->dialogs, testing::SizeIs(4));
    // The drawing comes in as a project of its own, beside the first, and the other files go into it.
    const document::Project* project = project_named(journey, "badge");
    ASSERT_NE(project, nullptr);
    EXPECT_GE(project->entities.size(), 3u) << "the badge's shapes and the picture";
    ASSERT_EQ(project->media_tracks.size(), 2u) << "the video and the sound";

    journey.click_label("Animate objects");
    // Each media track's row shows its rate whole beside its volume.
    int rates = 0;
    for (const ui::AccessibilityNode& node : journey.last().accessibility.nodes) {
        if (node.label != "1.00x") continue;
        ++rates;
        EXPECT_GE(node.bounds.width() + 0.5f, journey.fonts.measure_ui_text(node.label, {}).width) << "the rate is cut";
    }
    EXPECT_EQ(rates, 2);
    // What a track does at its end shows on its button, not only in the tooltip.
    journey.click_label("At end: stop");
    const ui::AccessibilityNode* looping = journey.find_label("At end: loop");
    const ui::AccessibilityNode* stopping = journey.find_label("At end: stop");
    ASSERT_TRUE(looping && stopping);
    EXPECT_NE(journey.texts_in(*looping), journey.texts_in(*stopping));
    journey.click_label(row_of(journey, "sky"));
    journey.click_label("Fade In");
    EXPECT_EQ(project_named(journey, "badge")->timeline->clips.size(), 1u);

    journey.click_label("badge");
    journey.click_label("Export selected project");
    journey.click_label("MP4");
    journey.enter_value("export.fps", "10");
    journey.enter_value("export.end_seconds", "2");
    ASSERT_EQ(journey.export_to("Export...", "with-sound").state, editor::ExportState::Finished)
        << journey.app.editor.export_status.message;
    const auto streams = run_command("ffprobe -v error -show_entries stream=codec_type,codec_name -of csv=p=0 '" +
                                     (journey.home / "with-sound.mp4").string() + "'");
    EXPECT_THAT(streams.text, testing::HasSubstr("h264,video"));
    EXPECT_THAT(streams.text, testing::HasSubstr("aac,audio"));
    EXPECT_THAT(journey.platform->errors, testing::IsEmpty());
}

// A copy of a file already in the project comes in as a second layer that plays the same asset.
TEST(MediaJourney, AFileImportedAgainUnderAnotherNameIsPlayedAgain) {
    if (!run_command("command -v ffmpeg && command -v ffprobe").succeeded) GTEST_SKIP() << "ffmpeg is not installed";
    Journey journey;
    const std::filesystem::path clip = corvane::test::media_file(
        "journey-clip.mp4", "-f lavfi -i testsrc=s=64x36:r=10:d=2 -c:v libx264 -pix_fmt yuv420p");
    const std::filesystem::path copy = journey.home / "clip copy.mp4";
    std::filesystem::copy_file(clip, copy);
    journey.click_label("New project");
    journey.click_label("Create");
    import(journey, "Video or audio…", clip);
    import(journey, "Video or audio…", copy);
    ASSERT_THAT(journey.platform->errors, testing::IsEmpty()) << journey.platform->errors.front().message;
    const document::Project& project = *journey.scene().projects.values().begin();
    EXPECT_EQ(project.media.size(), 1u);
    ASSERT_EQ(project.media_tracks.size(), 2u);
    EXPECT_EQ(project.media_tracks.values().back().name, "clip copy");
    EXPECT_NE(journey.find_label(row_of(journey, "clip copy")), nullptr) << "its layer is listed";
}

// A sound's row draws its waveform, and still does once the document is saved and opened again.
TEST(MediaJourney, ASoundShowsItsWaveformAgainWhenItsDocumentIsReopened) {
    if (!run_command("command -v ffmpeg && command -v ffprobe").succeeded) GTEST_SKIP() << "ffmpeg is not installed";
    const auto shows_its_waveform = [](Journey& journey) {
        journey.click_label("Animate objects");
        // Without peaks the row names the track's kind where the waveform would be.
        const std::vector<std::string> labels = journey.labels();
        return std::ranges::count(labels, "tone") > 0 && std::ranges::count(labels, "audio") == 0;
    };
    Journey journey;
    journey.click_label("New project");
    journey.click_label("Create");
    import(journey, "Video or audio…", corvane::test::media_file("tone.wav"));
    ASSERT_THAT(journey.platform->errors, testing::IsEmpty());
    EXPECT_TRUE(shows_its_waveform(journey));
    journey.platform->files.push_back(journey.home / "sound");
    journey.shortcut('s');

    Journey reopened;
    reopened.platform->files.push_back(journey.home / "sound.lumenfold");
    reopened.click_label("Open project");
    ASSERT_FALSE(reopened.app.editor.hub.visible);
    reopened.click_label("Untitled");
    EXPECT_TRUE(shows_its_waveform(reopened));
}

} // namespace
} // namespace corvane::journeys
