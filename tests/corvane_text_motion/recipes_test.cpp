#include <gtest/gtest.h>

#include "corvane_text_motion/recipes.hpp"

namespace corvane::text_motion {
namespace {

using document::PropertyKind;
using document::PropertyTrack;

std::vector<RecipeClip> clips_for(TextMotionOptions options, TextMotionUnit unit, bool owns_effects = true) {
    return recipe_clips({unit, options, owns_effects, "attempt"});
}

const PropertyTrack& track_of(const document::AnimationClip& clip, PropertyKind kind) {
    const auto found =
        std::ranges::find_if(clip.tracks, [&](const auto& track) { return track.property.kind == kind; });
    EXPECT_NE(found, clip.tracks.end());
    return *found;
}

float value_at(const PropertyTrack& track, std::size_t keyframe) {
    return std::get<float>(track.keyframes[keyframe].value);
}

TEST(Recipes, TypeOnStepsThroughTheLettersOfATextAndRevealsUnitsOfAGroupAtTheirTurn) {
    const TextMotionUnit text{.unit_count = 5};
    const auto typed = clips_for({.preset = TextMotionPreset::TypeOn, .order = TextMotionOrder::Reverse}, text);
    ASSERT_EQ(typed.size(), 1u);
    const auto& reveal = track_of(typed[0].clip, PropertyKind::TextReveal);
    EXPECT_EQ(value_at(reveal, 1), -1);
    EXPECT_EQ(reveal.keyframes[0].easing, (document::Easing{document::StepsEasing{5, document::StepPosition::End}}));
    ASSERT_TRUE(typed[0].clip.text_reveal);
    EXPECT_TRUE(typed[0].clip.text_reveal->reverse);
    EXPECT_FALSE(typed[0].clip.text_reveal->exit);

    const auto unit = clips_for({.preset = TextMotionPreset::TypeOn, .appearance = TypeOnAppearance::BottomToTop},
                                {.unit_index = 1, .unit_count = 3}, /*owns_effects=*/false);
    const auto& opacity = track_of(unit[0].clip, PropertyKind::Opacity);
    EXPECT_EQ(opacity.keyframes[0].easing, (document::Easing{document::StepsEasing{1, document::StepPosition::End}}));
    EXPECT_EQ(value_at(track_of(unit[0].clip, PropertyKind::PositionY), 0), 24);
    EXPECT_FALSE(unit[0].clip.text_reveal);
}

TEST(Recipes, TrackingSpreadsUnitsAboutTheMiddleOrSpacesTheWholeText) {
    const TextMotionOptions expand{.preset = TextMotionPreset::TrackingExpand};
    const float ends[] = {-48, 0, 48};
    for (std::size_t index : {0, 2, 4}) {
        const auto moved = clips_for(expand, {.unit_index = index, .unit_count = 5}, /*owns_effects=*/false);
        EXPECT_EQ(value_at(track_of(moved[0].clip, PropertyKind::PositionX), 1), ends[index / 2]);
    }
    const auto contract = clips_for({.preset = TextMotionPreset::TrackingContract}, {.unit_count = 100});
    EXPECT_EQ(contract[0].key, "tracking");
    EXPECT_EQ(value_at(track_of(contract[0].clip, PropertyKind::LetterSpacing), 0), 0.5f);
    const auto expanded = clips_for(expand, {.unit_count = 4});
    EXPECT_EQ(value_at(track_of(expanded[0].clip, PropertyKind::LetterSpacing), 0), -6);
}

TEST(Recipes, ClipsOfSeveralPartsAndLoopsKeepTheirOwnTiming) {
    const auto coordinated =
        clips_for({.duration_seconds = 0.6, .hold_seconds = 1, .preset = TextMotionPreset::CoordinatedInOut}, {});
    ASSERT_EQ(coordinated.size(), 2u);
    EXPECT_EQ(coordinated[1].key, "out");
    EXPECT_DOUBLE_EQ(coordinated[1].clip.start_seconds, 1.6);

    const auto breathing = clips_for({.duration_seconds = 2.4, .preset = TextMotionPreset::BreathingText}, {});
    const auto& looping = breathing[0].clip;
    EXPECT_EQ(breathing[0].key, "loop");
    EXPECT_EQ(looping.repeat, (document::ClipRepeat{document::RepeatInfinite{}, false}));
    EXPECT_EQ(looping.repeat_period_seconds, 2.4);
    EXPECT_EQ(looping.fill, (document::ClipFill{.before = false, .after = false}));
    EXPECT_FLOAT_EQ(value_at(track_of(looping, PropertyKind::LetterSpacing), 1), 1.92f);

    const auto swing = clips_for({.preset = TextMotionPreset::TextSwing}, {});
    EXPECT_EQ(swing[0].clip.phase, document::ClipPhase::Loop);
    EXPECT_EQ(swing[0].clip.name, "Text swing");

    const auto wave = clips_for({.preset = TextMotionPreset::LetterWave}, {});
    EXPECT_TRUE(wave[0].keyframe_ids_skip_track);
    EXPECT_EQ(wave[0].clip.fill, (document::ClipFill{.before = false, .after = false}));
}

TEST(Recipes, ExitsThrowLeaveOrRunTheRevealBackwards) {
    const auto whip = clips_for({.preset = TextMotionPreset::WhipAway}, {});
    const auto& away = track_of(whip[0].clip, PropertyKind::PositionX);
    EXPECT_FLOAT_EQ(value_at(away, 1), -6.72f);
    EXPECT_EQ(away.keyframes[1].position, 0.2f);
    EXPECT_EQ(value_at(away, 2), 72);
    EXPECT_EQ(whip[0].clip.tracks[0].property.kind, PropertyKind::Opacity);

    for (const auto order : {TextMotionOrder::Forward, TextMotionOrder::Reverse}) {
        const auto off = clips_for({.preset = TextMotionPreset::ReverseTypeOff, .order = order}, {});
        ASSERT_TRUE(off[0].clip.text_reveal);
        EXPECT_EQ(off[0].clip.text_reveal->appearance, document::TextRevealStyle::TypeOff);
        EXPECT_EQ(off[0].clip.text_reveal->reverse, order == TextMotionOrder::Reverse);
        EXPECT_TRUE(off[0].clip.text_reveal->exit);
        EXPECT_EQ(value_at(track_of(off[0].clip, PropertyKind::TextReveal), 0), 1);
    }
}

TEST(Recipes, PunchAndStampDifferOnlyInTheirFirstScaleAndName) {
    auto punch = clips_for({.preset = TextMotionPreset::WordPunch}, {});
    auto stamp = clips_for({.preset = TextMotionPreset::Stamp}, {});
    EXPECT_EQ(value_at(stamp[0].clip.tracks[1], 0), 2);
    EXPECT_EQ(value_at(stamp[0].clip.tracks[2], 0), 2);
    stamp[0].clip.tracks[1].keyframes[0].value = 0.5f;
    stamp[0].clip.tracks[2].keyframes[0].value = 0.5f;
    stamp[0].clip.name = punch[0].clip.name;
    EXPECT_EQ(stamp[0].clip, punch[0].clip);
}

} // namespace
} // namespace corvane::text_motion
