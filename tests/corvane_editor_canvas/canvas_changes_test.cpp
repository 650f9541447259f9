#include "corvane_editor_canvas/canvas_changes.hpp"
#include "corvane_editor_canvas/canvas_interaction.hpp"

#include <gmock/gmock.h>

namespace corvane::editor_canvas {
namespace {

using namespace document;

std::vector<std::string> kinds(const std::vector<history::HistoryCommand>& commands) {
    std::vector<std::string> out;
    for (const auto& command : commands)
        out.push_back(std::visit(
            [](const auto& c) -> std::string {
                using C = std::decay_t<decltype(c)>;
                if constexpr (std::is_same_v<C, history::Record>) return "record";
                if constexpr (std::is_same_v<C, history::RecordSeparate>) return "separate";
                if constexpr (std::is_same_v<C, history::Commit>) return "commit";
                if constexpr (std::is_same_v<C, history::Apply>) return "apply";
                return "other";
            },
            command));
    return out;
}

TEST(CanvasChangesToOperations, EmitsInHistoryOrder) {
    EXPECT_TRUE(canvas_changes_to_operations(CanvasChanges{}).empty());

    const ProjectID project{{0, 1}};
    const EntityID entity{{0, 2}};
    CanvasChanges changes;
    changes.raise_project = project;
    changes.composition_order = std::vector{project};
    changes.commit = true;
    changes.text_commit = TextCommit{project, entity, {}};
    changes.entity_transforms.push_back({project, entity, {}});
    changes.entity_transforms.push_back({project, entity, {{1, 2}}});
    changes.project_translation = ProjectTranslation{project, {5, 5}};
    const auto commands = canvas_changes_to_operations(changes);
    EXPECT_THAT(kinds(commands),
                testing::ElementsAre("record", "record", "record", "separate", "commit", "separate", "apply"));
    const auto* last_move = std::get_if<history::Record>(&commands[2]);
    ASSERT_TRUE(last_move);
    const auto& edit = std::get<EditProject>(last_move->operation);
    EXPECT_EQ(edit_as<SetEntityTransform>(edit.edit)->transform.position, (Position{1, 2}));
    EXPECT_TRUE(std::holds_alternative<MoveProjectToEnd>(std::get<history::Apply>(commands.back()).operation));
}

TEST(FinishCanvasInteraction, CommitsDragsAndChangedTextsOnly) {
    CanvasState state;
    state.gesture = ViewPan{};
    EXPECT_TRUE(canvas_changes_to_operations(finish_canvas_interaction(state)).empty());

    state.gesture = EntityMove{};
    state.pen_path = PenPath{};
    state.snap_guides = ProjectSnapGuides{};
    state.last_press.target = editor_core::SelectionItem{};
    state.reorder_snapshot = CompositionReorder{};
    EXPECT_THAT(kinds(canvas_changes_to_operations(finish_canvas_interaction(state))), testing::ElementsAre("commit"));
    EXPECT_FALSE(state.gesture || state.pen_path || state.snap_guides || state.last_press.target ||
                 state.reorder_snapshot);

    state.text_edit = CanvasTextEdit{{}, {}, "Hi", "Hi", {}};
    EXPECT_FALSE(finish_canvas_interaction(state).text_commit);
    TextEntity record;
    record.sizing = TextSizing::AutoWidth;
    state.text_edit = CanvasTextEdit{{}, {}, "Hi", "Hello", record};
    const auto commit = finish_canvas_interaction(state).text_commit;
    ASSERT_TRUE(commit);
    EXPECT_EQ(commit->text.content, "Hello");
    EXPECT_EQ(commit->text.sizing, TextSizing::AutoWidth);
    EXPECT_FALSE(state.text_edit);
}

} // namespace
} // namespace corvane::editor_canvas
