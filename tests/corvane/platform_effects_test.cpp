#include "corvane/dialogs/shell_platform.hpp"
#include "corvane/frame/platform_effects.hpp"
#include "corvane_motion_presets/preset_library.hpp"
#include "shell_fixture.hpp"

namespace corvane::shell {
namespace {

class PlatformEffects : public ::testing::Test {
protected:
    corvane::test::ScratchFolder home;
    App app = build_app_state(std::nullopt, std::nullopt, test::folders_in(home));
};

TEST_F(PlatformEffects, RefuseASecondFontRequestWhileOneRuns) {
    const Channel<font_catalog::FontWorkerEvent> running;
    app.font_request = running;
    app.editor.font_catalog.downloading_id = "Inter";
    app.editor.font_catalog.fonts = {{.id = "inter", .family = "Inter"}};

    perform_platform_effect(app, editor::effect::DownloadWebFont{.id = "roboto", .family = "Roboto"});
    perform_platform_effect(app, editor::effect::FetchFontCatalog{});

    EXPECT_EQ(app.editor.font_catalog.status, "failed");
    EXPECT_EQ(app.editor.font_catalog.message, "Another font request is already running");
    EXPECT_EQ(app.editor.font_catalog.downloading_id, "");
    EXPECT_EQ(app.editor.font_catalog.fonts.size(), 1) << "the catalogue stays";
    // Still the first job's channel: nothing else was started.
    ASSERT_TRUE(app.font_request);
    running.send(font_catalog::FontCatalogEvent{});
    EXPECT_TRUE(app.font_request->try_receive());
}

TEST_F(PlatformEffects, NeedingAWindowDoNothingBeforeThereIsOne) {
    const document::Scene before = app.editor.scene();
    perform_platform_effect(app, editor::effect::NewDocument{"Reel", 640, 360});
    perform_platform_effect(app, editor::effect::SaveDocumentAs{});
    perform_platform_effect(app, editor::effect::ImportMedia{});
    EXPECT_EQ(app.editor.scene(), before);
    EXPECT_TRUE(app.editor.hub.visible);
}

TEST_F(PlatformEffects, WriteTheUserPresetLibraryWhereStartUpReadsIt) {
    const motion_presets::MotionPresetLibrary library;
    perform_platform_effect(app, editor::effect::SaveMotionPresetLibrary{library});
    const std::filesystem::path path = motion_presets_path(app.folders);
    ASSERT_TRUE(std::filesystem::exists(path));
    auto read = motion_presets::parse_preset_library(home.read(path));
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, library);
    EXPECT_EQ(std::ranges::distance(std::filesystem::directory_iterator(path.parent_path())), 1)
        << "no temporary file is left";
}

} // namespace
} // namespace corvane::shell
