#include "corvane/frame/editor_frame.hpp"
#include "corvane_ui_gpu/font/ui_fonts.hpp"
#include "shell_fixture.hpp"

namespace corvane::shell {
namespace {

class EditorFrame : public ::testing::Test {
protected:
    Result<EditorFrameOutput, editor::EditorFrameError> frame() { return run_editor_frame(app, fonts, {1600, 800}, 1); }
    std::vector<std::string> labels(const EditorFrameOutput& output) {
        std::vector<std::string> found;
        for (const auto& node : output.accessibility.nodes)
            if (!node.label.empty()) found.push_back(node.label);
        return found;
    }

    corvane::test::ScratchFolder home;
    App app = build_app_state(std::nullopt, std::nullopt, test::folders_in(home));
    ui_gpu::UiFonts fonts = ui_gpu::UiFonts::create().value();
};

TEST_F(EditorFrame, ShowsTheHubWithoutAWindow) {
    auto output = frame();
    ASSERT_TRUE(output) << editor::format_editor_frame_error(output.error());
    EXPECT_EQ(app.scripts.last_error, std::nullopt);
    EXPECT_GT(output->ui.primitives.size(), 10);
    EXPECT_THAT(labels(*output), testing::Contains(testing::HasSubstr("New")));
}

} // namespace
} // namespace corvane::shell
