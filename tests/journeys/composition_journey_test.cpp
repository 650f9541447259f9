#include "corvane/frame/tooltip.hpp"
#include "journey.hpp"
#include "support/shell_command.hpp"

#include <gmock/gmock.h>

#include <algorithm>

namespace corvane::journeys {
namespace {

using corvane::test::run_command;

const shell::CanvasView& view_of(const Journey& journey, document::ProjectID project) {
    const auto& views = journey.last().canvas_views;
    const auto found = std::ranges::find(views, project, &shell::CanvasView::project_id);
    if (found == views.end()) throw std::runtime_error("the project is not shown");
    return *found;
}

/// How many of the chain's read-only rows draw their project's span in a colour that stands out from the timeline
/// panel behind it.
int spans_in_sight(const Journey& journey) {
    constexpr ui::Rgba panel = ui::Rgba::from_bytes(20, 21, 24);
    constexpr float least_contrast = 0.2f;
    int shown = 0;
    for (const ui::AccessibilityNode& row : journey.last().accessibility.nodes) {
        if (row.description != "Complete project animation") continue;
        const bool drawn = std::ranges::any_of(journey.last().ui.primitives, [&](const ui::DrawPrimitive& primitive) {
            const auto* bar = std::get_if<ui::ShapePrimitive>(&primitive);
            if (!bar || !std::holds_alternative<ui::shape::Capsule>(bar->shape)) return false;
            if (!row.bounds.contains(bar->rect.center())) return false;
            const float contrast = std::max(
                {std::abs(bar->fill.r - panel.r), std::abs(bar->fill.g - panel.g), std::abs(bar->fill.b - panel.b)});
            return contrast * bar->fill.a * bar->opacity > least_contrast;
        });
        shown += drawn;
    }
    return shown;
}

std::vector<std::string> ui_texts(const Journey& journey) {
    std::vector<std::string> texts;
    for (const ui::DrawPrimitive& primitive : journey.last().ui.primitives)
        if (const auto* text = std::get_if<ui::TextPrimitive>(&primitive)) texts.push_back(text->text);
    return texts;
}

bool frames_overlap(const document::Frame& a, const document::Frame& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

void expect_no_frame_covers_another(const Journey& journey) {
    std::vector<const document::Project*> projects;
    for (const document::Project& project : journey.scene().projects.values()) projects.push_back(&project);
    for (std::size_t a = 0; a < projects.size(); ++a)
        for (std::size_t b = a + 1; b < projects.size(); ++b)
            EXPECT_FALSE(frames_overlap(projects[a]->frame, projects[b]->frame))
                << projects[a]->name << " covers " << projects[b]->name;
}

void zoom_out(Journey& journey) {
    journey.app.frame_input.events.push_back(ui::input::PointerMoved{{journey.viewport.x / 2, journey.viewport.y / 2}});
    journey.app.frame_input.events.push_back(ui::input::ScrollLines{{0, -400}});
    journey.settle();
}

/// A new project, a drawing imported beside it, then the first project's plus: the first project's id.
document::ProjectID link_a_project_beside_a_drawing(Journey& journey) {
    journey.click_label("New project");
    journey.click_label("Create");
    const document::ProjectID first = journey.scene().projects.keys().front();
    journey.platform->files.push_back(journey.home.write(
        "badge.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="420" height="260"><rect width="420" )"
                     R"(height="260" fill="#3366ff"/></svg>)"));
    journey.click_label("Main menu");
    journey.click_label("Import");
    journey.click_label("SVG…");
    EXPECT_EQ(journey.scene().projects.size(), 2u) << "the drawing comes in as a project of its own";
    zoom_out(journey);
    const shell::CanvasView& shown = view_of(journey, first);
    journey.click_at({shown.rect.x1 + 18, (shown.rect.y0 + shown.rect.y1) / 2});
    return first;
}

// A drawing's project lies where a project linked after the first would go: the linked one moves on past it rather
// than hiding it under itself.
TEST(CompositionJourney, AProjectLinkedWhereADrawingLiesMovesPastIt) {
    Journey journey;
    const document::ProjectID first = link_a_project_beside_a_drawing(journey);
    ASSERT_EQ(journey.scene().projects.size(), 3u);
    ASSERT_TRUE(journey.scene().projects.find(first)->next_project) << "the plus links a project after the first";
    expect_no_frame_covers_another(journey);
}

// Widening the chain's first project by its right edge lays the chain out again, 80 units apart; the linked project
// then moves on past the drawing's project that lies where it would go, rather than back over it.
TEST(CompositionJourney, ResizingAChainsFirstProjectKeepsItsLinkedOnePastADrawing) {
    Journey journey;
    const document::ProjectID first = link_a_project_beside_a_drawing(journey);
    ASSERT_EQ(journey.scene().projects.size(), 3u);
    const document::ProjectID linked = *journey.scene().projects.find(first)->next_project;
    const float width = journey.scene().projects.find(first)->frame.width();
    // The view has moved on to the linked project: back out to see the whole chain.
    zoom_out(journey);

    const ui::UiRect before = view_of(journey, first).rect;
    journey.click_at({before.x0 + 0.6f * (before.x1 - before.x0), before.y0 - 14});
    ASSERT_EQ(journey.app.editor.selection, editor_core::Selection{first});
    const float middle = (before.y0 + before.y1) / 2;
    journey.drag({before.x1, middle}, {before.x1 + 6, middle});
    const document::Frame& resized = journey.scene().projects.find(first)->frame;
    ASSERT_GT(resized.width(), width) << "the edge's drag widens the first project";
    EXPECT_NEAR(journey.scene().projects.find(linked)->frame.width(), resized.width(), 0.01f)
        << "the chain keeps one size";
    expect_no_frame_covers_another(journey);
}

// A second project linked after the first with the plus beside it makes a composition, which its frame's label
// selects and which exports as one video of both.
TEST(CompositionJourney, TwoLinkedProjectsExportAsOneComposition) {
    if (!run_command("command -v ffmpeg && command -v ffprobe").succeeded) GTEST_SKIP() << "ffmpeg is not installed";
    Journey journey;
    journey.click_label("New project");
    journey.click_label("Create");
    const document::ProjectID first = journey.scene().projects.keys().front();
    journey.click_label("Add");
    journey.click_label("Rectangle");

    journey.frame();
    const shell::CanvasView& shown = view_of(journey, first);
    // Resting on the plus tells what it does, as a panel's icon buttons do.
    const ui::UiVec2 plus{shown.rect.x1 + 18, (shown.rect.y0 + shown.rect.y1) / 2};
    journey.app.frame_input.events.push_back(ui::input::PointerMoved{plus});
    journey.frame();
    EXPECT_THAT(ui_texts(journey), testing::Not(testing::Contains("Add linked project")));
    EXPECT_LE(journey.last().next_frame_interval.count(), shell::tooltip_wait_seconds)
        << "the window comes back when the tip is due";
    const auto tip_shown = [&] { return std::ranges::count(ui_texts(journey), "Add linked project") > 0; };
    for (int frame = 0; frame < 60 && !tip_shown(); ++frame) journey.frame();
    EXPECT_THAT(ui_texts(journey), testing::Contains("Add linked project"));
    journey.click_at(plus);
    ASSERT_EQ(journey.scene().projects.size(), 2u);
    const auto second = journey.scene().projects.find(first)->next_project;
    ASSERT_TRUE(second) << "the plus links a project after the first";
    // It lies beside the first, which fills the view, and the view frames it.
    const shell::CanvasView& linked = view_of(journey, *second);
    EXPECT_GE(linked.rect.x0, linked.clip.x0);
    EXPECT_LE(linked.rect.x1, linked.clip.x1);
    journey.click_label("Add");
    journey.click_label("Ellipse");
    EXPECT_EQ(journey.scene().projects.find(*second)->entities.size(), 1u) << "the new project is the one selected";

    // Zoomed out about the middle until both show; a press on the dotted frame around the chain, 18 px outside
    // the projects, selects the composition.
    journey.app.frame_input.events.push_back(ui::input::PointerMoved{{journey.viewport.x / 2, journey.viewport.y / 2}});
    journey.app.frame_input.events.push_back(ui::input::ScrollLines{{0, -400}});
    journey.settle();
    const shell::CanvasView& head = view_of(journey, first);
    const ui::UiVec2 on_frame{(head.rect.x0 + head.rect.x1) / 2, head.rect.y1 + 16};
    // A quick click, pressed and let go within one frame, selects it as well as a slow one.
    journey.app.frame_input.events.push_back(ui::input::PointerMoved{on_frame});
    journey.app.frame_input.events.push_back(
        ui::input::PointerButton{ui::PointerButtonKind::Left, on_frame, ui::PressState::Pressed});
    journey.app.frame_input.events.push_back(
        ui::input::PointerButton{ui::PointerButtonKind::Left, on_frame, ui::PressState::Released});
    journey.settle();
    EXPECT_TRUE(journey.app.editor.playback.composition_preview) << "a quick click did not select the composition";
    journey.click_at(on_frame);
    ASSERT_TRUE(journey.app.editor.playback.composition_preview) << "the label did not select the composition";
    EXPECT_EQ(spans_in_sight(journey), 2) << "the timeline shows where each project of the chain plays";

    journey.click_label("Export selected composition");
    EXPECT_NE(journey.find_label("Export composition..."), nullptr);
    journey.click_label("MP4");
    journey.enter_value("export.width", "320");
    journey.enter_value("export.height", "180");
    journey.enter_value("export.fps", "10");
    // A range typed past the chain's end reaches the composition, which refuses it in its own words.
    journey.enter_value("export.end_seconds", "12");
    const editor::ExportStatus& past = journey.export_to("Export composition...", "past");
    EXPECT_EQ(past.state, editor::ExportState::Failed);
    EXPECT_EQ(past.diagnostic_code, "invalid_range");
    EXPECT_THAT(journey.labels(), testing::Contains("composition export range 0..12 exceeds global duration 10"));
    EXPECT_FALSE(std::filesystem::exists(journey.home / "past.mp4"));
    journey.enter_value("export.end_seconds", "10");
    ASSERT_EQ(journey.export_to("Export composition...", "chain").state, editor::ExportState::Finished)
        << journey.app.editor.export_status.message;
    // Both projects, five seconds each, one after the other.
    const auto probed =
        run_command("ffprobe -v error -select_streams v -show_entries stream=width,nb_frames -of csv=p=0 '" +
                    (journey.home / "chain.mp4").string() + "'");
    EXPECT_EQ(probed.text, "320,100\n");
    EXPECT_THAT(journey.platform->errors, testing::IsEmpty());
}

} // namespace
} // namespace corvane::journeys
