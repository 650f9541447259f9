#include "animation_fixture.hpp"

namespace corvane::editor::test {
namespace {

using testing::ElementsAre;
using testing::SizeIs;

PathGeometry triangle(float lift = 0) { return {{PathSubpath{{{{0, 0}}, {{40, lift}}, {{20, 30}}}, true}}}; }

class PathMorph : public AnimationTest {
protected:
    void SetUp() override {
        board_in_animate_mode(1, 2);
        shape = app.environment.ids.next<EntityID>();
        apply(EditProject{board, AddEntity{shape, new_shape_entity({triangle()})}});
        select(board, {shape});
    }

    void create() { frame({intent::CreatePathMorph{}}); }
    void capture() { frame({intent::CapturePathMorph{}}); }
    void reshape(PathGeometry path) { apply(EditProject{board, SetShapeGeometry{shape, std::move(path)}}); }
    std::pair<std::string, std::string> notice() {
        return {app.authoring_notice.kind + " " + app.authoring_notice.state, app.authoring_notice.message};
    }
    std::vector<float> positions() {
        std::vector<float> found;
        for (const Keyframe& keyframe : last_clip().tracks[0].keyframes) found.push_back(keyframe.position);
        return found;
    }

    EntityID shape;
};

TEST_F(PathMorph, CreatingKeysTheCurrentPathAtThePlayhead) {
    set_playhead(0.5);
    create();
    EXPECT_EQ(notice(),
              (std::pair<std::string, std::string>{
                  "morph success", "Created path morph. Edit the path, move the playhead, then capture it."}));
    ASSERT_THAT(clips(), SizeIs(1));
    const AnimationClip& morph = last_clip();
    EXPECT_EQ(morph.name, "Path morph");
    EXPECT_EQ(morph.duration_seconds, 2);
    EXPECT_EQ(morph.fill, (ClipFill{true, true}));
    ASSERT_THAT(morph.tracks, SizeIs(1));
    EXPECT_EQ(morph.tracks[0].property, AnimatedProperty(PropertyKind::PathGeometry));
    EXPECT_THAT(positions(), ElementsAre(0.25f));
    EXPECT_EQ(morph.tracks[0].keyframes[0].value, KeyframeValue{triangle()});

    create();
    EXPECT_EQ(notice().second, "This path already has a morph. Move the playhead and capture the current path.");
    EXPECT_THAT(clips(), SizeIs(1));
}

TEST_F(PathMorph, AShortTimelineStillGetsAClipOfFiftyMilliseconds) {
    set_timeline(0.01);
    create();
    EXPECT_EQ(last_clip().duration_seconds, 0.05);
}

TEST_F(PathMorph, OnlyOneSelectedPathShapeCanMorph) {
    const EntityID text = add_text_layer("T");
    for (const auto& selection : {std::vector<HierarchyNode>{shape, text}, {text}, {layers[0]}}) {
        app.selection.clear();
        for (const HierarchyNode node : selection) app.selection.push_back(editor_core::LayerItem{board, node});
        create();
        EXPECT_EQ(notice(), (std::pair<std::string, std::string>{"morph error",
                                                                 "Select one path shape before creating a morph"}));
        capture();
        EXPECT_EQ(notice().second, "Select the path shape whose geometry you want to capture");
    }
    select(board, {shape});
    capture();
    EXPECT_EQ(notice().second, "Create a path morph before capturing another path");
    EXPECT_TRUE(clips().empty());
}

TEST_F(PathMorph, CapturingAddsOrReplacesTheKeyAtThePlayhead) {
    create();
    reshape(triangle(10));
    set_playhead(1.25);
    capture();
    EXPECT_EQ(notice(), (std::pair<std::string, std::string>{"morph success", "Captured path at 1.25s"}));
    EXPECT_THAT(positions(), ElementsAre(0, 0.625f));
    reshape(triangle(20));
    capture();
    EXPECT_THAT(positions(), ElementsAre(0, 0.625f)) << "a capture on a key replaces its path";
    EXPECT_EQ(last_clip().tracks[0].keyframes[1].value, KeyframeValue{triangle(20)});
    set_playhead(2);
    capture();
    EXPECT_THAT(positions(), ElementsAre(0, 0.625f, 1)) << "the clip's end is inside it";
    const std::size_t steps = undo_steps();
    frame({intent::Undo{}});
    EXPECT_THAT(positions(), ElementsAre(0, 0.625f));
    EXPECT_EQ(undo_steps(), steps - 1);
}

TEST_F(PathMorph, ACaptureMustMatchTheMorphAndLieInsideItsClip) {
    create();
    reshape({{PathSubpath{{{{0, 0}}, {{40, 0}}, {{20, 30}}, {{5, 5}}}, true}}});
    set_playhead(1);
    capture();
    EXPECT_EQ(notice(), (std::pair<std::string, std::string>{
                            "morph error", "Cannot capture this path: path morph subpath 0 requires equal node counts "
                                           "(3 != 4). Match its contours, closure, nodes, and handles."}));
    reshape(triangle(5));
    set_playhead(2.5);
    capture();
    EXPECT_EQ(notice().second, "Move the playhead inside the morph clip before capturing");
    EXPECT_THAT(positions(), ElementsAre(0));
}

TEST_F(PathMorph, AnUndoEarlierInTheFrameThatRemovesTheProjectLeavesNoPathToMorph) {
    for (const intent::Intent& command : {intent::Intent{intent::CreatePathMorph{}}, {intent::CapturePathMorph{}}}) {
        const ProjectID other = app.environment.ids.next<ProjectID>();
        apply_history_command(app, history::RecordSeparate{AddProject{other, "Other", {{500, 0}, {900, 200}}}});
        const EntityID path = app.environment.ids.next<EntityID>();
        apply(EditProject{other, AddEntity{path, new_shape_entity({triangle()})}});
        select(other, {path});
        app.authoring_notice = {};
        frame({intent::Undo{}, command});
        EXPECT_FALSE(app.scene().projects.contains(other));
        EXPECT_EQ(notice().first, "morph error");
    }
}

TEST_F(PathMorph, AnEditOfThePathEarlierInTheFrameIsThePathItWorksWith) {
    const auto reshaped_then = [&](PathGeometry path, intent::Intent command) {
        FrameCommands commands{history::Record{EditProject{board, SetShapeGeometry{shape, std::move(path)}}}};
        handle_intent(app, std::move(command), commands);
        apply_frame_commands(app, std::move(commands));
    };
    reshaped_then(triangle(10), intent::CreatePathMorph{});
    ASSERT_THAT(clips(), SizeIs(1));
    EXPECT_EQ(last_clip().tracks[0].keyframes[0].value, KeyframeValue{triangle(10)});
    set_playhead(1);
    reshaped_then({{PathSubpath{{{{0, 0}}, {{40, 0}}}, false}}}, intent::CapturePathMorph{});
    EXPECT_EQ(notice().first, "morph error") << "the open two-node path of this frame cannot join the morph";
    EXPECT_THAT(positions(), ElementsAre(0));
}

} // namespace
} // namespace corvane::editor::test
