#include "corvane_document/evaluation/evaluate.hpp"
#include "corvane_document/project/project.hpp"
#include "corvane_document/project/project_validation.hpp"
#include "corvane_editor_core/animation/animation_preset.hpp"

#include <gmock/gmock.h>

#include <cmath>
#include <numbers>

namespace corvane::editor_core {
namespace {

using namespace document;

constexpr EntityID stroked_path{{0, 1}};

/// A stroked path: a target that every preset can animate, Trace path included.
Project board_with_path() {
    Project board = new_project("Board", {{0, 0}, {400, 200}});
    Shape shape{PathGeometry{{PathSubpath{{{{0, 0}}, {{80, 40}}}, false}}}};
    shape.stroke = WireStroke{.color = {0, 0, 0, 1}, .width = 2};
    board.entities.insert(stroked_path, new_shape_entity(std::move(shape)));
    board.hierarchy.push_back(stroked_path);
    board.timeline.edit().settings.duration_seconds = 10;
    return board;
}

AnimationPreset preset_at(std::size_t index) { return animation_preset_words.rows[index].value; }

TEST(AnimationPresets, EveryPresetGivesAValidClipThatMovesItsTarget) {
    const Project board = board_with_path();
    const Entity still = board.entities.at(stroked_path);
    for (std::size_t index = 0; index < animation_preset_count; ++index) {
        const AnimationPreset preset = preset_at(index);
        SCOPED_TRACE(animation_preset_name(preset));
        const AnimationClip clip = build_animation_preset(preset, stroked_path, 1, NAN);
        EXPECT_EQ(clip.name, animation_preset_name(preset));
        EXPECT_EQ(clip.duration_seconds, animation_preset_default_seconds(preset));
        EXPECT_TRUE(validate_animation_clip(board, clip));
        Project animated = board;
        animated.timeline.edit().clips.insert(ClipID{{1, index}}, clip);
        bool moved = false;
        for (int step = 1; step < 10 && !moved; ++step) {
            const double time = clip.start_seconds + clip.duration_seconds * step / 10;
            moved = evaluate_project_at(animated, time).entities.at(stroked_path) != still;
        }
        EXPECT_TRUE(moved);
    }
}

TEST(AnimationPresets, KeyframesKeepTheirOrderAndEndLinearly) {
    for (std::size_t index = 0; index < animation_preset_count; ++index) {
        const AnimationClip clip = build_animation_preset(preset_at(index), stroked_path, 0, 1);
        ASSERT_FALSE(clip.tracks.empty());
        for (const PropertyTrack& track : clip.tracks) {
            ASSERT_GE(track.keyframes.size(), 2u) << animation_preset_name(preset_at(index));
            EXPECT_EQ(track.keyframes.front().position, 0);
            EXPECT_EQ(track.keyframes.back().position, 1);
            EXPECT_EQ(track.keyframes.back().easing, Easing{LinearEasing{}});
            EXPECT_TRUE(std::ranges::is_sorted(track.keyframes, {}, &Keyframe::position));
        }
    }
}

TEST(AnimationPresets, FadeInIsHeldBothWaysAndSanitisesItsTiming) {
    const AnimationClip clip = build_animation_preset(AnimationPreset::FadeIn, stroked_path, -2, INFINITY);
    EXPECT_EQ(clip.start_seconds, 0);
    EXPECT_EQ(clip.duration_seconds, 0.45);
    EXPECT_EQ(clip.fill, (ClipFill{true, true}));
    EXPECT_EQ(clip.phase, ClipPhase::In);
    EXPECT_EQ(clip.anchor, ClipAnchor::Center);
    EXPECT_EQ(clip.repeat, (ClipRepeat{RepeatOnce{}, false}));
    EXPECT_FALSE(clip.repeat_period_seconds);
    ASSERT_EQ(clip.tracks.size(), 1u);
    const PropertyTrack& opacity = clip.tracks[0];
    EXPECT_EQ(opacity.property, AnimatedProperty{PropertyKind::Opacity});
    EXPECT_EQ(opacity.blend, TrackBlend::Multiply);
    ASSERT_EQ(opacity.keyframes.size(), 2u);
    EXPECT_EQ(opacity.keyframes[0].value, KeyframeValue{0.0f});
    EXPECT_EQ(opacity.keyframes[0].easing, Easing{(CubicBezierEasing{0.16f, 1, 0.3f, 1})});
    EXPECT_EQ(opacity.keyframes[1].value, KeyframeValue{1.0f});
    EXPECT_EQ(build_animation_preset(AnimationPreset::FadeIn, stroked_path, 3, 0.01).duration_seconds, 0.05);
    EXPECT_EQ(build_animation_preset(AnimationPreset::FadeIn, stroked_path, NAN, 10).start_seconds, 0);
}

TEST(AnimationPresets, LoopsRepeatAtTheirOwnPeriodWhateverTheirLength) {
    const AnimationClip pulse = build_animation_preset(AnimationPreset::Pulse, GroupID{{0, 9}}, 0, 4);
    EXPECT_EQ(pulse.target, (HierarchyNode{GroupID{{0, 9}}}));
    EXPECT_EQ(pulse.duration_seconds, 4);
    EXPECT_EQ(pulse.repeat, (ClipRepeat{RepeatInfinite{}, false}));
    EXPECT_EQ(pulse.repeat_period_seconds, 1.2);
    EXPECT_EQ(pulse.fill, (ClipFill{false, false}));
    EXPECT_EQ(pulse.phase, ClipPhase::Loop);
    // Keyframes stay at their fractions of the clip, whatever it lasts.
    const AnimationClip long_pop = build_animation_preset(AnimationPreset::Pop, stroked_path, 0, 10);
    EXPECT_EQ(long_pop.tracks[0].keyframes[1].position, 0.72f);
}

TEST(AnimationPresets, RotationsAreStoredInRadiansAndBlendedAsListed) {
    const AnimationClip clip = build_animation_preset(AnimationPreset::RotateIn, stroked_path, 0, 1);
    ASSERT_EQ(clip.tracks.size(), 3u);
    EXPECT_EQ(clip.tracks[0].property, AnimatedProperty{PropertyKind::Rotation});
    EXPECT_EQ(clip.tracks[0].blend, TrackBlend::Add);
    EXPECT_EQ(clip.tracks[0].keyframes[0].value, KeyframeValue{static_cast<float>(-std::numbers::pi / 12)});
    EXPECT_EQ(clip.tracks[1].property, AnimatedProperty{PropertyKind::ScaleX});
    EXPECT_EQ(clip.tracks[2].property, AnimatedProperty{PropertyKind::ScaleY});
    EXPECT_EQ(clip.tracks[2].blend, TrackBlend::Multiply);
    const AnimationClip trace = build_animation_preset(AnimationPreset::TracePath, stroked_path, 0, 1);
    EXPECT_EQ(trace.tracks[0].blend, TrackBlend::Replace);
    EXPECT_EQ(trace.tracks[0].property, AnimatedProperty{PropertyKind::StrokeReveal});
}

TEST(AnimationPresets, IdsFollowTheTrackNumberAndTheKeyframeIndex) {
    const AnimationClip clip = build_animation_preset(AnimationPreset::FadeIn, stroked_path, 0, 1);
    EXPECT_EQ(clip.tracks[0].id.to_string(), "a11ce100-0000-4000-0000-000000000010");
    EXPECT_EQ(clip.tracks[0].keyframes[1].id.to_string(), "a11ce000-0000-4000-0010-100000000001");
    const AnimationClip twist = build_animation_preset(AnimationPreset::TwistIn, stroked_path, 0, 1);
    const AnimationClip move = build_animation_preset(AnimationPreset::MoveScaleIn, stroked_path, 0, 1);
    EXPECT_EQ(twist.tracks[2].id, move.tracks[0].id);
}

} // namespace
} // namespace corvane::editor_core
