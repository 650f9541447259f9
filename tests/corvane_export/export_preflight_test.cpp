#include "corvane_document/project_building.hpp"
#include "corvane_export/content_losses.hpp"
#include "corvane_export/lottie/lottie_export.hpp"
#include "corvane_export/preflight/export_preflight.hpp"
#include "fixtures.hpp"

#include <gmock/gmock.h>

namespace corvane::test {
namespace {

using namespace exporting;
namespace requests = exporting::export_requests;
using Kind = PreflightIssueKind;
using testing::ElementsAre;

PreflightIssue issue(std::string message, bool problem, Kind kind) { return {std::move(message), problem, kind}; }

document::Project with_audible_track(document::Project project) {
    document::MediaAsset asset;
    asset.id = 3;
    asset.metadata.kind = document::MediaKind::Audio;
    asset.metadata.audio = document::AudioStreamMetadata{48000, 2};
    project.media.push_back(asset);
    document::MediaTrack track{.name = "music", .asset = 3};
    track.playback.trim_end_seconds = 10;
    project.media_tracks.insert(document::MediaTrackID{Uuid{1, 1}}, track);
    return project;
}

TEST(ExportPreflight, SummarisesAStill) {
    const auto report =
        build_export_preflight(requests::PngStill{std::nullopt, 1.5, 8, 6, "still.png", plain_project({})}).value();
    EXPECT_EQ(report.format_label, "PNG");
    EXPECT_FALSE(report.has_time_range);
    EXPECT_EQ(report.frame_count, 1u);
    EXPECT_EQ(report.last_frame_seconds, 1.5);
    EXPECT_EQ(report.estimated_rgba_bytes, 4u * 8 * 6);
    EXPECT_TRUE(report.issues.empty());
}

document::Project project_with_title(document::EntityID id) {
    document::Project project = plain_project({}, 10.6f, 3.2f);
    document::Entity title = document::new_text_entity({.content = "hi"});
    title.name = "Title";
    project.entities.insert(id, std::move(title));
    project.hierarchy.push_back(id);
    return project;
}

TEST(ExportPreflight, ListsWhatAnSvgFileCannotCarry) {
    const document::EntityID id{Uuid{5, 1}};
    const document::Project project = project_with_title(id);
    const auto report = build_export_preflight(requests::Svg{0, "a.svg", project}).value();
    EXPECT_EQ(report.format_label, "SVG");
    EXPECT_EQ(report.width, 11u);
    EXPECT_EQ(report.estimated_rgba_bytes, 0u);
    const ExportWarning font{"font family reference 'Roboto' used by 'Title' is not packaged in SVG", id, 4};
    EXPECT_THAT(report.feature_warnings, ElementsAre(font));
    EXPECT_THAT(report.issues,
                ElementsAre(issue("1 project feature(s) require attention for SVG", true, Kind::ProjectFeatures)));
    EXPECT_TRUE(build_export_preflight(requests::Svg{0, "a.svg", plain_project({})}).value().issues.empty());
}

// The file shows the request's instant, so what it loses is judged there.
TEST(ExportPreflight, JudgesAnSvgFileAtItsInstant) {
    namespace build = document::test;
    const document::EntityID id{Uuid{5, 1}};
    document::Project project = plain_project({}, 100, 100);
    const document::PathSubpath line{{{{0, 0}}, {{50, 0}}}, false};
    document::Entity ring = document::new_shape_entity(
        {document::PathGeometry{{line}}, {}, document::WireStroke{.color = document::opaque_black, .width = 2}});
    ring.name = "Ring";
    project.entities.insert(id, std::move(ring));
    project.hierarchy.push_back(id);
    build::add_clip(project, build::id_of<document::ClipID>(1),
                    build::clip(id, {build::track(document::PropertyKind::StrokeReveal,
                                                  {build::keyframe(0, 0.0f), build::keyframe(1, 1.0f)})}));
    const ExportWarning reveal{"stroke reveal on 'Ring' is omitted from SVG", id, 12};
    EXPECT_THAT(build_export_preflight(requests::Svg{0.5, "a.svg", project}).value().feature_warnings,
                ElementsAre(reveal));
    EXPECT_TRUE(build_export_preflight(requests::Svg{1, "a.svg", project}).value().feature_warnings.empty());
}

TEST(ExportPreflight, ListsWhatALottieFileCannotCarry) {
    const document::EntityID id{Uuid{5, 1}};
    const auto report =
        build_export_preflight(requests::Lottie{job_of(10, 0, 1), "a.json", project_with_title(id)}).value();
    EXPECT_EQ(report.format_label, "Lottie JSON");
    const ExportWarning text{"text layout for 'Title' depends on the Lottie player's font engine", id, 6};
    EXPECT_THAT(report.feature_warnings, ElementsAre(text));
    EXPECT_THAT(report.issues, ElementsAre(issue("1 project feature(s) require attention for Lottie JSON", true,
                                                 Kind::ProjectFeatures)));
}

// A vector file has no video or sound: an entity of a video keeps its poster, and both losses are named.
TEST(ExportPreflight, NamesTheMediaTracksThatAVectorFileLeavesOut) {
    const document::EntityID reel{Uuid{5, 1}};
    document::Project project = with_audible_track(plain_project({}, 100, 100));
    document::Entity poster = document::new_image_entity(
        {.bytes = SharedBytes(Bytes{1, 2, 3}), .intrinsic_size = {10, 10}, .display_size = {10, 10}});
    poster.name = "Reel";
    project.entities.insert(reel, std::move(poster));
    project.hierarchy.push_back(reel);
    project.media_tracks.insert(document::MediaTrackID{Uuid{1, 2}},
                                document::MediaTrack{.name = "reel.mp4", .asset = 4, .entity = reel});
    constexpr std::uint8_t media = MediaTrackLoss;
    const std::vector<ExportWarning> lottie =
        build_export_preflight(requests::Lottie{job_of(10, 0, 1), "a.json", project}).value().feature_warnings;
    EXPECT_THAT(lottie, ElementsAre(ExportWarning{"audio track 'music' is omitted", std::nullopt, media},
                                    ExportWarning{"media track 'reel.mp4' on 'Reel' is omitted; its poster is shown",
                                                  reel, media}));
    EXPECT_THAT(build_export_preflight(requests::Svg{0, "a.svg", project}).value().feature_warnings,
                ElementsAre(ExportWarning{"audio track 'music' is omitted from SVG", std::nullopt, media},
                            ExportWarning{"media track 'reel.mp4' on 'Reel' is omitted from SVG; its poster is shown",
                                          reel, media}));

    // The finished export names them again.
    const ScratchFolder folder;
    const ExportEventChannel channel;
    const auto exported = run_lottie_export({job_of(10, 0, 1, 100, 100), folder / "a.json", project}, CancelFlag{},
                                            ExportEvents(channel));
    ASSERT_TRUE(exported) << describe(exported.error());
    EXPECT_EQ(exported->warnings, lottie);

    // As an imported video is, the entity named like its track.
    project.entities.find(reel)->name = "reel.mp4";
    EXPECT_EQ(collect_lottie_warnings(project).back().message,
              "media track 'reel.mp4' is omitted; its poster is shown");
}

TEST(ExportPreflight, ReportsTheDestination) {
    const ScratchFolder folder;
    const auto existing = folder.write("frames", "");
    const auto sequence =
        build_export_preflight(requests::PngSequence{job_of(10, 0, 1), existing, plain_project({})}).value();
    ASSERT_EQ(sequence.issues.size(), 1u);
    EXPECT_EQ(blocking_code(sequence, sequence.issues[0]), "destination_exists");
    const auto gif =
        build_export_preflight(requests::Gif{job_of(10, 0, 1), 10, true, existing, plain_project({0, 0, 0, 0.5})})
            .value();
    EXPECT_THAT(gif.issues, ElementsAre(issue("'" + existing.string() + "' already exists and will be replaced", false,
                                              Kind::DestinationExists),
                                        issue("GIF reduces partial transparency to a binary transparent color", true,
                                              Kind::TransparencyReduced)));
    EXPECT_EQ(blocking_code(gif, gif.issues[0]), std::nullopt);
    const auto missing =
        build_export_preflight(requests::PngStill{std::nullopt, 0, 8, 6, folder / "gone" / "a.png", plain_project({})})
            .value();
    EXPECT_THAT(missing.issues,
                ElementsAre(issue("the destination folder does not exist", true, Kind::DestinationFolderMissing)));
}

TEST(ExportPreflight, AsksTheEncoderWhatItHas) {
    const ScratchFolder folder;
    const auto only_x264 = fake_encoder(folder, "x264", "echo ' V....D libx264 H.264'");
    const auto bare = fake_encoder(folder, "bare", "echo ' V....D mpeg4'");
    const auto broken = fake_encoder(folder, "broken", "echo 'no list' >&2; exit 1");
    const auto mp4 = [&](const std::filesystem::path& encoder, document::Project project) {
        VideoEncoderSettings video = mp4_encoder_settings(job_of(10, 0, 1));
        video.encoder_path = encoder;
        return build_export_preflight(requests::Mp4{folder / "out.mp4", video, std::move(project)}).value().issues;
    };
    EXPECT_THAT(
        mp4(only_x264, plain_project({})),
        ElementsAre(issue("h264_videotoolbox is unavailable; export will use libx264", false, Kind::EncoderFallback)));
    EXPECT_THAT(mp4(bare, with_audible_track(plain_project({}))),
                ElementsAre(issue("encoder '" + bare.string() +
                                      "' is missing 2 required codecs: one of (h264_videotoolbox, libx264), aac",
                                  true, Kind::EncoderCodecMissing)));
    EXPECT_THAT(mp4(bare, plain_project({})),
                ElementsAre(issue("encoder '" + bare.string() +
                                      "' is missing 1 required codec: one of (h264_videotoolbox, libx264)",
                                  true, Kind::EncoderCodecMissing)));
    EXPECT_THAT(
        mp4(broken, plain_project({0, 0, 0, 0})),
        ElementsAre(issue("the configured encoder '" + broken.string() + "' could not report capabilities: no list",
                          true, Kind::EncoderMissing),
                    issue("MP4 / H.264 cannot preserve transparent pixels", true, Kind::TransparencyLost)));
    const std::filesystem::path absent = folder / "absent";
    EXPECT_THAT(mp4(absent, plain_project({})), ElementsAre(issue("the configured encoder '" + absent.string() +
                                                                      "' is unavailable: No such file or directory",
                                                                  true, Kind::EncoderMissing)));
    const std::filesystem::path unrunnable = folder.write("unrunnable", "not a program");
    EXPECT_THAT(mp4(unrunnable, plain_project({})), ElementsAre(issue("the configured encoder '" + unrunnable.string() +
                                                                          "' is unavailable: Permission denied",
                                                                      true, Kind::EncoderMissing)));

    VideoEncoderSettings webm = webm_encoder_settings(job_of(10, 0, 1));
    webm.encoder_path = fake_encoder(folder, "vp9", "echo ' V....D libvpx-vp9'");
    EXPECT_TRUE(build_export_preflight(requests::WebM{folder / "a.webm", webm, plain_project({0, 0, 0, 0})})
                    .value()
                    .issues.empty());
}

TEST(ExportPreflight, ReturnsTheValidationError) {
    ExportJobSettings traced = job_of(10, 0, 1);
    traced.render_mode = RayTracingSettings{};
    EXPECT_EQ(build_export_preflight(requests::Lottie{traced, "a.json", plain_project({})}).error(),
              ExportError(export_errors::UnsupportedRenderMode{"Lottie"}));
}

} // namespace
} // namespace corvane::test
