#include "animation_fixture.hpp"

namespace corvane::editor::test {
namespace {

using editor_core::PropertyAnimationKind;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

class AutoKey : public AnimationTest {
protected:
    void SetUp() override {
        board_in_animate_mode(2, 10);
        select_layers({0});
    }

    intent::Intent key(PropertyAnimationKind property, float value, std::size_t layer = 0, bool on = true) {
        return intent::AutoKeyScalarProperty{board_reference(), intent::reference_string(layers[layer]), property,
                                             value, on};
    }

    std::vector<std::pair<float, KeyframeValue>> keys(const PropertyTrack& track) {
        std::vector<std::pair<float, KeyframeValue>> result;
        for (const Keyframe& keyframe : track.keyframes) result.emplace_back(keyframe.position, keyframe.value);
        return result;
    }
    using Key = std::pair<float, KeyframeValue>;
};

TEST_F(AutoKey, TheFirstChangeKeepsTheOldValueAtTheStart) {
    set_playhead(2);
    frame({key(PropertyAnimationKind::Opacity, 0.5f)});
    ASSERT_THAT(clips(), SizeIs(1));
    const AnimationClip& edits = last_clip();
    EXPECT_EQ(edits.name, "Property edits");
    EXPECT_EQ(edits.phase, ClipPhase::Custom);
    EXPECT_EQ(edits.start_seconds, 0);
    EXPECT_EQ(edits.duration_seconds, 10);
    EXPECT_EQ(edits.fill, (ClipFill{true, true}));
    ASSERT_THAT(edits.tracks, SizeIs(1));
    EXPECT_THAT(keys(edits.tracks[0]), ElementsAre(Key{0, 1.0f}, Key{0.2f, 0.5f}));

    frame({key(PropertyAnimationKind::Opacity, 0.7f)});
    EXPECT_THAT(keys(last_clip().tracks[0]), ElementsAre(Key{0, 1.0f}, Key{0.2f, 0.7f}));
    EXPECT_THAT(clips(), SizeIs(1));
    set_playhead(5);
    frame({key(PropertyAnimationKind::Opacity, 0.1f)});
    EXPECT_THAT(keys(last_clip().tracks[0]), ElementsAre(Key{0, 1.0f}, Key{0.2f, 0.7f}, Key{0.5f, 0.1f}));

    set_playhead(1);
    frame({key(PropertyAnimationKind::PositionX, 30)});
    ASSERT_THAT(last_clip().tracks, SizeIs(2)) << "another property adds a track to the same clip";
    EXPECT_THAT(keys(last_clip().tracks[1]), ElementsAre(Key{0, 0.0f}, Key{0.1f, 30.0f}));
}

// The clip takes its name in the language shown, and the edits that follow find it by that name, as by the English
// one that a clip made in English keeps.
TEST_F(AutoKey, TheClipIsNamedInTheLanguageShownAndFoundByThatName) {
    app.program_names.replace(editor_core::Language::Spanish, {{"property edits", "Cambios de propiedades"}});
    set_playhead(2);
    frame({key(PropertyAnimationKind::Opacity, 0.5f)});
    set_playhead(5);
    frame({key(PropertyAnimationKind::Opacity, 0.1f)});
    ASSERT_THAT(clips(), SizeIs(1));
    EXPECT_EQ(last_clip().name, "Cambios de propiedades");
    EXPECT_THAT(keys(last_clip().tracks[0]), ElementsAre(Key{0, 1.0f}, Key{0.2f, 0.5f}, Key{0.5f, 0.1f}));

    insert_clip({.name = "Property edits",
                 .target = layers[1],
                 .phase = ClipPhase::Custom,
                 .start_seconds = 0,
                 .duration_seconds = 10});
    select_layers({1});
    frame({key(PropertyAnimationKind::Opacity, 0.3f, 1)});
    ASSERT_THAT(clips(), SizeIs(2)) << "the English clip takes the edit";
    EXPECT_THAT(last_clip().tracks, SizeIs(1));

    // A window in a third language still finds the clip the Spanish one made.
    app.program_names.know_also({{"property edits", "Cambios de propiedades"}});
    app.program_names.replace(editor_core::Language::French, {{"property edits", "Modifications de propriétés"}});
    select_layers({0});
    set_playhead(7);
    frame({key(PropertyAnimationKind::Opacity, 0.2f)});
    EXPECT_THAT(clips(), SizeIs(2)) << "no second clip for the first layer";
}

TEST_F(AutoKey, AtTheStartOneKeyIsEnough) {
    frame({key(PropertyAnimationKind::Rotation, 1)});
    ASSERT_THAT(clips(), SizeIs(1));
    EXPECT_THAT(keys(last_clip().tracks[0]), ElementsAre(Key{0, 1.0f}));
    set_playhead(25);
    frame({key(PropertyAnimationKind::Rotation, 2)});
    EXPECT_THAT(keys(last_clip().tracks[0]), ElementsAre(Key{0, 1.0f}, Key{1, 2.0f}))
        << "a playhead past the end keys the end";
}

TEST_F(AutoKey, AUniformScaleKeysBothAxesInOneStep) {
    set_playhead(5);
    frame({key(PropertyAnimationKind::Scale, 2)});
    ASSERT_THAT(last_clip().tracks, SizeIs(2));
    EXPECT_EQ(last_clip().tracks[0].property, AnimatedProperty{PropertyKind::ScaleX});
    EXPECT_EQ(last_clip().tracks[1].property, AnimatedProperty{PropertyKind::ScaleY});
    for (const PropertyTrack& track : last_clip().tracks)
        EXPECT_THAT(keys(track), ElementsAre(Key{0, 1.0f}, Key{0.5f, 2.0f}));
    frame({key(PropertyAnimationKind::Scale, 3)});
    set_playhead(8);
    frame({key(PropertyAnimationKind::Scale, 4)});
    for (const PropertyTrack& track : last_clip().tracks)
        EXPECT_THAT(keys(track), ElementsAre(Key{0, 1.0f}, Key{0.5f, 3.0f}, Key{0.8f, 4.0f}));
    frame({intent::Undo{}});
    for (const PropertyTrack& track : last_clip().tracks)
        EXPECT_THAT(keys(track), ElementsAre(Key{0, 1.0f}, Key{0.5f, 3.0f})) << "each change is one step for both";
}

TEST_F(AutoKey, OnlySelectedUnlockedLayersThatHaveThePropertyAreKeyed) {
    const Scene before = app.scene();
    frame({key(PropertyAnimationKind::Opacity, 0.5f, 1), key(PropertyAnimationKind::Opacity, 0.5f, 0, false),
           key(PropertyAnimationKind::Opacity, 1.5f), key(PropertyAnimationKind::LetterSpacing, 2),
           key(PropertyAnimationKind::FillColor, 1)});
    EXPECT_EQ(app.scene(), before);
    apply(EditProject{board, SetEntityLocked{layers[0], true}});
    frame({key(PropertyAnimationKind::Opacity, 0.5f)});
    EXPECT_THAT(clips(), IsEmpty());

    const GroupID group = add_group(board, {layers[1]});
    app.selection = {editor_core::LayerItem{board, group}};
    const auto group_key = [&](PropertyAnimationKind property) {
        return intent::AutoKeyGroupScalarProperty{board_reference(), intent::reference_string(group), property, 40,
                                                  true};
    };
    frame({group_key(PropertyAnimationKind::Width)});
    EXPECT_THAT(clips(), IsEmpty()) << "a group has no width";
    frame({group_key(PropertyAnimationKind::PositionY)});
    ASSERT_THAT(clips(), SizeIs(1));
    EXPECT_EQ(last_clip().target, HierarchyNode{group});
}

TEST_F(AutoKey, ColoursKeyFillsAndStrokes) {
    Shape shape{RectangleGeometry{{4, 4}}};
    shape.fill = WireFill{.color = {0, 0, 0, 1}};
    const EntityID filled = app.environment.ids.next<EntityID>();
    apply(EditProject{board, AddEntity{filled, new_shape_entity(shape)}});
    app.selection = {editor_core::LayerItem{board, filled}};
    set_playhead(5);
    const auto colour_key = [&](PropertyAnimationKind property, Color colour) {
        return intent::AutoKeyColorProperty{board_reference(), intent::reference_string(filled), property, colour,
                                            true};
    };
    frame({colour_key(PropertyAnimationKind::FillColor, {2, 0, 0, 1}),
           colour_key(PropertyAnimationKind::StrokeColor, {1, 0, 0, 1})});
    EXPECT_THAT(clips(), IsEmpty());
    frame({colour_key(PropertyAnimationKind::FillColor, {1, 0, 0, 1})});
    ASSERT_THAT(clips(), SizeIs(1));
    EXPECT_THAT(keys(last_clip().tracks[0]), ElementsAre(Key{0, Color{0, 0, 0, 1}}, Key{0.5f, Color{1, 0, 0, 1}}));
}

TEST_F(AutoKey, ATimelineValueFieldWritesAtThePlayhead) {
    const ClipID id = add_clip({{0, 0.0f}, {1, 1.0f}});
    const auto write = [&](double time, float value, bool auto_key) {
        return intent::SetScalarAtPlayhead{
            board_reference(), intent::reference_string(id), track_reference(id), time, value, auto_key};
    };
    frame({write(1 + 0.2 * 2, 0.5f, false)});
    EXPECT_THAT(first_track(id).keyframes, SizeIs(2)) << "no key is made without auto-key";
    frame({write(1 + 0.2 * 2, 0.5f, true)});
    EXPECT_THAT(keys(first_track(id)), ElementsAre(Key{0, 0.0f}, Key{0.2f, 0.5f}, Key{1, 1.0f}));
    frame({write(3, 0.25f, false)});
    EXPECT_THAT(keys(first_track(id)), ElementsAre(Key{0, 0.0f}, Key{0.2f, 0.5f}, Key{1, 0.25f}));
    const Scene before = app.scene();
    frame({write(3.5, 0.25f, true), write(2, 2, true)});
    EXPECT_EQ(app.scene(), before) << "outside the clip, or out of range";
}

} // namespace
} // namespace corvane::editor::test
