#include "journey.hpp"

#include "corvane_document/format/document_file.hpp"
#include "corvane_editor/dispatch/editor_frame.hpp"
#include "support/rich_document.hpp"

#include <gmock/gmock.h>

namespace corvane::journeys {
namespace {

/// The editor over a document with projects in 3D and without, the hub put away.
void open_rich_document(Journey& journey) {
    auto file = document::decode_document_file(corvane::test::rich_document_text());
    ASSERT_TRUE(file);
    editor::reset_history_for_document(journey.app.editor, std::move(file->scene));
    journey.app.editor.hub.visible = false;
}

TEST(SpatialViewJourney, IsLeftByItsButtonOrWhenItsProjectHasNothingIn3d) {
    Journey journey;
    open_rich_document(journey);
    document::ProjectID with_3d, without_3d;
    for (const auto& [id, project] : journey.scene().projects)
        (project.entities_3d.empty() ? without_3d : with_3d) = id;
    ASSERT_FALSE(with_3d.uuid.is_nil());
    ASSERT_FALSE(without_3d.uuid.is_nil());

    journey.app.editor.canvas.spatial_view = editor_canvas::SpatialView{.project = with_3d};
    journey.frame();
    ASSERT_NE(journey.find_label("Exit 3D View"), nullptr);
    journey.click_label("Exit 3D View");
    EXPECT_FALSE(journey.app.editor.canvas.spatial_view);
    EXPECT_EQ(journey.find_label("Exit 3D View"), nullptr);

    journey.app.editor.canvas.spatial_view = editor_canvas::SpatialView{.project = without_3d};
    journey.frame();
    EXPECT_FALSE(journey.app.editor.canvas.spatial_view);
    EXPECT_EQ(journey.find_label("Exit 3D View"), nullptr);
}

TEST(SpatialViewJourney, ClosingItFromTheCanvasAsksForTheNextFrameAtOnce) {
    Journey journey;
    open_rich_document(journey);
    for (const auto& [id, project] : journey.scene().projects)
        if (!project.entities_3d.empty())
            journey.app.editor.canvas.spatial_view = editor_canvas::SpatialView{.project = id};
    ASSERT_TRUE(journey.app.editor.canvas.spatial_view);
    for (int settling = 0; settling < 4; ++settling) journey.frame();

    journey.app.frame_input.events.push_back(ui::input::Key{{ui::KeyKind::Escape, {}}, {}, ui::PressState::Pressed});
    const shell::EditorFrameOutput& closing = journey.frame();
    EXPECT_FALSE(journey.app.editor.canvas.spatial_view);
    EXPECT_TRUE(closing.redraw_needed) << "the 3D panels would stay up until the idle frame";
}

} // namespace
} // namespace corvane::journeys
