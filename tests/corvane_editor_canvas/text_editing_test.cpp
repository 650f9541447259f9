#include "corvane_editor_canvas/canvas_frame.hpp"
#include "corvane_editor_canvas/input/text_editing.hpp"

#include <gmock/gmock.h>

namespace corvane::editor_canvas {
namespace {

using namespace document;
using editor_core::LayerItem;
namespace in = ui::input;

/// One text entity at (100, 100) of a project shown at zoom 1 with screen points equal to world points.
class TextEditing : public testing::Test {
protected:
    TextEditing() : context(text_layout::new_text_layout_context(text_layout::SystemFonts::Exclude)) {
        scene.projects.insert(project, new_project("P", {{0, 0}, {1000, 1000}}));
        input.canvas_rect = {0, 0, 1000, 1000};
        input.visible_rect = input.canvas_rect;
        input.scene = &scene;
        input.frame_input = &frame_input;
        input.text_context = &context;
        state.view = {{500, 500}, 1};
    }
    void add_text(std::string content, TextSizing sizing = TextSizing::Fixed) {
        TextEntity text{.content = std::move(content), .sizing = sizing, .display_size = {300, 100}};
        Entity entity = new_text_entity(text);
        entity.transform.position = {100, 100};
        scene.projects[project].entities.insert(entity_id, entity);
        scene.projects[project].hierarchy.push_back(entity_id);
    }
    CanvasFrameOutput run(std::vector<ui::InputEvent> events) {
        frame_input.events = std::move(events);
        frame_input.time += 1;
        return canvas_frame(state, input);
    }
    void double_click() {
        const ui::InputEvent down = in::PointerButton{ui::PointerButtonKind::Left, {110, 110}, ui::PressState::Pressed};
        const ui::InputEvent up = in::PointerButton{ui::PointerButtonKind::Left, {110, 110}, ui::PressState::Released};
        run({down, up});
        input.primary = LayerItem{project, entity_id};
        frame_input.time -= 0.9;
        run({down, up});
    }
    static ui::InputEvent key(ui::KeyKind kind) { return in::Key{{kind, {}}}; }

    text_layout::TextLayoutContext context;
    Scene scene;
    ProjectID project{{1, 1}};
    EntityID entity_id{{0, 1}};
    CanvasState state;
    CanvasInput input;
    ui::UiFrameInput frame_input;
};

TEST_F(TextEditing, TypedTextShowsLiveAndPreeditIsNeverStored) {
    add_text("Hi");
    double_click();
    ASSERT_TRUE(state.text_edit);
    run({key(ui::KeyKind::End), in::Text{"!"}});
    const CanvasFrameOutput composing = run({in::ImePreedit{"ka", ui::ByteRange{2, 2}}});
    ASSERT_TRUE(composing.text_override);
    ASSERT_TRUE(composing.ime_area);
    EXPECT_EQ(composing.ime_area->min_y, 100) << "the margin above the first line stops at the text's top";
    EXPECT_GT(composing.ime_area->max_y, 100 + 16 * 1.8f);
    EXPECT_GT(composing.ime_area->min_x, 100);
    EXPECT_EQ(composing.text_override->text.content, "Hi!ka");
    EXPECT_EQ(state.text_edit->text, "Hi!");
    const CanvasChanges ended = run({key(ui::KeyKind::Escape)}).changes;
    ASSERT_TRUE(ended.text_commit);
    EXPECT_EQ(ended.text_commit->text.content, "Hi!");
    const auto commands = canvas_changes_to_operations(ended);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_TRUE(std::holds_alternative<history::RecordSeparate>(commands[0])) << "one undo step";
}

TEST_F(TextEditing, AnAutoWidthBoxGrowsWithWhatIsComposedWithoutStoringIt) {
    add_text("Hi", TextSizing::AutoWidth);
    double_click();
    ASSERT_TRUE(state.text_edit);
    const float typed = run({key(ui::KeyKind::End), in::Text{"!"}}).text_override->text.display_size.width;
    EXPECT_EQ(typed, state.text_edit->record.display_size.width);
    const CanvasFrameOutput composing = run({in::ImePreedit{"wwww", std::nullopt}});
    EXPECT_GT(composing.text_override->text.display_size.width, typed + 20);
    EXPECT_EQ(state.text_edit->record.display_size.width, typed) << "the stored box follows only confirmed text";
    EXPECT_EQ(composing.text_override->text.display_size.height, state.text_edit->record.display_size.height);
}

TEST_F(TextEditing, BackspaceRemovesAGraphemeAndNotTheEntity) {
    add_text("e\u0301");
    double_click();
    const CanvasChanges changes = run({key(ui::KeyKind::End), key(ui::KeyKind::Backspace)}).changes;
    EXPECT_TRUE(changes.deleted_entities.empty());
    EXPECT_EQ(state.text_edit->text, "");
    run({key(ui::KeyKind::Backspace)});
    EXPECT_EQ(state.text_edit->record.display_size.width, 300) << "a fixed box keeps its size";
}

TEST_F(TextEditing, LineBreaksFollowTheSizing) {
    add_text("a", TextSizing::AutoHeight);
    double_click();
    run({key(ui::KeyKind::End), key(ui::KeyKind::Enter), in::Text{"\r"}});
    EXPECT_EQ(state.text_edit->text, "a\n");
    run({key(ui::KeyKind::Escape)});

    EXPECT_EQ(normalise_line_endings("a\r\nb\rc", false), "a\nb\nc");
    EXPECT_EQ(normalise_line_endings("a\r\nb", true), "a b");
}

TEST_F(TextEditing, AutoWidthEndsOnEnterAndCommitsItsSingleLine) {
    add_text("one\ntwo", TextSizing::AutoWidth);
    double_click();
    ASSERT_TRUE(state.text_edit);
    const CanvasChanges changes = run({key(ui::KeyKind::Enter)}).changes;
    EXPECT_FALSE(state.text_edit);
    ASSERT_TRUE(changes.text_commit);
    EXPECT_EQ(changes.text_commit->text.content, "one two");
}

TEST_F(TextEditing, CopyOfNothingPutsNothingOnTheClipboard) {
    add_text("Hi");
    double_click();
    ui::input::Key select_all{{ui::KeyKind::Character, "a"}, {.control = true}};
    ui::input::Key copy{{ui::KeyKind::Character, "c"}, {.control = true}};
    EXPECT_EQ(run({select_all, copy}).changes.clipboard_text, "Hi");
    EXPECT_FALSE(run({key(ui::KeyKind::Backspace), copy}).changes.clipboard_text);
    EXPECT_EQ(state.text_edit->text, "");
}

} // namespace
} // namespace corvane::editor_canvas
