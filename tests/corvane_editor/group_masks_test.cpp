#include "corvane_editor/handlers/group_masks.hpp"
#include "layer_fixture.hpp"

namespace corvane::editor::test {
namespace {

using testing::IsEmpty;
using testing::SizeIs;

class GroupMasks : public LayerTest {
protected:
    GroupMasks() {
        board = add_project();
        layers = add_layers(board, 1);
        group = add_group(board, {layers[0]});
    }

    void expect_notice(std::string_view state, std::string_view message) {
        EXPECT_EQ(app.authoring_notice.kind, "mask");
        EXPECT_EQ(app.authoring_notice.state, state);
        EXPECT_EQ(app.authoring_notice.message, message);
    }

    const std::vector<GroupMask>& masks() { return project(board).groups.at(group).masks; }

    void add_mask(MaskMode kind = MaskMode::Vector) { frame({intent::AddGroupMask{ref(board), ref(group), kind}}); }

    EntityID add_path(bool closed, Transform placed) {
        const EntityID id = app.environment.ids.next<EntityID>();
        PathGeometry path{{PathSubpath{.nodes = {{{0, 0}}, {{40, 0}}, {{40, 30}}}, .closed = closed}}};
        Entity entity = new_shape_entity({std::move(path)});
        entity.transform = placed;
        apply(EditProject{board, InsertEntity{id, std::move(entity), std::nullopt, group, 1}});
        return id;
    }

    static intent::Reference ref(auto id) { return intent::reference_string(id); }

    ProjectID board;
    std::vector<EntityID> layers;
    GroupID group;
};

TEST_F(GroupMasks, ANewMaskCoversTheGroupsContent) {
    Transform placed;
    placed.position = {10, 20};
    apply(EditProject{board, SetEntityTransform{layers[0], placed}});
    apply(EditProject{board, SetShapeGeometry{layers[0], RectangleGeometry{{200, 50}}}});
    add_mask(MaskMode::Alpha);
    expect_notice("success", "Added group mask");
    ASSERT_THAT(masks(), SizeIs(1));
    EXPECT_EQ(masks()[0].geometry, ShapeGeometry(RectangleGeometry{{200, 50}, 0}));
    EXPECT_EQ(masks()[0].transform.position, (Position{10, 20}));
    EXPECT_EQ(masks()[0].kind, MaskMode::Alpha);

    apply(EditProject{board, SetShapeGeometry{layers[0], RectangleGeometry{{0.2f, 50}}}});
    add_mask();
    EXPECT_EQ(std::get<RectangleGeometry>(masks()[1].geometry).size.width, 1) << "at least one unit wide";
}

TEST_F(GroupMasks, EmptyOrLockedGroupsGetTheFallbackSquare) {
    const GroupID empty = add_group(board, {});
    const auto [geometry, transform] = default_group_mask_shape(project(board), empty);
    EXPECT_EQ(geometry, ShapeGeometry(RectangleGeometry{{100, 100}, 0}));
    EXPECT_EQ(transform, Transform{});
    apply(EditProject{board, SetGroupLocked{group, true}});
    EXPECT_EQ(default_group_mask_shape(project(board), group).first, ShapeGeometry(RectangleGeometry{{100, 100}, 0}));
}

TEST_F(GroupMasks, AStackHoldsSixteenMasks) {
    for (int count = 0; count < 16; ++count) add_mask();
    EXPECT_THAT(masks(), SizeIs(16));
    add_mask();
    expect_notice("error", "A group can contain at most 16 masks");
    EXPECT_THAT(masks(), SizeIs(16));
}

TEST_F(GroupMasks, AClosedPathBecomesAMaskWhereItStands) {
    Transform group_placed;
    group_placed.position = {30, 40};
    group_placed.rotation = 0.5f;
    group_placed.scale = 2;
    apply(EditProject{board, SetGroupTransform{group, group_placed}});
    Transform path_placed;
    path_placed.position = {5, 7};
    path_placed.scale_x = 1.5f;
    path_placed.rotation = 0.25f;
    const EntityID path = add_path(true, path_placed);
    frame({intent::AddPathGroupMask{ref(board), ref(group), ref(path), MaskMode::Vector}});
    expect_notice("success", "Added selected path as a group mask");
    ASSERT_THAT(masks(), SizeIs(1));
    const Transform& mask = masks()[0].transform;
    EXPECT_NEAR(mask.position.x, 5, 1e-4);
    EXPECT_NEAR(mask.position.y, 7, 1e-4);
    EXPECT_FLOAT_EQ(mask.scale_x, 1.5f);
    EXPECT_FLOAT_EQ(mask.rotation, 0.25f);
    EXPECT_TRUE(project(board).entities.contains(path)) << "the path stays";

    const EntityID open = add_path(false, {});
    frame({intent::AddPathGroupMask{ref(board), ref(group), ref(open), MaskMode::Vector}});
    expect_notice("error", "Cannot create mask: group masks require finite closed area geometry");
    frame({intent::AddPathGroupMask{ref(board), ref(group), ref(layers[0]), MaskMode::Vector}});
    expect_notice("error", "Choose one closed path shape to use as a mask");
    EXPECT_THAT(masks(), SizeIs(1));
}

TEST_F(GroupMasks, MasksMoveWithinTheStackAndKeepTheirKindsRules) {
    add_mask();
    add_mask(MaskMode::Alpha);
    const MaskID first = masks()[0].id, second = masks()[1].id;
    const std::size_t steps = app.document.history.undo.size();
    frame({intent::MoveGroupMask{ref(board), ref(group), ref(first), intent::GroupMaskMoveDirection::Down},
           intent::MoveGroupMask{ref(board), ref(group), ref(second), intent::GroupMaskMoveDirection::Up}});
    EXPECT_THAT(app.document.history.undo, SizeIs(steps)) << "nothing lies past either end";
    frame({intent::MoveGroupMask{ref(board), ref(group), ref(first), intent::GroupMaskMoveDirection::Up}});
    expect_notice("success", "Reordered group mask");
    EXPECT_EQ(masks()[1].id, first);

    const intent::SetGroupMaskProperties set{ref(board), ref(group), ref(first), 4, 5, 2, 90, 0.3f};
    frame({set});
    expect_notice("success", "Updated group mask");
    EXPECT_EQ(masks()[1].opacity, 1) << "a vector mask stays opaque";
    EXPECT_FLOAT_EQ(masks()[1].transform.rotation, 1.5707963f);
    app.authoring_notice = {};
    frame({set});
    EXPECT_EQ(app.authoring_notice.message, "") << "unchanged values do nothing";
    frame({intent::SetGroupMaskProperties{ref(board), ref(group), ref(first), 4, 5, -1, 0, 1}});
    expect_notice("error", "group mask transform must be finite with positive scale");
}

TEST_F(GroupMasks, AnimatedMasksStayUntilTheirClipsGo) {
    add_mask(MaskMode::Alpha);
    apply(EditProject{board, SetTimelineSettings{{.duration_seconds = 0.5, .frames_per_second = 30}}});
    app.playback.clocks[board].time = 0.3;
    const MaskID mask = masks()[0].id;
    enter_animate_mode();
    frame({intent::AnimateGroupMaskParameter{ref(board), ref(group), ref(mask), MaskParameter::Opacity}});
    expect_notice("success", "Added mask animation track");
    ASSERT_THAT(project(board).timeline->clips, SizeIs(1));
    const AnimationClip& clip = project(board).timeline->clips.values().front();
    EXPECT_EQ(clip.name, "Animate mask opacity");
    EXPECT_EQ(clip.start_seconds, 0);
    EXPECT_EQ(clip.duration_seconds, 0.5);
    EXPECT_EQ(clip.tracks[0].keyframes[0].value, KeyframeValue(1.0f));
    EXPECT_EQ(clip.tracks[0].keyframes[1].value, KeyframeValue(0.0f));

    frame({intent::SetEditorMode{.mode = editor_core::EditorMode::Edit}});
    frame({intent::RemoveGroupMask{ref(board), ref(group), ref(mask)}});
    expect_notice("error", "Remove this mask’s animation clips before deleting the mask");
    EXPECT_THAT(masks(), SizeIs(1));
    apply(EditProject{board, RemoveClip{project(board).timeline->clips.keys().front()}});
    frame({intent::RemoveGroupMask{ref(board), ref(group), ref(mask)}});
    expect_notice("success", "Removed group mask");
    EXPECT_THAT(masks(), IsEmpty());
}

TEST_F(GroupMasks, OnlyAlphaMasksAnimateTheirOpacity) {
    add_mask();
    apply(EditProject{board, SetTimelineSettings{{.duration_seconds = 0.01, .frames_per_second = 30}}});
    enter_animate_mode();
    const auto animate = [&](MaskParameter parameter) {
        frame({intent::AnimateGroupMaskParameter{ref(board), ref(group), ref(masks()[0].id), parameter}});
    };
    animate(MaskParameter::Opacity);
    expect_notice("error", "Only alpha masks expose opacity animation");
    animate(MaskParameter::Rotation);
    const AnimationClip& clip = project(board).timeline->clips.values().front();
    EXPECT_DOUBLE_EQ(clip.duration_seconds, 1.0 / 30) << "one frame at the least";
    EXPECT_FLOAT_EQ(std::get<float>(clip.tracks[0].keyframes[1].value), 0.7853982f);
}

} // namespace
} // namespace corvane::editor::test
