#include "corvane/dialogs/shell_platform.hpp"
#include "corvane/frame/import_effects.hpp"
#include "corvane/frame/platform_effects.hpp"
#include "corvane_export/export_request.hpp"
#include "corvane_image/png_encoder.hpp"
#include "shell_fixture.hpp"
#include "support/shell_command.hpp"

namespace corvane::shell {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

/// Picks the file it was given and keeps every alert.
class ChoosingPlatform : public ShellPlatform {
public:
    std::optional<std::filesystem::path> chosen;
    std::vector<window::FileDialog> dialogs;
    std::vector<std::pair<std::string, std::string>> errors;
    std::vector<std::pair<std::string, std::string>> warnings;

    void show_error(std::string_view title, std::string_view message) override { errors.emplace_back(title, message); }
    void show_warning(std::string_view title, std::string_view message) override {
        warnings.emplace_back(title, message);
    }
    bool ask_yes_or_no(std::string_view, std::string_view, window::Answer) override { return false; }
    std::optional<std::filesystem::path> choose_file_to_open(const window::FileDialog& dialog) override {
        dialogs.push_back(dialog);
        return chosen;
    }
    std::optional<std::filesystem::path> choose_file_to_save(const window::FileDialog&) override {
        return std::nullopt;
    }
    Result<std::string> read_clipboard_text() override { return std::string(); }
    Result<> write_clipboard_text(std::string_view) override { return {}; }
};

constexpr std::string_view drawing = R"(<svg xmlns="http://www.w3.org/2000/svg" width="120" height="80">
    <rect id="card" width="120" height="80" fill="#fc0"/><text x="10" y="40" font-size="12">Hi</text></svg>)";

/// One triangle whose buffer is the file `buffer`, and a camera, which the document does not keep.
std::string triangle_model(std::string_view buffer) {
    return fmt::format(R"({{"asset":{{"version":"2.0"}},"scenes":[{{"nodes":[0]}}],"nodes":[{{"mesh":0}}],)"
                       R"("meshes":[{{"primitives":[{{"attributes":{{"POSITION":0}}}}]}}],)"
                       R"("accessors":[{{"bufferView":0,"componentType":5126,"count":3,"type":"VEC3"}}],)"
                       R"("bufferViews":[{{"buffer":0,"byteLength":36}}],"buffers":[{{"uri":"{}","byteLength":36}}],)"
                       R"("cameras":[{{"type":"perspective","perspective":{{"yfov":1,"znear":0.1}}}}]}})",
                       buffer);
}

std::string triangle_buffer() {
    const float corners[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    return std::string(reinterpret_cast<const char*>(corners), sizeof corners);
}

class ImportEffects : public ::testing::Test {
protected:
    ImportEffects() {
        app.platform = platform;
        app.editor.hub.visible = false;
    }

    corvane::test::ScratchFolder home;
    corvane::test::ScratchFolder files;
    App app = build_app_state(std::nullopt, std::nullopt, test::folders_in(home));
    std::shared_ptr<ChoosingPlatform> platform = std::make_shared<ChoosingPlatform>();
};

TEST_F(ImportEffects, AnSvgBecomesANewProjectWithItsReportAndSource) {
    platform->chosen = files.write("Poster.svg", drawing);
    perform_platform_effect(app, editor::effect::ImportSvg{});
    ASSERT_THAT(platform->errors, IsEmpty());
    EXPECT_EQ(platform->dialogs.at(0).title, "Import SVG");
    EXPECT_EQ(platform->dialogs.at(0).filters.at(0).extensions, std::vector<std::string>{"svg"});
    ASSERT_EQ(app.editor.scene().projects.size(), 1u);
    const document::Project& project = app.editor.scene().projects.entry_at(0).second;
    EXPECT_EQ(project.name, "Poster");
    EXPECT_EQ(project.entities.size(), 2u);
    ASSERT_TRUE(app.editor.import_report);
    EXPECT_EQ(app.editor.import_report->generation, 1u);
    EXPECT_EQ(app.editor.import_report->source_name, "Poster.svg");
    ASSERT_EQ(app.store.retained.sources.size(), 1u);
    EXPECT_EQ(app.store.retained.sources[0].importer, "svg");
    EXPECT_EQ(app.store.retained.sources[0].source_id, "Poster.svg");

    // A dropped drawing is the same import: a second project, right of the first.
    import_svg_file(app, platform->chosen.value());
    ASSERT_EQ(app.editor.scene().projects.size(), 2u);
    EXPECT_EQ(app.editor.scene().projects.entry_at(1).second.frame.min.x, 120 + 80);
    EXPECT_EQ(app.editor.import_report->generation, 2u);
    EXPECT_EQ(app.store.retained.sources.size(), 1u) << "the same source is recorded once";
}

TEST_F(ImportEffects, ABrokenOrRefusedSvgChangesNothingAndSaysWhy) {
    const document::Scene before = app.editor.scene();
    import_svg_file(app, files.write("cut.svg", drawing.substr(0, drawing.size() - 10)));
    import_svg_file(app, files / "absent.svg");
    app.editor.settings.mode = editor_core::EditorMode::Animate;
    import_svg_file(app, files.write("fine.svg", drawing));
    EXPECT_EQ(app.editor.scene(), before);
    EXPECT_FALSE(app.editor.import_report);
    EXPECT_THAT(app.store.retained.sources, IsEmpty());
    ASSERT_EQ(platform->errors.size(), 3u);
    for (const auto& [title, message] : platform->errors) EXPECT_EQ(title, "Could not import SVG");
    EXPECT_THAT(platform->errors[0].second, HasSubstr("cut short"));
    EXPECT_THAT(platform->errors[1].second, HasSubstr("could not read SVG file"));
    EXPECT_EQ(platform->errors[2].second, "Switch to Edit mode before importing an SVG.");
}

constexpr std::string_view bundle = R"({"format": "lumenfold-figma", "version": 1, "root": {
    "id": "1:1", "name": "Card", "type": "FRAME", "size": {"x": 90, "y": 60}, "children": [
      {"id": "1:2", "name": "Swatch", "type": "RECTANGLE", "size": {"x": 30, "y": 30},
       "fills": [{"type": "SOLID", "color": {"r": 1, "g": 0.5, "b": 0, "a": 1}}]},
      {"id": "1:3", "name": "Note", "type": "STICKY", "size": {"x": 30, "y": 30}}]}})";

TEST_F(ImportEffects, AFigmaBundleBecomesANewProjectWithItsReportAndSource) {
    platform->chosen = files.write("Card.lumenfold-figma", bundle);
    perform_platform_effect(app, editor::effect::ImportFigmaBundle{});
    ASSERT_THAT(platform->errors, IsEmpty());
    EXPECT_EQ(platform->dialogs.at(0).title, "Import Figma bundle");
    EXPECT_EQ(platform->dialogs.at(0).filters.at(0).name, "Lumenfold Figma bundle");
    EXPECT_EQ(platform->dialogs.at(0).filters.at(0).extensions,
              (std::vector<std::string>{"lumenfold-figma", "corvane-figma", "json"}));
    ASSERT_EQ(app.editor.scene().projects.size(), 1u);
    const document::Project& project = app.editor.scene().projects.entry_at(0).second;
    EXPECT_EQ(project.name, "Card");
    EXPECT_EQ(project.entities.size(), 1u);
    ASSERT_TRUE(app.editor.import_report);
    EXPECT_EQ(app.editor.import_report->source_name, "Card.lumenfold-figma");
    EXPECT_EQ(app.editor.import_report->native, 2u);
    EXPECT_EQ(app.editor.import_report->skipped, 1u);
    ASSERT_EQ(app.store.retained.sources.size(), 1u);
    EXPECT_EQ(app.store.retained.sources[0].importer, "figma-plugin");
    EXPECT_EQ(app.store.retained.sources[0].source_id, "Card.lumenfold-figma");
}

TEST_F(ImportEffects, ABrokenOrRefusedBundleChangesNothingAndSaysWhy) {
    const document::Scene before = app.editor.scene();
    import_figma_bundle(app, files.write("cut.lumenfold-figma", bundle.substr(0, bundle.size() - 12)));
    import_figma_bundle(app, files.write("other.json", R"({"format": "something else"})"));
    app.editor.settings.mode = editor_core::EditorMode::Animate;
    import_figma_bundle(app, files.write("fine.lumenfold-figma", bundle));
    EXPECT_EQ(app.editor.scene(), before);
    EXPECT_FALSE(app.editor.import_report);
    EXPECT_THAT(app.store.retained.sources, IsEmpty());
    ASSERT_EQ(platform->errors.size(), 3u);
    for (const auto& [title, message] : platform->errors) EXPECT_EQ(title, "Could not import Figma bundle");
    EXPECT_THAT(platform->errors[0].second, HasSubstr("cut short"));
    EXPECT_THAT(platform->errors[1].second, HasSubstr("not a Figma bundle"));
    EXPECT_EQ(platform->errors[2].second, "Switch to Edit mode before importing a Figma bundle.");
}

TEST_F(ImportEffects, AnImageGoesIntoTheSelectedProject) {
    const Bytes png = image::encode_png(Bytes(4 * 3 * 4, 200), {4, 3}).value();
    platform->chosen = files.write("photo.png", text_of(png));
    perform_platform_effect(app, editor::effect::ImportImage{});
    EXPECT_EQ(platform->dialogs.at(0).filters.at(0).extensions,
              (std::vector<std::string>{"png", "jpg", "jpeg", "webp", "gif"}));
    ASSERT_EQ(platform->errors.size(), 1u);
    EXPECT_EQ(platform->errors[0],
              (std::pair<std::string, std::string>{"Could not import image",
                                                   "Select a project in Edit mode before importing an image."}));

    import_svg_file(app, files.write("base.svg", drawing));
    import_image_file(app, *platform->chosen);
    const document::Project& project = app.editor.scene().projects.entry_at(0).second;
    ASSERT_EQ(project.entities.size(), 3u);
    const document::Entity& added = project.entities.entry_at(2).second;
    ASSERT_TRUE(added.image());
    EXPECT_EQ(added.name, "photo");
    EXPECT_EQ(added.image()->intrinsic_size, (document::Size{4, 3}));

    import_image_file(app, files.write("fake.png", "not an image"));
    EXPECT_EQ(platform->errors.size(), 2u);
    EXPECT_EQ(platform->errors[1].second,
              "'fake.png' could not be imported: the file is not a PNG, JPEG, WebP, GIF or BMP image.");
}

TEST_F(ImportEffects, AModelGoesIntoTheSelectedProjectAndItsWarningsAreShown) {
    files.write("models/tri.bin", triangle_buffer());
    platform->chosen = files.write("models/Tri.gltf", triangle_model("tri.bin"));
    perform_platform_effect(app, editor::effect::ImportModel3d{});
    EXPECT_EQ(platform->dialogs.at(0).title, "Import 3D model");
    EXPECT_EQ(platform->dialogs.at(0).filters.at(0).extensions, (std::vector<std::string>{"gltf", "glb"}));
    ASSERT_EQ(platform->errors.size(), 1u);
    EXPECT_EQ(platform->errors[0],
              (std::pair<std::string, std::string>{"Could not import 3D model",
                                                   "Select a project in Edit mode before importing a 3D model."}));

    import_svg_file(app, files.write("base.svg", drawing));
    import_model_3d_file(app, *platform->chosen);
    const document::Project& project = app.editor.scene().projects.entry_at(0).second;
    ASSERT_EQ(project.entities.size(), 3u);
    EXPECT_EQ(project.entities.entry_at(2).second.name, "Tri");
    ASSERT_EQ(project.meshes_3d.size(), 1u);
    EXPECT_EQ(project.meshes_3d[0].name, "Tri");
    EXPECT_EQ(platform->warnings, (std::vector<std::pair<std::string, std::string>>{
                                      {"3D model imported with warnings", "cameras_skipped: cameras are not kept"}}));
}

TEST_F(ImportEffects, MediaLongerThanATimelineCanBeIsShortenedWithAWordAndExportsWhole) {
    const auto sound = files / "long talk.m4a";
    const auto made = corvane::test::run_command("ffmpeg -v error -y -f lavfi -i anullsrc=r=8000:cl=mono -t 3700 "
                                                 "-c:a aac -b:a 8k '" +
                                                 sound.string() + "' 2>&1");
    ASSERT_TRUE(made.succeeded) << made.text;
    import_svg_file(app, files.write("base.svg", drawing));
    platform->chosen = sound;
    perform_platform_effect(app, editor::effect::ImportMedia{});
    ASSERT_THAT(platform->errors, IsEmpty());
    EXPECT_EQ(platform->warnings,
              (std::vector<std::pair<std::string, std::string>>{
                  {"Media shortened on the timeline",
                   "'long talk.m4a' is 1:01:40 long. The timeline plays its first 1:00:00, the longest a timeline can "
                   "be; the rest is neither played nor exported."}}));
    const document::Project& project = app.editor.scene().projects.entry_at(0).second;
    const double length = project.timeline->settings.duration_seconds;
    EXPECT_EQ(length, 3600);
    // The export panel's first range is the whole timeline, at any rate an export takes.
    for (const double fps : {60.0, exporting::max_export_fps}) {
        const auto job = exporting::validate_export_job({.fps = fps, .end_seconds = length, .width = 64, .height = 64});
        EXPECT_TRUE(job) << fps;
    }
}

// Each refusal of the editor is told as what it is, about the file chosen.
TEST_F(ImportEffects, MediaTheEditorRefusesIsToldWhy) {
    const auto clip = files / "clip.mp4";
    const auto made = corvane::test::run_command(
        "ffmpeg -v error -y -f lavfi -i testsrc=s=32x18:r=10:d=1 -f lavfi -i sine=d=1 -c:v libx264 -pix_fmt yuv420p "
        "-c:a aac -shortest '" +
        clip.string() + "' 2>&1");
    ASSERT_TRUE(made.succeeded) << made.text;
    const auto sound = files / "clip.m4a";
    std::filesystem::copy_file(clip, sound);
    platform->chosen = clip;
    perform_platform_effect(app, editor::effect::ImportMedia{});
    import_svg_file(app, files.write("base.svg", drawing));
    perform_platform_effect(app, editor::effect::ImportMedia{});
    platform->chosen = sound;
    perform_platform_effect(app, editor::effect::ImportMedia{});
    const auto& [project_id, project] = app.editor.scene().projects.entry_at(0);
    ASSERT_EQ(project.media_tracks.size(), 1u);
    perform_platform_effect(app, editor::effect::ReplaceMedia{project_id, project.media_tracks.entry_at(0).first});
    EXPECT_EQ(platform->errors,
              (std::vector<std::pair<std::string, std::string>>{
                  {"Could not import media", "Select a project in Edit mode before importing media."},
                  {"Could not import media", "'clip.m4a' has the same content as media that this project already "
                                             "holds as another kind, so it cannot be added as sound."},
                  {"Could not replace media", "Choose media of the same visual or audio kind as the selected track."},
              }));
}

TEST_F(ImportEffects, AModelThatReachesOutsideItsFolderChangesNothing) {
    import_svg_file(app, files.write("base.svg", drawing));
    files.write("tri.bin", triangle_buffer());
    const document::Scene before = app.editor.scene();
    import_model_3d_file(app, files.write("models/escape.gltf", triangle_model("../tri.bin")));
    import_model_3d_file(app, files.write("models/cut.gltf", triangle_model("tri.bin").substr(0, 90)));
    EXPECT_EQ(app.editor.scene(), before);
    ASSERT_EQ(platform->errors.size(), 2u);
    EXPECT_THAT(platform->errors[0].second, HasSubstr("outside the model's folder"));
    EXPECT_THAT(platform->errors[1].second, HasSubstr("not a valid glTF 2.0 model"));
}

TEST(ModelWarningMessage, ShowsTwentyLinesAndCountsTheRest) {
    std::vector<std::string> lines;
    for (int i = 1; i <= 23; ++i) lines.push_back(fmt::format("w{}", i));
    const std::string all = model_warning_message(lines);
    EXPECT_THAT(all, HasSubstr("w20\n\u2026 and 3 more diagnostics"));
    EXPECT_THAT(all, testing::Not(HasSubstr("w21")));
    lines.resize(20);
    EXPECT_EQ(model_warning_message(lines).substr(model_warning_message(lines).size() - 4), "\nw20");
}

} // namespace
} // namespace corvane::shell
