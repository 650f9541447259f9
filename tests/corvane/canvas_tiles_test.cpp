#include "corvane/frame/editor_frame.hpp"
#include "corvane/window/frame_rendering.hpp"
#include "corvane_ui_gpu/font/ui_fonts.hpp"
#include "shell_fixture.hpp"
#include "support/fading_card.hpp"
#include "support/gpu_test.hpp"

#include <map>

namespace corvane::shell {
namespace {

using namespace document;

class Registry final : public renderer_gpu::TextureRegistry {
public:
    void register_texture(renderer_gpu::TextureId id, const gpu::TextureView& view) override { views[id] = view; }
    void unregister_texture(renderer_gpu::TextureId id) override { views.erase(id); }
    std::map<renderer_gpu::TextureId, gpu::TextureView> views;
};

/// The editor's frames drawn into canvas tiles as the window draws them.
class CanvasTiles : public corvane::test::GpuTest {
protected:
    void SetUp() override {
        GpuTest::SetUp();
        viewport = renderer_gpu::create_viewport_renderer(device).value();
        app.editor.hub.visible = false;
        app.editor.document.scene.projects.insert(
            id, corvane::test::fading_card(new_project("fading card", Frame{{0, 0}, {400, 200}})));
    }

    /// The colour in the middle of the project's tiles once they are drawn.
    std::array<int, 4> shown_colour() {
        constexpr ui::UiVec2 screen{1600, 800};
        for (int attempt = 0; attempt < 8; ++attempt) {
            auto output = run_editor_frame(app, fonts, screen, 1);
            if (!output) {
                ADD_FAILURE() << editor::format_editor_frame_error(output.error());
                return {};
            }
            std::vector<renderer_gpu::ViewportRequest> requests;
            for (const PlacedRequest& placed : viewport_requests(output->canvas_views, screen, 1))
                if (placed.request.project_id == id) requests.push_back(placed.request);
            if (requests.empty()) continue;
            const auto drawn = renderer_gpu::render_viewport_tiles(viewport, registry, requests, false);
            if (!drawn) {
                ADD_FAILURE() << renderer::format_render_error(drawn.error());
                return {};
            }
            if (drawn->pending || drawn->tiles.at(id).empty()) continue;
            const renderer_gpu::ReadyTile& ready = drawn->tiles.at(id).front();
            for (const auto& [key, tile] : viewport.tiles) {
                if (tile.texture_id != ready.texture_id) continue;
                const auto size = tile.texture.size();
                return texel_at(tile.texture, size.width / 2, size.height / 2);
            }
        }
        ADD_FAILURE() << "the project's tiles were never drawn";
        return {};
    }

    corvane::test::ScratchFolder home;
    App app = build_app_state(std::nullopt, std::nullopt, test::folders_in(home));
    ui_gpu::UiFonts fonts = ui_gpu::UiFonts::create().value();
    renderer_gpu::ViewportRenderer viewport;
    Registry registry;
    ProjectID id{Uuid{0, 9}};
};

// Edit mode shows the layers as the inspector and the canvas's handles have them, so that a layer whose entrance has
// not begun at the first frame is still seen where it is edited; animate mode shows the playhead's frame, and never
// the tiles that edit mode drew of the same document.
TEST_F(CanvasTiles, EditModeShowsTheLayersAsTheyAreAndAnimateModeTheFrameAtThePlayhead) {
    const auto red = [](std::array<int, 4> texel) { return texel[0] > 200 && texel[2] < 50; };
    const auto blue = [](std::array<int, 4> texel) { return texel[0] < 50 && texel[2] > 200; };
    EXPECT_TRUE(red(shown_colour())) << "edit mode";
    // As once the user has moved the view, which then keeps its scale in the other mode: the project is drawn at the
    // same level of tiles.
    app.fitted_view.reset();
    app.editor.settings.mode = editor_core::EditorMode::Animate;
    EXPECT_TRUE(blue(shown_colour())) << "animate mode at the start";
    app.editor.settings.mode = editor_core::EditorMode::Edit;
    EXPECT_TRUE(red(shown_colour())) << "back in edit mode";
}

} // namespace
} // namespace corvane::shell
