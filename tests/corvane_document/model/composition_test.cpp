#include "corvane_document/project_building.hpp"
#include "corvane_document/scene/composition.hpp"
#include "corvane_document/scene/scene_operation.hpp"

#include <gtest/gtest.h>

namespace corvane::document {
namespace {

using test::id_of;
using LinkKind = ProjectLinkError::Kind;

const ProjectID a = id_of<ProjectID>(0xa), b = id_of<ProjectID>(0xb), c = id_of<ProjectID>(0xc),
                fresh = id_of<ProjectID>(0xd);

Frame frame_at(float x) { return {{x, 0}, {x + 100, 50}}; }

/// A to B to C, in that scene order.
Scene chain() {
    Scene scene;
    for (const auto& [id, next, x] : {std::tuple{a, std::optional(b), 0.0f},
                                      {b, std::optional(c), 200.0f},
                                      {c, std::optional<ProjectID>(), 400.0f}}) {
        Project project = new_project("p", frame_at(x));
        project.next_project = next;
        scene.projects.insert(id, std::move(project));
    }
    return scene;
}

std::optional<ProjectID> link_of(const Scene& scene, ProjectID id) { return scene.projects.at(id).next_project; }

/// Applies the operation the way the history does: the inverse first, then the operation.
std::optional<SceneOperation> apply_with_inverse(Scene& scene, SceneOperation operation) {
    auto inverse = invert_scene_operation(scene, operation);
    if (!apply_scene_operation(scene, std::move(operation))) return std::nullopt;
    return inverse;
}

SceneOperationError refusal(const Scene& scene, SceneOperation operation) {
    Scene copy = scene;
    const auto applied = apply_scene_operation(copy, std::move(operation));
    EXPECT_FALSE(applied);
    EXPECT_EQ(copy, scene);
    return applied ? SceneOperationError{} : applied.error();
}

TEST(Composition, UndoesRemovingTheMiddleOfAChain) {
    Scene scene = chain();
    const Scene before = scene;
    const auto inverse = apply_with_inverse(scene, RemoveProject{b});
    ASSERT_TRUE(inverse);
    EXPECT_EQ(link_of(scene, a), c);
    EXPECT_FALSE(scene.projects.contains(b));

    ASSERT_TRUE(apply_scene_operation(scene, *inverse));
    EXPECT_EQ(scene, before);
    EXPECT_EQ(scene.projects.index_of(b), 1);
    EXPECT_EQ(link_of(scene, a), b);
    EXPECT_EQ(link_of(scene, b), c);

    ASSERT_TRUE(apply_scene_operation(scene, RemoveProject{a}));
    EXPECT_EQ(link_of(scene, b), c);
    EXPECT_FALSE(project_predecessor(scene, b));
}

TEST(Composition, SplicesAndAppendsProjects) {
    Scene scene = chain();
    Project linking = new_project("new", frame_at(600));
    linking.next_project = c;
    EXPECT_EQ(refusal(scene, InsertProject{linking, fresh, 9, std::nullopt}).link,
              (ProjectLinkError{.kind = LinkKind::LinkPreconditionFailed, .project = c}));
    ASSERT_TRUE(apply_scene_operation(scene, InsertProject{linking, fresh, 9, b}));
    EXPECT_EQ(link_of(scene, b), fresh);
    EXPECT_EQ(link_of(scene, fresh), c);
    EXPECT_EQ(scene.projects.index_of(fresh), 3);

    scene = chain();
    const Project tail = new_project("tail", frame_at(600));
    EXPECT_EQ(refusal(scene, AppendLinkedProject{tail, b, fresh}).link,
              (ProjectLinkError{.kind = LinkKind::LinkPreconditionFailed, .project = b}));
    const auto inverse = apply_with_inverse(scene, AppendLinkedProject{tail, c, fresh});
    ASSERT_TRUE(inverse);
    EXPECT_EQ(scene.projects.index_of(fresh), 3);
    EXPECT_EQ(link_of(scene, c), fresh);
    ASSERT_TRUE(apply_scene_operation(scene, *inverse));
    EXPECT_EQ(scene, chain());
}

TEST(Composition, ReordersArrangesAndTranslates) {
    Scene scene = chain();
    const auto inverse = apply_with_inverse(scene, ReorderComposition{{c, a, b}});
    ASSERT_TRUE(inverse);
    EXPECT_EQ(scene.projects.at(c).frame, frame_at(0));
    EXPECT_EQ(scene.projects.at(a).frame, frame_at(200));
    EXPECT_EQ(scene.projects.at(b).frame, frame_at(400));
    EXPECT_EQ(link_of(scene, c), a);
    EXPECT_EQ(link_of(scene, a), b);
    EXPECT_FALSE(link_of(scene, b));
    ASSERT_TRUE(apply_scene_operation(scene, *inverse));
    EXPECT_EQ(scene, chain());

    for (const std::vector<ProjectID>& order : {std::vector{a}, std::vector{a, a, b}, std::vector{a, b}}) {
        const auto error = refusal(chain(), ReorderComposition{order});
        EXPECT_EQ(describe(error.link), "project reorder must contain one complete composition");
    }
    EXPECT_EQ(describe(refusal(chain(), SetProjectFrames{{}}).link),
              "project frame restore must contain at least one project");

    EXPECT_EQ(refusal(chain(), ReorderComposition{{a, a, fresh}}).kind, SceneOperationError::Kind::ProjectNotFound);
    const auto overflow = refusal(chain(), ArrangeProjects{a, {{0, 0}, {3e38f, 50}}});
    EXPECT_EQ(overflow, (SceneOperationError{.kind = SceneOperationError::Kind::InvalidProjectFrame, .project = a}))
        << "the projects after it would not fit in the plane";

    ASSERT_TRUE(apply_scene_operation(scene, ArrangeProjects{a, {{0, 0}, {100, 50}}}));
    EXPECT_EQ(scene.projects.at(b).frame, (Frame{{180, 0}, {280, 50}}));
    EXPECT_EQ(scene.projects.at(c).frame, (Frame{{360, 0}, {460, 50}}));

    scene = chain();
    ASSERT_TRUE(apply_scene_operation(scene, TranslateProjects{b, {250, 10}}));
    EXPECT_EQ(scene.projects.at(a).frame, frame_at(0));
    EXPECT_EQ(scene.projects.at(b).frame, (Frame{{250, 10}, {350, 60}}));
    EXPECT_EQ(scene.projects.at(c).frame, (Frame{{450, 10}, {550, 60}}));
}

// Laid out again, the chain goes 80 units apart, save where a frame outside it lies: a member moves on past that
// frame, and those after it keep 80 units to the one before. The chain's own frames are no obstacle.
TEST(Composition, ArrangingMovesMembersPastTheFramesOutsideTheChain) {
    const ProjectID drawing = id_of<ProjectID>(0xe), below = id_of<ProjectID>(0xf);
    struct Case {
        std::vector<Frame> others;
        Frame b, c;
    };
    for (const auto& [others, b_frame, c_frame] : {
             Case{{}, {{180, 0}, {280, 50}}, {{360, 0}, {460, 50}}},
             Case{{{{160, 0}, {300, 40}}}, {{380, 0}, {480, 50}}, {{560, 0}, {660, 50}}},
             Case{{{{440, 10}, {500, 20}}}, {{180, 0}, {280, 50}}, {{580, 0}, {680, 50}}},
             Case{{{{150, 60}, {900, 90}}}, {{180, 0}, {280, 50}}, {{360, 0}, {460, 50}}},
         }) {
        Scene scene = chain();
        for (std::size_t i = 0; i < others.size(); ++i)
            scene.projects.insert(i == 0 ? drawing : below, new_project("other", others[i]));
        const Scene before = scene;
        const auto inverse = apply_with_inverse(scene, ArrangeProjects{a, {{0, 0}, {100, 50}}});
        ASSERT_TRUE(inverse);
        EXPECT_EQ(scene.projects.at(b).frame, b_frame);
        EXPECT_EQ(scene.projects.at(c).frame, c_frame);
        ASSERT_TRUE(apply_scene_operation(scene, *inverse));
        EXPECT_EQ(scene, before);
    }
}

TEST(Composition, ChecksLinks) {
    Scene scene = chain();
    scene.projects.at(b).next_project = std::nullopt;
    scene.projects.at(c).next_project = c;
    EXPECT_EQ(describe(validate_project_chain(scene).error()),
              "project chain contains a cycle at 00000000-0000-4000-8000-00000000000c");
    scene.projects.at(b).next_project = c;
    scene.projects.at(c).next_project = b;
    EXPECT_EQ(describe(validate_project_chain(scene).error()),
              "project 00000000-0000-4000-8000-00000000000b is linked from both 00000000-0000-4000-8000-00000000000a "
              "and 00000000-0000-4000-8000-00000000000c");
    scene.projects.at(c).next_project = fresh;
    EXPECT_EQ(describe(validate_project_chain(scene).error()),
              "project 00000000-0000-4000-8000-00000000000c links to missing project "
              "00000000-0000-4000-8000-00000000000d");
    EXPECT_EQ(refusal(scene, RemoveProject{a}).kind, SceneOperationError::Kind::Link);
    EXPECT_FALSE(invert_scene_operation(scene, RemoveProject{a}));
}

TEST(Composition, EditsProjectsAndMarks) {
    Scene scene = chain();
    EXPECT_FALSE(invert_scene_operation(scene, AddProject{a, "again", frame_at(0)}));
    EXPECT_EQ(refusal(scene, AddProject{fresh, "flat", {{0, 0}, {0, 10}}}).kind,
              SceneOperationError::Kind::InvalidProjectFrame);

    const auto back = apply_with_inverse(scene, MoveProjectToEnd{a});
    EXPECT_EQ(std::get<MoveProjectToIndex>(*back).index, 0);
    ASSERT_TRUE(apply_scene_operation(scene, MoveProjectToIndex{b, 100}));
    EXPECT_EQ(scene.projects.index_of(b), 2);

    scene.projects.at(a).background_paint = LinearGradient{{0, 0}, {1, 0}, {{0, opaque_black}, {1, opaque_white}}};
    const auto restore = apply_with_inverse(scene, SetProjectBackgroundColor{a, opaque_black});
    EXPECT_EQ(scene.projects.at(a).background_paint, FillPaint(SolidPaint{}));
    ASSERT_TRUE(apply_scene_operation(scene, *restore));
    EXPECT_TRUE(std::holds_alternative<LinearGradient>(scene.projects.at(a).background_paint));

    const MarkID mark = id_of<MarkID>(1), fresh_mark = id_of<MarkID>(2);
    ASSERT_TRUE(apply_scene_operation(scene, AddMark{mark, "intro", {1, 2}}));
    EXPECT_EQ(scene.marks.at(mark).size, 12);
    for (const float size : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()})
        EXPECT_EQ(refusal(scene, ResizeMark{mark, size}).kind, SceneOperationError::Kind::InvalidMark);
    EXPECT_EQ(std::get<InsertMark>(*invert_scene_operation(scene, RemoveMark{mark})).mark, scene.marks.at(mark));

    EXPECT_EQ(refusal(scene, AddMark{fresh_mark, "far", {INFINITY, 0}}).kind, SceneOperationError::Kind::InvalidMark);
}

} // namespace
} // namespace corvane::document
