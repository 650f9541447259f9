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

TEST_F(EditorFrame, GalleryPreviewsAreHiddenOnlyByTheAreasAboveTheGallery) {
    app.editor.hub.visible = false;
    ASSERT_TRUE(app.scripts.loaded);
    ui_script::LuaState& lua = app.scripts.loaded->lua;
    ASSERT_TRUE(lua.protect([&] { lua.run("require('toolbar.templates').open()", "=open"); }));
    auto output = frame();
    ASSERT_TRUE(output) << editor::format_editor_frame_error(output.error());
    std::vector<const CanvasView*> previews;
    for (const CanvasView& view : output->canvas_views)
        if (view.top_layer) previews.push_back(&view);
    ASSERT_GE(previews.size(), 6u);
    for (const CanvasView* view : previews) {
        ASSERT_GE(view->first_occluder, 1u) << "inside the gallery's area";
        ASSERT_LE(view->first_occluder, output->occluders.size());
        const ui::UiRect& gallery = output->occluders[view->first_occluder - 1];
        const ui::UiRect shown = view->rect.intersected(view->clip);
        EXPECT_TRUE(gallery.x0 <= shown.x0 && gallery.y0 <= shown.y0 && shown.x1 <= gallery.x1 &&
                    shown.y1 <= gallery.y1)
            << "the area just below is the gallery's own";
    }
}

TEST_F(EditorFrame, AGalleryTilePlaysItsTemplateWhileThePointerRestsOnIt) {
    app.editor.hub.visible = false;
    ui_script::LuaState& lua = app.scripts.loaded->lua;
    ASSERT_TRUE(lua.protect([&] { lua.run("require('toolbar.templates').open()", "=open"); }));
    auto still = frame();
    ASSERT_TRUE(still) << editor::format_editor_frame_error(still.error());
    const auto first_preview = std::ranges::find(still->canvas_views, true, &CanvasView::top_layer);
    ASSERT_NE(first_preview, still->canvas_views.end());
    const double poster = first_preview->time;
    const ui::UiRect tile = first_preview->rect;

    app.frame_input.time = 10.5;
    app.frame_input.events = {ui::input::PointerMoved{{(tile.x0 + tile.x1) / 2, (tile.y0 + tile.y1) / 2}}};
    auto hovered = frame();
    ASSERT_TRUE(hovered);
    app.frame_input.events.clear();
    hovered = frame();
    ASSERT_TRUE(hovered);
    const auto playing = std::ranges::find(hovered->canvas_views, first_preview->project_id, &CanvasView::project_id);
    ASSERT_NE(playing, hovered->canvas_views.end());
    EXPECT_NE(playing->time, poster);
    EXPECT_TRUE(hovered->redraw_needed || hovered->next_frame_interval.count() < 0.1);
}

} // namespace
} // namespace corvane::shell
