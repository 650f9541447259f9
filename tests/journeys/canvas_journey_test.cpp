#include "corvane_editor/dispatch/editor_frame.hpp"
#include "corvane_editor/handlers/project_intents.hpp"
#include "corvane_editor/playback/playback_clocks.hpp"
#include "corvane_editor/state/editor_application.hpp"
#include "corvane_image/png_encoder.hpp"
#include "journey.hpp"
#include "support/project_lookup.hpp"
#include "support/rich_document.hpp"

#include <gmock/gmock.h>

#include <cmath>
#include <numbers>

// The canvas driven through the real editor frame by pointer and key events, as a person uses it.
namespace corvane::journeys {
namespace {

using document::Position;

/// A shape as pasting it puts it into the project.
std::string shape_fragment(std::string_view name, Position at, std::string_view geometry) {
    return corvane::test::expand_json(fmt::format(
        R"({{"version":1,"roots":[{{"entity":#1{}}}],"entities":{{#1{}:{{"name":"{}","transform":{{"position":{{"x":{},"y":{}}},
        "scale":1.0,"rotation":0.0,"opacity":1.0}},"z":0,"visible":true,"locked":false,"kind":{{"shape":{{
        "geometry":{},"fill":{{"color":$color}},"stroke":null,"stroke_reveal":1.0}}}}}}}},"entities_3d":{{}},
        "groups":{{}},"animations":{{}},"media":[],"media_tracks":{{}}}})",
        name.size() % 10, name.size() % 10, name, at.x, at.y, geometry));
}

std::string box(float size) {
    return fmt::format(R"({{"rectangle":{{"size":{{"width":{},"height":{}}},"corner_radius":0.0}}}})", size, size);
}

class CanvasJourney : public testing::Test {
protected:
    CanvasJourney() {
        journey.click_label("New project");
        journey.click_label("Create");
        journey.frame();
    }
    const document::Project& project() const { return *journey.scene().projects.values().begin(); }
    const document::Entity* entity(std::string_view name) const {
        for (const auto& [id, entity] : project().entities)
            if (entity.name == name) return &entity;
        return nullptr;
    }
    /// Where a project point is on screen.
    ui::UiVec2 screen(Position point) const {
        const editor_canvas::CanvasView& view = journey.app.editor.canvas.view;
        const shell::CanvasView& shown = journey.last().canvas_views.at(0);
        const Position centre{(shown.clip.x0 + shown.clip.x1) / 2, (shown.clip.y0 + shown.clip.y1) / 2};
        const Position at = view.to_screen({point.x + project().frame.min.x, point.y + project().frame.min.y}, centre);
        return {at.x, at.y};
    }
    float zoom() const { return journey.app.editor.canvas.view.zoom; }

    Journey journey;
};

TEST_F(CanvasJourney, TheProjectIsFittedAndAWheelLineZoomsAboutThePointer) {
    ASSERT_THAT(journey.last().canvas_views, testing::SizeIs(1));
    // 1920 x 1080 fitted, 64 points around, into the width that the floating layers and inspector leave: the
    // panels' own insets are all that the rows and titles do not show of it.
    const auto& nodes = journey.last().accessibility.nodes;
    const auto inspector =
        std::ranges::find_if(nodes, [](const ui::AccessibilityNode& node) { return node.label == "Inspector"; });
    const ui::AccessibilityNode* layer_row = journey.find_label(project().name);
    ASSERT_TRUE(layer_row && inspector != nodes.end());
    EXPECT_NEAR(zoom(), (inspector->bounds.x0 - layer_row->bounds.x1 - 128) / 1920, 0.02);
    const ui::UiVec2 pointer{500, 300};
    const editor_canvas::CanvasView before = journey.app.editor.canvas.view;
    const shell::CanvasView& shown = journey.last().canvas_views.at(0);
    const Position centre{(shown.clip.x0 + shown.clip.x1) / 2, (shown.clip.y0 + shown.clip.y1) / 2};
    const Position under = before.to_world({pointer.x, pointer.y}, centre);
    journey.app.frame_input.events.push_back(ui::input::PointerMoved{pointer});
    journey.frame();
    journey.app.frame_input.events.push_back(ui::input::ScrollLines{{0, 40}});
    journey.frame();
    EXPECT_NEAR(zoom(), before.zoom * std::exp(0.08f), 1e-6);
    const Position after = journey.app.editor.canvas.view.to_world({pointer.x, pointer.y}, centre);
    EXPECT_NEAR(after.x, under.x, 1e-3);
    EXPECT_NEAR(after.y, under.y, 1e-3);
}

TEST_F(CanvasJourney, AViewLeftAsFittedIsFittedAgainAboveTheTimelineButAMovedOneStays) {
    const auto timeline_top = [&] {
        const auto& nodes = journey.last().accessibility.nodes;
        const auto title =
            std::ranges::find_if(nodes, [](const ui::AccessibilityNode& node) { return node.label == "Timeline"; });
        return title == nodes.end() ? 0.0f : title->bounds.y0;
    };
    const float edit_zoom = zoom();
    journey.click_label("Animate objects");
    journey.settle();
    ASSERT_GT(timeline_top(), 0) << "animate mode shows the timeline";
    EXPECT_LT(journey.last().canvas_views.at(0).rect.y1, timeline_top()) << "the project lies under the timeline";
    EXPECT_LT(zoom(), edit_zoom);

    // Zoomed by the user, the view is theirs: going back to edit mode leaves it as it is.
    journey.app.frame_input.events.push_back(ui::input::PointerMoved{{800, 300}});
    journey.frame();
    journey.app.frame_input.events.push_back(ui::input::ScrollLines{{0, 40}});
    journey.frame();
    const editor_canvas::CanvasView zoomed = journey.app.editor.canvas.view;
    journey.click_label("Edit objects");
    journey.settle();
    EXPECT_EQ(journey.app.editor.canvas.view, zoomed);
}

// A press that selects a layer opens the inspector, which covers part of the canvas: the drag keeps the view that it
// started with, so the layer stays under the pointer; deleting the layer, which closes the inspector, leaves the view
// where it was too.
TEST_F(CanvasJourney, SelectingDraggingAndDeletingALayerLeaveTheViewWhereItWas) {
    const auto inspector_shown = [&] {
        return std::ranges::any_of(journey.last().accessibility.nodes,
                                   [](const ui::AccessibilityNode& node) { return node.label == "Inspector"; });
    };
    journey.paste(shape_fragment("box", {300, 300}, box(100)));
    ASSERT_NE(entity("box"), nullptr);
    journey.click_at(screen({project().frame.width() / 2, project().frame.height() + 20}));
    ASSERT_TRUE(journey.app.editor.selection.empty()) << "a click beside the project selects nothing";
    ASSERT_FALSE(inspector_shown());
    const editor_canvas::CanvasView before = journey.app.editor.canvas.view;
    const Position start = entity("box")->transform.position;

    const ui::UiVec2 from = screen({start.x + 50, start.y + 50});
    journey.drag(from, {from.x + 120, from.y + 40});
    ASSERT_TRUE(inspector_shown()) << "the press selected the box";
    EXPECT_EQ(journey.app.editor.canvas.view, before);
    EXPECT_NEAR(entity("box")->transform.position.x, start.x + 120 / before.zoom, 1e-2);
    EXPECT_NEAR(entity("box")->transform.position.y, start.y + 40 / before.zoom, 1e-2);

    journey.key(ui::KeyKind::Delete);
    ASSERT_EQ(entity("box"), nullptr);
    EXPECT_FALSE(inspector_shown());
    EXPECT_EQ(journey.app.editor.canvas.view, before);
}

TEST_F(CanvasJourney, ABoxDraggedBesideANeighbourSnapsToTheGapUnlessControlIsHeld) {
    journey.paste(shape_fragment("neighbour", {300, 500}, box(100)));
    journey.paste(shape_fragment("box", {0, 500}, box(100)));
    ASSERT_TRUE(entity("box") && entity("neighbour"));
    const float x0 = entity("box")->transform.position.x;
    // Grab the box in its middle and drag it so that it would land at x = 193: 2 short of the 5-unit gap.
    const ui::UiVec2 from = screen({x0 + 50, 550});
    const float dx = (193 - x0) * zoom();
    journey.drag(from, {from.x + dx, from.y});
    EXPECT_NEAR(entity("box")->transform.position.x, 195, 1e-2);
    journey.shortcut('z');
    EXPECT_FLOAT_EQ(entity("box")->transform.position.x, x0) << "one undo takes the whole drag back";

    journey.app.frame_input.modifiers.control = true;
    journey.drag(from, {from.x + dx, from.y});
    journey.app.frame_input.modifiers.control = false;
    EXPECT_NEAR(entity("box")->transform.position.x, 193, 1e-2);
}

TEST_F(CanvasJourney, ADragHeldStillLongerThanEditsMergeIsStillOneUndoStep) {
    journey.paste(shape_fragment("box", {300, 300}, box(100)));
    const float x0 = entity("box")->transform.position.x;
    history::Instant now = history::Clock::now();
    journey.app.editor.environment.clock = [&] { return now; };
    const std::size_t undo_steps = journey.app.editor.document.history.undo.size();
    const ui::UiVec2 from = screen({350, 350});
    const auto frame = [&](ui::InputEvent event) {
        journey.app.frame_input.events.push_back(std::move(event));
        journey.frame();
    };
    frame(ui::input::PointerMoved{from});
    frame(ui::input::PointerButton{ui::PointerButtonKind::Left, from, ui::PressState::Pressed});
    frame(ui::input::PointerMoved{{from.x + 20, from.y}});
    now += std::chrono::seconds(4); // the pointer rests while the button stays down
    journey.frame();
    frame(ui::input::PointerMoved{{from.x + 60, from.y}});
    frame(ui::input::PointerButton{ui::PointerButtonKind::Left, {from.x + 60, from.y}, ui::PressState::Released});
    journey.settle();
    EXPECT_NEAR(entity("box")->transform.position.x, x0 + 60 / zoom(), 1e-2);
    EXPECT_EQ(journey.app.editor.document.history.undo.size(), undo_steps + 1);
    journey.shortcut('z');
    EXPECT_FLOAT_EQ(entity("box")->transform.position.x, x0) << "one undo takes the whole drag back";
}

TEST_F(CanvasJourney, InAnimateModeAPressSelectsButDragsNothing) {
    journey.paste(shape_fragment("box", {300, 300}, box(100)));
    ASSERT_NE(entity("box"), nullptr);
    const Position before = entity("box")->transform.position;
    journey.click_label("Animate objects");
    ASSERT_EQ(journey.app.editor.settings.mode, editor_core::EditorMode::Animate);
    journey.frame();
    const std::size_t undo_steps = journey.app.editor.document.history.undo.size();
    journey.drag(screen({350, 350}), screen({550, 450}));
    EXPECT_EQ(entity("box")->transform.position, before) << "what the playhead shows is not the layer's own place";
    EXPECT_EQ(journey.app.editor.document.history.undo.size(), undo_steps);
}

TEST_F(CanvasJourney, InAnimateModeAPasteOnTheCanvasAddsItsLayersWhileTheEditingKeysRest) {
    journey.click_label("Animate objects");
    ASSERT_EQ(journey.app.editor.settings.mode, editor_core::EditorMode::Animate);
    journey.paste(shape_fragment("box", {300, 300}, box(100)));
    ASSERT_NE(entity("box"), nullptr);
    journey.key(ui::KeyKind::Delete);
    EXPECT_NE(entity("box"), nullptr) << "Delete edits the canvas in edit mode only";
}

TEST_F(CanvasJourney, InAnimateModeAPressFindsALayerWhereThePlayheadShowsIt) {
    journey.paste(shape_fragment("box", {300, 300}, box(100)));
    const auto& [project_id, shown] = *journey.scene().projects.begin();
    const document::ProjectID id = project_id;
    document::EntityID box_id;
    for (const auto& [entity_id, entity] : shown.entities)
        if (entity.name == "box") box_id = entity_id;
    // The box slides from x = 300 to x = 900 in a second.
    document::PropertyTrack slide{.id = document::TrackID{{6, 1}}, .property = document::PropertyKind::PositionX};
    slide.keyframes = {{.id = document::KeyframeID{{7, 1}}, .position = 0, .value = 300.0f},
                       {.id = document::KeyframeID{{7, 2}}, .position = 1, .value = 900.0f}};
    editor::apply_history_command(
        journey.app.editor,
        history::RecordSeparate{document::EditProject{
            id, document::AddClip{document::ClipID{{5, 1}},
                                  document::AnimationClip{.name = "slide", .target = box_id, .tracks = {slide}}}}});
    journey.click_label("Animate objects");
    ASSERT_EQ(journey.app.editor.settings.mode, editor_core::EditorMode::Animate);
    journey.app.frame_input.events.push_back(ui::input::PointerMoved{screen({350, 350})});
    journey.frame();

    journey.app.editor.playback.clocks[id].time = 0.5;
    journey.frame();
    journey.click_at(screen({650, 350}));
    EXPECT_EQ(journey.app.editor.selection.back(), editor_core::SelectionItem(editor_core::LayerItem{id, box_id}))
        << "halfway through the slide the box is at x = 600";
}

TEST_F(CanvasJourney, ShiftTurnsASelectionInFifteenDegreeSteps) {
    journey.paste(shape_fragment("a", {300, 300}, box(100)));
    journey.paste(shape_fragment("b", {600, 300}, box(100)));
    const auto select_both = [&] {
        journey.click_at(screen({350, 350}));
        journey.app.frame_input.modifiers.shift = true;
        journey.click_at(screen({650, 350}));
        journey.app.frame_input.modifiers.shift = false;
    };
    select_both();
    ASSERT_EQ(journey.app.editor.selection.size(), 2u);
    // The union box spans 300..700 by 300..400; its rotation handle sits 16 points outside the top-right corner.
    const Position pivot{500, 350};
    const ui::UiVec2 corner = screen({700, 300});
    const ui::UiVec2 centre = screen(pivot);
    const float length = std::hypot(corner.x - centre.x, corner.y - centre.y);
    const ui::UiVec2 handle{corner.x + (corner.x - centre.x) / length * 16,
                            corner.y + (corner.y - centre.y) / length * 16};
    const float start = std::atan2(handle.y - centre.y, handle.x - centre.x);
    const auto at_angle = [&](float degrees) {
        const float a = start + degrees * std::numbers::pi_v<float> / 180;
        const float r = std::hypot(handle.x - centre.x, handle.y - centre.y);
        return ui::UiVec2{centre.x + r * std::cos(a), centre.y + r * std::sin(a)};
    };
    const auto rotation = [&] { return entity("a")->transform.rotation * 180 / std::numbers::pi_v<float>; };
    const auto frame = [&](ui::InputEvent event) {
        journey.app.frame_input.events.push_back(std::move(event));
        journey.frame();
    };
    const std::size_t undo_steps = journey.app.editor.document.history.undo.size();
    journey.app.frame_input.modifiers.shift = true;
    frame(ui::input::PointerMoved{handle});
    frame(ui::input::PointerButton{ui::PointerButtonKind::Left, handle, ui::PressState::Pressed});
    frame(ui::input::PointerMoved{at_angle(20)});
    frame(ui::input::PointerMoved{at_angle(20)});
    EXPECT_NEAR(rotation(), 15, 1e-2);
    frame(ui::input::PointerMoved{at_angle(23)});
    frame(ui::input::PointerMoved{at_angle(23)});
    EXPECT_NEAR(rotation(), 30, 1e-2);
    frame(ui::input::PointerMoved{handle});
    frame(ui::input::PointerButton{ui::PointerButtonKind::Left, handle, ui::PressState::Released});
    journey.settle();
    journey.app.frame_input.modifiers.shift = false;
    EXPECT_NEAR(rotation(), 0, 1e-2) << "back at the press the selection is as it was";
    EXPECT_LE(journey.app.editor.document.history.undo.size(), undo_steps + 1);
}

TEST_F(CanvasJourney, TextTypedOnTheCanvasShowsLiveAndIsOneUndoStep) {
    journey.paste(corvane::test::expand_json(R"({"version":1,"roots":[{"entity":#11}],"entities":{#11:{"name":"title",
        "transform":{"position":{"x":400.0,"y":400.0},"scale":1.0,"rotation":0.0,"opacity":1.0},"z":0,"visible":true,
        "locked":false,"kind":{"text":{"content":"Hi","style":{"font_family":"Roboto","font_weight":400,
        "font_style":"normal","font_size":48.0,"line_height":60.0,"letter_spacing":0.0,"alignment":"start",
        "fill":$color,"stroke":null,"opacity":1.0},"sizing":"fixed","display_size":{"width":600.0,"height":120.0}}}}},
        "entities_3d":{},"groups":{},"animations":{},"media":[],"media_tracks":{}})"));
    ASSERT_NE(entity("title"), nullptr);
    const std::size_t undo_steps = journey.app.editor.document.history.undo.size();
    const ui::UiVec2 inside = screen({450, 430});
    journey.click_at(inside);
    journey.click_at(inside);
    ASSERT_TRUE(journey.app.editor.canvas.text_edit) << "a double click edits the text in place";
    const auto shown_text = [&] {
        for (const auto& [id, shown] : journey.last().canvas_views.at(0).project.entities)
            if (shown.name == "title") return shown.text()->content;
        return std::string();
    };
    journey.key(ui::KeyKind::End);
    journey.type("yé");
    EXPECT_EQ(shown_text(), "Hiyé") << "typing shows at once";
    EXPECT_EQ(entity("title")->text()->content, "Hi") << "and is stored only when the edit ends";

    journey.app.frame_input.events.push_back(ui::input::ImePreedit{"ka", std::nullopt});
    journey.frame();
    EXPECT_EQ(shown_text(), "Hiyéka");
    journey.app.frame_input.events.push_back(ui::input::ImePreedit{"", std::nullopt});
    journey.frame();
    journey.key(ui::KeyKind::Backspace);
    EXPECT_EQ(shown_text(), "Hiy") << "one grapheme goes, not the layer";
    ASSERT_NE(entity("title"), nullptr);

    journey.app.frame_input.events.push_back(ui::input::ImePreedit{"zz", std::nullopt});
    journey.frame();
    journey.key(ui::KeyKind::Escape);
    EXPECT_EQ(entity("title")->text()->content, "Hiy") << "what is still being composed is never stored";
    EXPECT_EQ(journey.app.editor.document.history.undo.size(), undo_steps + 1);
    journey.shortcut('z');
    EXPECT_EQ(entity("title")->text()->content, "Hi");
}

TEST_F(CanvasJourney, ThreePenClicksAndOneOnTheFirstNodeCloseAPath) {
    journey.app.editor.settings.tool = editor_core::Tool::Pen;
    journey.frame();
    const Position points[]{{400, 400}, {800, 400}, {600, 700}};
    for (const Position point : points) journey.click_at(screen(point));
    journey.click_at(screen(points[0]));
    const document::Entity* path = entity("Path");
    ASSERT_NE(path, nullptr);
    const auto& geometry = std::get<document::PathGeometry>(path->shape()->geometry);
    ASSERT_EQ(geometry.subpaths.size(), 1u);
    EXPECT_TRUE(geometry.subpaths[0].closed);
    EXPECT_EQ(geometry.subpaths[0].nodes.size(), 3u);
    EXPECT_EQ(geometry.subpaths[0].nodes[2].position, (Position{600, 700}));

    // The new path's first node is selected: Backspace and Delete each take one node, never the layer.
    ASSERT_TRUE(journey.app.editor.canvas.selected_path_node);
    journey.key(ui::KeyKind::Backspace);
    ASSERT_NE(entity("Path"), nullptr);
    EXPECT_EQ(std::get<document::PathGeometry>(entity("Path")->shape()->geometry).subpaths[0].nodes.size(), 2u);
}

TEST_F(CanvasJourney, ThePlusBesideAProjectAppendsOneLinkedAfterItAsOneUndoStep) {
    const document::ProjectID first = journey.scene().projects.entry_at(0).first;
    const auto plus = [&](std::size_t view = 0) {
        const shell::CanvasView& shown = journey.last().canvas_views.at(view);
        return ui::UiVec2{shown.rect.x1 + 18, (shown.rect.y0 + shown.rect.y1) / 2};
    };
    journey.click_at(plus());
    const auto& projects = journey.scene().projects;
    ASSERT_EQ(projects.size(), 2u);
    const document::Project& source = *projects.find(first);
    ASSERT_TRUE(source.next_project);
    const document::Project& added = *projects.find(*source.next_project);
    EXPECT_EQ(added.name, source.name + " 2");
    EXPECT_EQ(added.frame, (document::Frame{{source.frame.max.x + 80, source.frame.min.y},
                                            {source.frame.max.x + 80 + source.frame.width(), source.frame.max.y}}));
    EXPECT_EQ(added.timeline->settings, source.timeline->settings);
    EXPECT_EQ(journey.app.editor.selection, editor_core::Selection{*source.next_project});

    // Only the last project of a composition has the button, and selecting what it adds stops the composition.
    journey.click_at(plus());
    EXPECT_EQ(journey.scene().projects.size(), 2u);
    editor::start_composition_playback(journey.app.editor.playback, first, journey.scene().projects, false);
    ASSERT_TRUE(journey.app.editor.playback.composition_preview);
    // Zoomed out about the left edge, so that the new project's plus shows.
    journey.app.frame_input.events.push_back(ui::input::PointerMoved{{100, 400}});
    journey.app.frame_input.events.push_back(ui::input::ScrollLines{{0, -400}});
    journey.frame();
    journey.click_at(plus(1));
    EXPECT_EQ(journey.scene().projects.size(), 3u);
    EXPECT_FALSE(journey.app.editor.playback.composition_preview);
    journey.shortcut('z');
    journey.shortcut('z');
    EXPECT_EQ(journey.scene().projects.size(), 1u);
    EXPECT_FALSE(journey.scene().projects.find(first)->next_project);
}

// A light picked on the canvas fills the inspector while its project stays selected; picking a layer next shows the
// layer, in whichever project it is.
TEST_F(CanvasJourney, ALayerPickedAfterALightShowsInTheInspector) {
    journey.click_label("Add 3D");
    journey.click_label("Cube");
    journey.click_label("Add 3D");
    journey.click_label("Point Light");
    const document::Frame& frame = project().frame;
    const Position middle{frame.width() / 2, frame.height() / 2};
    journey.click_at(screen({40, 40}));
    journey.click_at(screen(middle));
    ASSERT_TRUE(std::holds_alternative<editor_core::SelectedLight>(journey.app.editor.spatial_selection));
    EXPECT_NE(journey.find_label("Range"), nullptr) << "the light's own rows";

    journey.click_at(screen({middle.x + 60, middle.y + 60}));
    ASSERT_EQ(journey.app.editor.selection.size(), 1u);
    EXPECT_TRUE(std::holds_alternative<editor_core::LayerItem>(journey.app.editor.selection.front()));
    EXPECT_TRUE(std::holds_alternative<std::monostate>(journey.app.editor.spatial_selection));
    EXPECT_EQ(journey.find_label("Range"), nullptr);
    EXPECT_NE(journey.find_label("Corner radius"), nullptr) << "the cube's own rows";
}

/// A board of three projects of 1920 x 1080 side by side, the first of them framed in the view.
class BoardJourney : public CanvasJourney {
protected:
    BoardJourney() {
        for (const char* name : {"Second", "Third"}) {
            const document::Position corner = editor::new_project_corner(journey.scene());
            editor::apply_history_command(journey.app.editor,
                                          history::RecordSeparate{document::AddProject{
                                              journey.app.editor.environment.ids.next<document::ProjectID>(),
                                              name,
                                              {corner, {corner.x + 1920, corner.y + 1080}}}});
        }
        journey.settle();
    }
    /// Whether the canvas shows the whole project near its middle, as framing it does, between the panels at its sides.
    bool framed(std::string_view name) const {
        for (const shell::CanvasView& view : journey.last().canvas_views) {
            if (view.project.name != name) continue;
            const float middle = (view.rect.x0 + view.rect.x1) / 2;
            return view.clip.contains({view.rect.x0, view.rect.y0}) &&
                   view.clip.contains({view.rect.x1, view.rect.y1}) &&
                   std::abs(middle - (view.clip.x0 + view.clip.x1) / 2) < view.clip.width() / 4;
        }
        return false;
    }
    /// Whether the middle of the project lies off the canvas.
    bool out_of_view(std::string_view name) const {
        for (const shell::CanvasView& view : journey.last().canvas_views)
            if (view.project.name == name) return !view.clip.contains(view.rect.center());
        return true;
    }
    document::ProjectID id_of(std::string_view name) const {
        for (const auto& [id, project] : journey.scene().projects)
            if (project.name == name) return id;
        return {};
    }
};

// Choosing in Layers a project that the canvas does not show brings it into view; one that it shows, or a layer of
// one, leaves the view where the user put it.
TEST_F(BoardJourney, AProjectChosenInLayersComesIntoView) {
    const std::string first = project().name;
    ASSERT_TRUE(framed(first));
    ASSERT_TRUE(out_of_view("Second"));
    journey.click_label("Second");
    ASSERT_EQ(journey.app.editor.selection, editor_core::Selection{id_of("Second")});
    EXPECT_TRUE(framed("Second"));
    EXPECT_TRUE(out_of_view(first));
    const auto place = [&] {
        return std::pair(journey.app.editor.canvas.view.pan, journey.app.editor.canvas.view.zoom);
    };
    const auto second = place();
    journey.click_label("Second");
    EXPECT_EQ(place(), second);

    // The timeline of animate mode takes room from the canvas, and the project chosen is framed again above it.
    journey.click_label("Animate objects");
    journey.settle();
    const auto timeline = std::ranges::find_if(
        journey.last().accessibility.nodes, [](const ui::AccessibilityNode& node) { return node.label == "Timeline"; });
    ASSERT_NE(timeline, journey.last().accessibility.nodes.end());
    const auto shown = std::ranges::find(journey.last().canvas_views, std::string("Second"),
                                         [](const shell::CanvasView& view) { return view.project.name; });
    ASSERT_NE(shown, journey.last().canvas_views.end());
    EXPECT_LT(shown->rect.y1, timeline->bounds.y0);
    EXPECT_TRUE(framed("Second"));
    journey.click_label("Edit objects");
    journey.settle();

    // Zoomed out over the whole board, every project shows and choosing one moves nothing.
    journey.app.frame_input.events.push_back(ui::input::PointerMoved{{800, 400}});
    journey.app.frame_input.events.push_back(ui::input::ScrollLines{{0, -600}});
    journey.frame();
    ASSERT_FALSE(out_of_view("Third"));
    const auto board = place();
    journey.click_label("Third");
    EXPECT_EQ(place(), board);
}

// What lands in a project that the canvas does not show brings that project into view: a layer chosen in Layers, a
// picture imported into the selected project, a pasted layer.
TEST_F(BoardJourney, WhatLandsInAProjectOutOfViewBringsItIntoView) {
    const std::filesystem::path picture = journey.home / "sky.png";
    write_file_atomically(picture, image::encode_png(Bytes(64 * 48 * 4, 180), {64, 48}).value()).value();
    const editor_canvas::CanvasView board_start = journey.app.editor.canvas.view;
    journey.click_label("Second");
    // The user goes back to the first project, the second still selected, and imports a picture into the second.
    journey.app.editor.canvas.view = board_start;
    journey.frame();
    ASSERT_TRUE(out_of_view("Second"));
    journey.platform->files.push_back(picture);
    journey.click_label("Main menu");
    journey.click_label("Import");
    journey.click_label("Image…");
    ASSERT_NE(test::entity_named(*journey.scene().projects.find(id_of("Second")), "sky"), nullptr);
    EXPECT_TRUE(framed("Second"));

    // Undoing and redoing it from the first project shows the second again, where the step changes it.
    for (const char* step : {"Undo", "Redo"}) {
        journey.app.editor.canvas.view = board_start;
        journey.frame();
        ASSERT_TRUE(out_of_view("Second")) << step;
        journey.click_label(step);
        EXPECT_TRUE(framed("Second")) << step;
    }
    ASSERT_NE(test::entity_named(*journey.scene().projects.find(id_of("Second")), "sky"), nullptr);

    // A layer of the second project, chosen while the first shows, brings its project back.
    journey.app.editor.canvas.view = board_start;
    journey.frame();
    journey.click_label("sky  image");
    EXPECT_TRUE(framed("Second"));

    // A paste with nothing selected goes into the last project, which comes into view.
    journey.app.editor.canvas.view = board_start;
    journey.key(ui::KeyKind::Escape);
    journey.app.editor.selection.clear();
    journey.frame();
    journey.paste(shape_fragment("box", {300, 300}, box(100)));
    ASSERT_NE(test::entity_named(*journey.scene().projects.find(id_of("Third")), "box"), nullptr);
    EXPECT_TRUE(framed("Third"));
}

} // namespace
} // namespace corvane::journeys
