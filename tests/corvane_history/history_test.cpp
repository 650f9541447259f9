#include "corvane_history/history.hpp"

#include <gmock/gmock.h>

namespace corvane::history {
namespace {

using namespace document;
using namespace std::chrono_literals;

/// A document of one project with one rectangle, edited on a clock that the test moves.
class HistoryTest : public testing::Test {
protected:
    HistoryTest() {
        Scene scene;
        scene.projects.insert(project, new_project("Board", {{0, 0}, {400, 300}}));
        reset_history_for_document(document, std::move(scene));
        for (const EntityID id : {first, second}) {
            run(RecordSeparate{EditProject{project, AddEntity{id, new_shape_entity({RectangleGeometry{{10, 10}}})}}});
        }
        document.history = {};
    }

    void run(HistoryCommand command) { apply_history_command(document, std::move(command), now, ids); }
    void frame() { commit_expired_groups(document, now, ids); }
    void wait(Clock::duration duration) { now += duration; }

    static SceneOperation move_to(EntityID id, float x) {
        Transform transform;
        transform.position.x = x;
        return EditProject{project, SetEntityTransform{id, transform}};
    }
    float x_of(EntityID id) const { return document.scene.projects.at(project).entities.at(id).transform.position.x; }

    static constexpr ProjectID project{{0, 1}};
    static constexpr EntityID first{{0, 2}}, second{{0, 3}};
    EditedDocument document;
    IdSource ids{7};
    Instant now{};
};

TEST_F(HistoryTest, MergesEditsOfOneTargetWhileTheyKeepComing) {
    run(Record{move_to(first, 10)});
    wait(1s);
    frame();
    run(Record{move_to(first, 20)});
    wait(3s);
    frame();
    ASSERT_EQ(document.history.undo.size(), 1u);
    EXPECT_FALSE(document.history.pending);
    run(Undo{});
    EXPECT_EQ(x_of(first), 0);
    run(Redo{});
    EXPECT_EQ(x_of(first), 20);
}

TEST_F(HistoryTest, EditsFurtherApartThanTheIntervalAreTwoSteps) {
    // Frames run every 100 ms between the two edits.
    for (const auto& [gap, steps] : {std::pair{2500ms, 1u}, std::pair{2700ms, 2u}}) {
        document.history = {};
        run(Record{move_to(first, 10)});
        for (auto waited = 0ms; waited < gap; waited += 100ms) {
            wait(100ms);
            frame();
        }
        run(Record{move_to(first, 20)});
        run(Commit{});
        EXPECT_EQ(document.history.undo.size(), steps) << gap.count() << " ms";
    }
}

TEST_F(HistoryTest, TheIntervalMustBeExceeded) {
    run(Record{move_to(first, 10)});
    wait(2600ms);
    frame();
    EXPECT_TRUE(document.history.pending);
    wait(1ns);
    frame();
    EXPECT_FALSE(document.history.pending);
    EXPECT_EQ(document.history.undo.size(), 1u);
}

TEST_F(HistoryTest, AnotherTargetInBetweenEndsTheGroup) {
    run(Record{move_to(first, 10)});
    run(Record{move_to(second, 10)});
    run(Record{move_to(first, 20)});
    EXPECT_EQ(document.history.closed.size(), 2u);
    frame();
    EXPECT_EQ(document.history.undo.size(), 2u);
    run(Commit{});
    EXPECT_EQ(document.history.undo.size(), 3u);
}

TEST_F(HistoryTest, UndoCommitsThePendingEditFirst) {
    run(Record{move_to(first, 10)});
    run(Undo{});
    EXPECT_EQ(x_of(first), 0);
    EXPECT_TRUE(document.history.undo.empty());
    ASSERT_EQ(document.history.redo.size(), 1u);
}

TEST_F(HistoryTest, AStepKeepsItsIdAcrossUndoAndRedo) {
    run(RecordSeparate{move_to(first, 10)});
    const HistoryEntryId id = document.history.undo.back().first;
    run(Undo{});
    EXPECT_EQ(document.history.redo.back().first, id);
    run(Redo{});
    EXPECT_EQ(document.history.undo.back().first, id);
}

TEST_F(HistoryTest, ANewEditDropsTheRedoStepsOnceCommitted) {
    run(RecordSeparate{move_to(first, 10)});
    run(Undo{});
    run(Record{move_to(second, 5)});
    EXPECT_EQ(document.history.redo.size(), 1u) << "intact while the new edit is pending";
    run(Redo{});
    EXPECT_TRUE(document.history.redo.empty());
    EXPECT_EQ(x_of(first), 0);
    EXPECT_EQ(x_of(second), 5);
}

TEST_F(HistoryTest, ASeparateStepFollowsThePendingGroup) {
    run(Record{move_to(first, 10)});
    run(RecordSeparate{move_to(second, 10)});
    ASSERT_EQ(document.history.undo.size(), 2u);
    run(Undo{});
    EXPECT_EQ(x_of(second), 0);
    EXPECT_EQ(x_of(first), 10);
}

TEST_F(HistoryTest, SomeKindsNeverMerge) {
    run(RecordSeparate{AddProject{{{0, 9}}, "Other", {{500, 0}, {600, 100}}}});
    document.history = {};
    run(Record{MoveProjectToIndex{project, 1}});
    run(Record{MoveProjectToIndex{project, 0}});
    run(Commit{});
    EXPECT_EQ(document.history.undo.size(), 2u);
}

TEST_F(HistoryTest, ARefusedOperationLeavesEverythingAsItWas) {
    run(RecordSeparate{move_to(first, 10)});
    run(Undo{});
    const Scene before = document.scene;
    const std::uint64_t revision = document.scene_revision;
    for (HistoryCommand command : std::vector<HistoryCommand>{
             Record{EditProject{{{0, 99}}, SetEntityTransform{first, {}}}},
             RecordSeparate{AddProject{project, "Again", {{0, 0}, {10, 10}}}},
             RecordSeparate{AddProject{{{0, 8}}, "Flat", {{0, 0}, {0, 10}}}},
             Record{move_to(first, std::nanf(""))},
         }) {
        run(std::move(command));
    }
    EXPECT_EQ(document.scene, before);
    EXPECT_EQ(document.scene_revision, revision);
    EXPECT_FALSE(document.history.pending);
    EXPECT_TRUE(document.history.undo.empty());
    EXPECT_EQ(document.history.redo.size(), 1u);
}

TEST_F(HistoryTest, GenerationsFollowWhatChanged) {
    const auto generation = [&] { return document.generations.of(project); };
    const auto start = generation();
    run(RecordSeparate{EditProject{project, RenameEntity{first, "Renamed"}}});
    EXPECT_EQ(generation(), start);
    run(RecordSeparate{RenameProject{project, "Renamed"}});
    EXPECT_EQ(generation(), start);
    run(Record{move_to(first, 3)});
    EXPECT_GT(generation(), start);
    run(RecordSeparate{RemoveProject{project}});
    EXPECT_EQ(generation(), std::nullopt);
    run(Undo{});
    EXPECT_GT(generation(), start);
}

TEST_F(HistoryTest, ArrangingRenewsTheWholeChain) {
    const ProjectID next{{0, 5}};
    Scene scene = document.scene;
    scene.projects.at(project).next_project = next;
    scene.projects.insert(next, new_project("Next", {{480, 0}, {880, 300}}));
    reset_history_for_document(document, std::move(scene));
    const std::uint64_t last = document.generations.last;
    run(Record{ArrangeProjects{project, {{0, 0}, {200, 200}}}});
    EXPECT_EQ(document.generations.of(project), last + 1);
    EXPECT_EQ(document.generations.of(next), last + 2);
}

// A project dragged by fractional steps: redoing the drag gives exactly the frames it left, so a document saved
// after it is not changed by an undo and a redo.
TEST_F(HistoryTest, ARedoneDragOfProjectsLeavesTheFramesTheDragLeft) {
    const ProjectID next{{0, 5}};
    Scene scene = document.scene;
    scene.projects.at(project).frame = {{0, 0}, {1080, 1080}};
    scene.projects.at(project).next_project = next;
    scene.projects.insert(next, new_project("Next", {{1160, 0}, {2240, 1080}}));
    reset_history_for_document(document, std::move(scene));
    for (const float x : {0.3f, -7.1f, -20.45f, -33.07f, -58.8261108f}) {
        run(Record{TranslateProjects{project, {x, x * 0.5f}}});
        wait(16ms);
        frame();
    }
    const Scene dragged = document.scene;
    run(Undo{});
    EXPECT_EQ(document.scene.projects.at(project).frame, (Frame{{0, 0}, {1080, 1080}}));
    run(Redo{});
    EXPECT_EQ(document.scene.projects.at(project).frame, dragged.projects.at(project).frame);
    EXPECT_EQ(document.scene.projects.at(next).frame, dragged.projects.at(next).frame);
}

// What is applied without a step of its own, as raising a selected project is, stays when the steps around it are
// undone and redone: each redo brings back the scene its undo left, and each undo the one its redo left.
TEST_F(HistoryTest, UndoAndRedoBringBackTheSceneTheyLeft) {
    const ProjectID other{{0, 6}}, linked{{0, 7}};
    Scene scene = document.scene;
    scene.projects.insert(other, new_project("Other", {{0, 400}, {400, 700}}));
    reset_history_for_document(document, std::move(scene));
    run(RecordSeparate{AppendLinkedProject{new_project("Linked", {{480, 0}, {880, 300}}), project, linked}});
    run(Apply{MoveProjectToEnd{project}});
    const auto order = [&] {
        const auto keys = document.scene.projects.keys();
        return std::vector<ProjectID>(keys.begin(), keys.end());
    };
    const std::vector<ProjectID> raised{linked, other, project};
    ASSERT_EQ(order(), raised);
    run(Undo{});
    EXPECT_EQ(order(), (std::vector<ProjectID>{other, project}));
    run(Redo{});
    EXPECT_EQ(order(), raised) << "the linked project went back beside the one it follows";
    EXPECT_TRUE(document.scene.projects.at(project).next_project == linked);

    run(Apply{MoveProjectToEnd{other}});
    const std::vector<ProjectID> again = order();
    run(Undo{});
    run(Redo{});
    EXPECT_EQ(order(), again);
}

// A file can hold a mark of no size or of less, and a project linked from another. Each can be removed, and the
// removal undone and redone.
TEST_F(HistoryTest, WhateverADocumentHoldsCanBeRemovedAndComeBack) {
    const ProjectID linked{{0, 8}}, apart{{0, 9}};
    Scene scene = document.scene;
    scene.projects.insert(linked, new_project("Linked", {{400, 0}, {700, 300}}));
    scene.projects.insert(apart, new_project("Apart", {{0, 400}, {400, 700}}));
    scene.projects.at(project).next_project = linked;
    const MarkID dot{{0, 10}}, shrunk{{0, 11}};
    scene.marks.insert(dot, Mark{"dot", {1, 2}, 0});
    scene.marks.insert(shrunk, Mark{"shrunk", {3, 4}, -5});
    reset_history_for_document(document, scene);

    const std::vector<SceneOperation> removals = {RemoveLinkedProject{project, linked}, RemoveProject{apart},
                                                  RemoveMark{dot}, RemoveMark{shrunk}};
    for (const SceneOperation& removal : removals) run(RecordSeparate{removal});
    EXPECT_EQ(document.scene.projects.size(), 1u);
    EXPECT_TRUE(document.scene.marks.empty());
    ASSERT_EQ(document.history.undo.size(), removals.size()) << "every removal is a step";

    for (std::size_t step = 0; step < removals.size(); ++step) run(Undo{});
    EXPECT_TRUE(document.scene == scene);
    EXPECT_TRUE(document.scene.projects.at(project).next_project == linked) << "the link came back with the project";

    for (std::size_t step = 0; step < removals.size(); ++step) run(Redo{});
    EXPECT_EQ(document.scene.projects.size(), 1u);
    EXPECT_TRUE(document.scene.marks.empty());
}

TEST_F(HistoryTest, ResettingEmptiesTheHistoryButKeepsCounting) {
    run(Record{move_to(first, 10)});
    run(RecordSeparate{move_to(second, 10)});
    run(Undo{});
    document.generations.last = UINT64_MAX - 1;
    Scene scene;
    const std::array ids_of_three{ProjectID{{1, 1}}, ProjectID{{1, 2}}, ProjectID{{1, 3}}};
    for (const ProjectID id : ids_of_three) scene.projects.insert(id, new_project("P", {{0, 0}, {1, 1}}));
    reset_history_for_document(document, std::move(scene));
    EXPECT_FALSE(document.history.pending);
    EXPECT_TRUE(document.history.closed.empty() && document.history.undo.empty() && document.history.redo.empty());
    EXPECT_EQ(document.generations.of(ids_of_three[0]), UINT64_MAX);
    EXPECT_EQ(document.generations.of(ids_of_three[1]), 1u) << "0 is never handed out";
    EXPECT_EQ(document.generations.of(ids_of_three[2]), 2u);
    EXPECT_EQ(document.generations.by_project.size(), 3u);
}

} // namespace
} // namespace corvane::history
