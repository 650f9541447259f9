#include "animation_fixture.hpp"

#include <limits>

namespace corvane::editor::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

class Keyframes : public AnimationTest {
protected:
    void SetUp() override {
        board_in_animate_mode(1);
        select_layers({0});
    }

    intent::Intent add_at(ClipID id, double time) {
        return intent::AddKeyframe{board_reference(), intent::reference_string(id), track_reference(id), time};
    }

    std::vector<float> positions(ClipID id, std::size_t track = 0) {
        std::vector<float> result;
        for (const Keyframe& keyframe : clip(id).tracks[track].keyframes) result.push_back(keyframe.position);
        return result;
    }
};

TEST_F(Keyframes, AddingTakesTheValueTheAnimationShowsWithinTheClip) {
    const ClipID id = add_clip({{0.25f, 0.0f}, {0.75f, 1.0f}});
    frame({add_at(id, 2)});
    ASSERT_THAT(positions(id), ElementsAre(0.25f, 0.5f, 0.75f));
    EXPECT_EQ(first_track(id).keyframes[1].value, KeyframeValue{0.5f});
    EXPECT_EQ(first_track(id).keyframes[1].easing, Easing{LinearEasing{}});
    frame({add_at(id, 1), add_at(id, 3)});
    EXPECT_THAT(positions(id), ElementsAre(0, 0.25f, 0.5f, 0.75f, 1)) << "both ends of the clip take keys";
    EXPECT_THAT(app.document.history.undo, SizeIs(3)) << "each addition is a step of its own";

    const std::size_t steps = undo_steps();
    frame({add_at(id, 3 + 1e-9), add_at(id, 1 - 1e-9), add_at(id, 2 + 1e-8), add_at(id, NAN)});
    EXPECT_EQ(undo_steps(), steps) << "outside the clip, or where a key already sits";
}

TEST_F(Keyframes, ATrackWithoutKeysTakesNone) {
    const ClipID id = add_clip({});
    frame({add_at(id, 2)});
    EXPECT_THAT(first_track(id).keyframes, IsEmpty());
}

TEST_F(Keyframes, TheLastKeysOfATrackStay) {
    const ClipID id = add_clip({{0, 0.0f}, {1, 1.0f}});
    const ClipID other = add_clip({{0, 0.0f}, {0.5f, 1.0f}, {1, 0.0f}});
    frame({intent::RemoveKeyframes{board_reference(), {handle(other, 1), handle(id, 0), handle(id, 1)}}});
    EXPECT_THAT(positions(other), SizeIs(3)) << "naming every key of one track stops the whole removal";
    frame({intent::RemoveKeyframes{board_reference(), {handle(other, 1), handle(id, 0)}}});
    EXPECT_THAT(positions(other), ElementsAre(0, 1));
    EXPECT_THAT(positions(id), ElementsAre(1));
    frame({intent::RemoveKeyframe{board_reference(), handle(id, 0)}});
    EXPECT_THAT(positions(id), ElementsAre(1));
    frame({intent::RemoveKeyframe{board_reference(), handle(other, 0)}});
    EXPECT_THAT(positions(other), ElementsAre(1));
}

TEST_F(Keyframes, DraggingAKeyIsOneStepAndNeverLandsOnAnother) {
    const ClipID id = add_clip({{0, 0.0f}, {0.5f, 0.5f}, {1, 1.0f}});
    const intent::KeyframeHandleRef middle = handle(id, 1);
    for (const double time : {2.2, 2.4, 2.6}) frame({intent::SetKeyframeTime{board_reference(), middle, time}});
    frame({intent::CommitEdit{}});
    EXPECT_THAT(positions(id), ElementsAre(0, 0.8f, 1));
    EXPECT_THAT(app.document.history.undo, SizeIs(1));
    frame({intent::SetKeyframeTime{board_reference(), middle, 3}});
    EXPECT_THAT(positions(id), ElementsAre(0, 0.8f, 1)) << "the end is taken";
}

TEST_F(Keyframes, MovingSeveralKeysIsAllOrNothing) {
    const ClipID id = add_clip({{0, 0.0f}, {0.5f, 0.5f}, {1, 1.0f}});
    const intent::KeyframeHandleRef first = handle(id, 0), last = handle(id, 2);
    frame({intent::SetKeyframesTime{board_reference(), {{first, 1.5}, {first, 2}}}});
    EXPECT_THAT(positions(id), ElementsAre(0, 0.5f, 1)) << "one key twice";
    frame({intent::SetKeyframesTime{board_reference(), {{first, 2.5}, {last, 2.5}}}});
    EXPECT_THAT(positions(id), ElementsAre(0, 0.5f, 1)) << "two keys on one time";
    frame({intent::SetKeyframesTime{board_reference(), {{first, 2.5}, {last, 9}}}});
    EXPECT_THAT(positions(id), ElementsAre(0, 0.5f, 1)) << "a time outside the clip";
    frame({intent::SetKeyframesTime{board_reference(), {{first, 2.5}, {last, 1.5}}}});
    EXPECT_THAT(positions(id), ElementsAre(0.25f, 0.5f, 0.75f));
    EXPECT_EQ(first_track(id).keyframes[0].value, KeyframeValue{1.0f}) << "the keys pass each other";
}

TEST_F(Keyframes, ScalarsKeepToTheirPropertysRange) {
    struct Case {
        AnimatedProperty property;
        float value;
        bool accepted;
    };
    const Case cases[] = {
        {PropertyKind::Opacity, 1.5f, false},
        {PropertyKind::Opacity, 1.0f, true},
        {PropertyKind::ScaleX, -0.1f, false},
        {PropertyKind::ScaleX, 0, true},
        {PropertyKind::Width, 0, false},
        {PropertyKind::PositionX, -1e9f, true},
        {PropertyKind::PositionX, INFINITY, false},
        {PropertyKind::CornerRadius, -1, false},
        {PropertyKind::Rotation, -7, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(property_info(c.property.kind).word);
        const ClipID id = add_clip({{0, 0.5f}, {1, 0.5f}}, c.property);
        frame({intent::SetKeyframeScalar{board_reference(), handle(id, 0), c.value}});
        EXPECT_EQ(first_track(id).keyframes[0].value == KeyframeValue{c.value}, c.accepted);
    }
    const ClipID id = add_clip({{0, 0.5f}, {1, 0.5f}});
    EXPECT_THAT(commands_of({intent::SetKeyframeScalar{board_reference(), handle(id, 0), 0.5f}}), IsEmpty())
        << "an unchanged value";
}

TEST_F(Keyframes, CountersRoundHalvesAwayFromZeroAndSaturate) {
    const EntityID text = app.environment.ids.next<EntityID>();
    apply(EditProject{board, AddEntity{text, new_text_entity({.content = "0"})}});
    layers.push_back(text);
    const ClipID id = add_clip({{0, std::int64_t{0}}, {1, CounterValue{4, {.prefix = "$"}}}}, PropertyKind::TextCounter,
                               layers.size() - 1);
    struct Case {
        double sent;
        std::int64_t stored;
    };
    for (const Case& c : {Case{2.5, 3}, Case{-2.5, -3}, Case{1e300, std::numeric_limits<std::int64_t>::max()},
                          Case{-1e300, std::numeric_limits<std::int64_t>::min()}}) {
        frame({intent::SetKeyframeCounter{board_reference(), handle(id, 0), c.sent}});
        EXPECT_EQ(first_track(id).keyframes[0].value, KeyframeValue{c.stored}) << c.sent;
    }
    frame({intent::SetKeyframeCounter{board_reference(), handle(id, 1), 7.25}});
    EXPECT_EQ(first_track(id).keyframes[1].value, KeyframeValue{(CounterValue{7.25, {.prefix = "$"}})});
}

TEST_F(Keyframes, DiscreteKeysTakeOnlyTheirOwnKindOfValue) {
    const EntityID text = app.environment.ids.next<EntityID>();
    apply(EditProject{board, AddEntity{text, new_text_entity({.content = "a"})}});
    layers.push_back(text);
    const ClipID content = add_clip({{0, std::string("a")}}, PropertyKind::TextContent, 1);
    frame({intent::SetKeyframeText{board_reference(), handle(content, 0), "b"}});
    EXPECT_EQ(first_track(content).keyframes[0].value, KeyframeValue{std::string("b")});
    frame({intent::SetKeyframeText{board_reference(), handle(content, 0), std::string(1'048'577, 'x')}});
    EXPECT_EQ(first_track(content).keyframes[0].value, KeyframeValue{std::string("b")});
    frame({intent::SetKeyframeVisibility{board_reference(), handle(content, 0), true}});
    EXPECT_EQ(first_track(content).keyframes[0].value, KeyframeValue{std::string("b")}) << "not a visibility track";

    const ClipID seen = add_clip({{0, false}}, PropertyKind::Visibility);
    frame({intent::SetKeyframeVisibility{board_reference(), handle(seen, 0), true}});
    EXPECT_EQ(first_track(seen).keyframes[0].value, KeyframeValue{true});
}

TEST_F(Keyframes, ColoursAreUnitChannelsOnColourTracks) {
    Shape shape{RectangleGeometry{{4, 4}}};
    shape.fill = WireFill{.color = {0, 0, 0, 1}};
    const EntityID filled = app.environment.ids.next<EntityID>();
    apply(EditProject{board, AddEntity{filled, new_shape_entity(shape)}});
    layers.push_back(filled);
    const ClipID id = add_clip({{0, Color{0, 0, 0, 1}}}, PropertyKind::FillColor, 1);
    frame({intent::SetKeyframeColor{board_reference(), handle(id, 0), {1, 1.5f, 0, 1}}});
    EXPECT_EQ(first_track(id).keyframes[0].value, KeyframeValue{(Color{0, 0, 0, 1})});
    frame({intent::SetKeyframeColor{board_reference(), handle(id, 0), {1, 0.5f, 0, 1}}});
    EXPECT_EQ(first_track(id).keyframes[0].value, KeyframeValue{(Color{1, 0.5f, 0, 1})});
}

TEST_F(Keyframes, EasingsMustBeOnesTheUserMayChoose) {
    const ClipID id = add_clip({{0, 0.0f}, {1, 1.0f}});
    const auto set = [&](Easing easing) {
        frame({intent::SetKeyframeEasing{board_reference(), handle(id, 0), easing}});
    };
    set(CubicBezierEasing{0.2f, 4, 0.8f, -4});
    EXPECT_EQ(first_track(id).keyframes[0].easing, Easing{(CubicBezierEasing{0.2f, 4, 0.8f, -4})});
    for (const Easing refused : {Easing{CubicBezierEasing{0.2f, 4.01f, 0.8f, 1}}, Easing{StepsEasing{0}},
                                 Easing{StepsEasing{1025}}, Easing{CubicBezierEasing{1.5f, 0, 0.5f, 1}}}) {
        set(refused);
        EXPECT_EQ(first_track(id).keyframes[0].easing, Easing{(CubicBezierEasing{0.2f, 4, 0.8f, -4})});
    }
    frame({intent::CommitEdit{}});
    const std::size_t steps = undo_steps();
    set(CubicBezierEasing{0.2f, 4, 0.8f, -4});
    EXPECT_EQ(undo_steps(), steps) << "the easing it already has";
    set(StepsEasing{1024, StepPosition::Start});
    EXPECT_EQ(first_track(id).keyframes[0].easing, Easing{(StepsEasing{1024, StepPosition::Start})});
}

TEST_F(Keyframes, OnlyThePrimarySelectionsProjectIsEdited) {
    const ClipID id = add_clip({{0, 0.0f}, {1, 1.0f}});
    const ProjectID elsewhere = add_project({{500, 0}, {600, 100}});
    app.selection = {editor_core::LayerItem{board, layers[0]}, elsewhere};
    const Scene before = app.scene();
    frame({add_at(id, 2), intent::RemoveKeyframe{board_reference(), handle(id, 0)},
           intent::SetKeyframeScalar{board_reference(), handle(id, 0), 0.5f},
           intent::SetKeyframesTime{board_reference(), {{handle(id, 0), 1.5}}},
           intent::RemoveKeyframes{board_reference(), {handle(id, 0)}}});
    EXPECT_EQ(app.scene(), before);
}

} // namespace
} // namespace corvane::editor::test
