#include <gtest/gtest.h>

#include <limits>

#include "corvane_text_motion/stable_ids.hpp"
#include "corvane_text_motion/text_motion_application.hpp"
#include "corvane_text_motion/type_on_appearance.hpp"
#include "text_motion_fixture.hpp"

namespace corvane::text_motion {
namespace {

using document::AnimationClip;
using document::EffectKind;
using document::Project;
using document::PropertyKind;
using test::TextMotionFixture;
using Kind = TextMotionError::Kind;

TextMotionOptions options_for(TextMotionPreset preset, TextMotionTarget target = TextMotionTarget::Layer) {
    return {.preset = preset, .target = target};
}

std::size_t count_effects(const document::Entity& entity, EffectKind kind) {
    return std::ranges::count_if(entity.effects, [&](const auto& effect) { return kind_of(effect.effect) == kind; });
}

const AnimationClip& clip_of(const TextMotionApplication& applied, std::size_t index = 0) {
    return *applied.project.timeline->clips.find(applied.clip_ids.at(index));
}

std::string entity_prefix(const TextMotionFixture& fixture, const TextMotionOptions& options) {
    return text_motion_id_prefix(fixture.text_id.uuid, options);
}

TEST(ApplyToEntity, RefusesWhatIsNotAValidTextInOrder) {
    TextMotionFixture fixture("");
    fixture.project.entities.find(fixture.text_id)->text()->style.font_size = std::numeric_limits<float>::quiet_NaN();
    const auto options = options_for(TextMotionPreset::WordRise);
    EXPECT_EQ(apply_text_motion_to_entity(fixture.project, fixture.text_id, options).error().kind, Kind::EmptyText);
    fixture.project.entities.find(fixture.text_id)->text()->content = "x";
    const auto invalid = apply_text_motion_to_entity(fixture.project, fixture.text_id, options);
    EXPECT_EQ(invalid.error(), error_of(Kind::Unsupported, "source text properties are invalid"));

    const document::EntityID missing{Uuid{9, 9}};
    EXPECT_EQ(apply_text_motion_to_entity(fixture.project, missing, options).error(),
              error_about(Kind::MissingEntity, missing.uuid));
    fixture.project.entities.find(fixture.text_id)->kind = document::Shape{};
    EXPECT_EQ(apply_text_motion_to_entity(fixture.project, fixture.text_id, options).error().kind, Kind::NotTextEntity);
}

TEST(ApplyToEntity, AgainWithoutUndoTakesTheNextAttemptAndAddsASecondBlur) {
    const TextMotionFixture fixture;
    const auto options = options_for(TextMotionPreset::BlurReveal);
    const auto first = apply_text_motion_to_entity(fixture.project, fixture.text_id, options);
    ASSERT_TRUE(first);
    const auto second = apply_text_motion_to_entity(first->project, fixture.text_id, options);
    ASSERT_TRUE(second);

    const std::string prefix = entity_prefix(fixture, options);
    EXPECT_EQ(first->clip_ids[0].uuid, stable_uuid_from_name(prefix + ":unit:0:clip:in"));
    EXPECT_EQ(second->clip_ids[0].uuid, stable_uuid_from_name(prefix + ":instance:1:unit:0:clip:in"));
    const auto& entity = *second->project.entities.find(fixture.text_id);
    ASSERT_EQ(count_effects(entity, EffectKind::LayerBlur), 2u);
    EXPECT_EQ(entity.effects[1].id, generated_effect_id(prefix + ":instance:1", GeneratedEffect::Blur));
    EXPECT_EQ(clip_of(*second).cohort->name, "Blur Reveal");
    EXPECT_EQ(second->units, (std::vector<AnimatedUnit>{{fixture.text_id, 0, 0, 11}}));
}

TEST(ApplyToEntity, SkipsAnAttemptWhoseBlurIdIsAlreadyAnEffectOfTheProject) {
    TextMotionFixture fixture;
    const auto options = options_for(TextMotionPreset::BlurSlide);
    const std::string prefix = entity_prefix(fixture, options);
    // Left behind when the first application's clip was deleted; effect ids are unique across the project.
    const document::EntityID other{Uuid{3, 3}};
    auto shape = document::new_shape_entity({});
    shape.effects.push_back({generated_effect_id(prefix, GeneratedEffect::BlurSlide), document::LayerBlurEffect{}});
    fixture.project.entities.insert(other, shape);
    fixture.project.hierarchy.push_back(other);

    const auto applied = apply_text_motion_to_entity(fixture.project, fixture.text_id, options);
    ASSERT_TRUE(applied);
    const auto blur = generated_effect_id(prefix + ":instance:1", GeneratedEffect::BlurSlide);
    EXPECT_EQ(applied->project.entities.find(fixture.text_id)->effects.at(0).id, blur);
    EXPECT_EQ(clip_of(*applied).tracks.at(2).property.effect.effect, blur);
}

TEST(ApplyToEntity, ASingleTypeOnClipHasNoCohortAndStartsAfterEarlierMotionWithoutItsFirstPose) {
    TextMotionFixture fixture;
    const auto earlier =
        apply_text_motion_to_entity(fixture.project, fixture.text_id, options_for(TextMotionPreset::WordRise));
    ASSERT_TRUE(earlier);
    EXPECT_EQ(clip_of(*earlier).fill, (document::ClipFill{.before = true, .after = true}));

    auto later_options = options_for(TextMotionPreset::TypeOn);
    const auto same_start = apply_text_motion_to_entity(earlier->project, fixture.text_id, later_options);
    EXPECT_EQ(clip_of(*same_start).fill, (document::ClipFill{.before = true, .after = true}));
    EXPECT_FALSE(clip_of(*same_start).cohort);

    later_options.start_seconds = 3;
    later_options.duration_seconds = 4;
    const auto later = apply_text_motion_to_entity(earlier->project, fixture.text_id, later_options);
    EXPECT_EQ(clip_of(*later).fill, (document::ClipFill{.before = false, .after = true}));
    EXPECT_EQ(later->project.timeline->settings.duration_seconds, 7);
}

TEST(ApplyToEntity, FailsWhenEveryAttemptCollides) {
    TextMotionFixture fixture;
    const auto options = options_for(TextMotionPreset::WordRise);
    const std::string prefix = entity_prefix(fixture, options);
    const auto clip_id = [&](std::uint32_t attempt) {
        return document::ClipID{stable_uuid_from_name(unit_name(attempt_name(prefix, attempt), 0) + ":clip:in")};
    };
    const auto cohort = [&](std::uint32_t attempt) {
        return document::AnimationCohort{generated_cohort_id(attempt_name(prefix, attempt)), "taken"};
    };
    // Three clips allow attempts 0 to 4: each clip takes one by its id, two take another by their cohort.
    auto& clips = fixture.project.timeline.edit().clips;
    clips.insert(clip_id(0), {.target = fixture.text_id, .cohort = cohort(1)});
    clips.insert(clip_id(2), {.target = fixture.text_id, .cohort = cohort(3)});
    clips.insert(clip_id(4), {.target = fixture.text_id});
    EXPECT_EQ(apply_text_motion_to_entity(fixture.project, fixture.text_id, options).error().kind, Kind::IdCollision);
    clips.find(clip_id(2))->cohort.reset();
    const auto free = apply_text_motion_to_entity(fixture.project, fixture.text_id, options);
    ASSERT_TRUE(free);
    EXPECT_EQ(free->clip_ids[0], clip_id(3));
}

TEST(ApplyToEntity, NeonPulseAddsOneGlowInTheTextColour) {
    const TextMotionFixture fixture;
    const auto options = options_for(TextMotionPreset::NeonPulse);
    const auto first = apply_text_motion_to_entity(fixture.project, fixture.text_id, options);
    const auto second = apply_text_motion_to_entity(first->project, fixture.text_id, options);
    const auto& entity = *second->project.entities.find(fixture.text_id);
    ASSERT_EQ(count_effects(entity, EffectKind::Glow), 1u);
    const auto& glow = std::get<document::GlowEffect>(entity.effects[0].effect);
    EXPECT_EQ(glow, (document::GlowEffect{14, 1.25f, entity.text()->style.fill}));
    EXPECT_EQ(entity.effects[0].id, generated_effect_id(entity_prefix(fixture, options), GeneratedEffect::NeonGlow));
}

TEST(ApplyToEntity, NeonPulseKeepsItsFirstIdsWhenOnlyItsGlowIsLeftFromBefore) {
    const TextMotionFixture fixture;
    const auto options = options_for(TextMotionPreset::NeonPulse);
    const auto first = apply_text_motion_to_entity(fixture.project, fixture.text_id, options);
    ASSERT_TRUE(first);
    // The clip is deleted and the glow stays; the text glows already, so the preset adds no glow to collide with.
    Project without_clip = first->project;
    without_clip.timeline.edit().clips.erase(first->clip_ids[0]);
    const auto again = apply_text_motion_to_entity(without_clip, fixture.text_id, options);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->clip_ids, first->clip_ids);
    EXPECT_EQ(count_effects(*again->project.entities.find(fixture.text_id), EffectKind::Glow), 1u);
}

TEST(ApplyToEntity, LeavesOutTheTurnsThatATextWithoutDepthCannotTake) {
    TextMotionFixture fixture;
    const auto options = options_for(TextMotionPreset::FlipUp);
    const auto flat = apply_text_motion_to_entity(fixture.project, fixture.text_id, options);
    ASSERT_TRUE(flat);
    const auto& tracks = clip_of(*flat).tracks;
    ASSERT_EQ(tracks.size(), 3u);
    EXPECT_EQ(tracks[1].property.kind, PropertyKind::ScaleY);
    const std::string clip_text = entity_prefix(fixture, options) + ":unit:0:clip:in";
    EXPECT_EQ(tracks[1].id, generated_track_id(clip_text, 2));

    fixture.project.entities_3d.insert(fixture.text_id, {});
    const auto deep = apply_text_motion_to_entity(fixture.project, fixture.text_id, options);
    ASSERT_TRUE(deep);
    EXPECT_EQ(clip_of(*deep).tracks[1].property.kind, PropertyKind::RotationX);
}

TEST(ApplyToGroup, RefusesWhatAUnitGroupCannotShow) {
    TextMotionFixture fixture;
    fixture.add_unit_group({"Hello", " ", "world"}, document::TextMotionGranularity::Word);
    const auto refusal = [&](TextMotionOptions options) {
        return apply_text_motion_to_group(fixture.project, fixture.group_id, options).error();
    };
    EXPECT_EQ(refusal(options_for(TextMotionPreset::TrackingExpand)).message,
              "tracking presets require grapheme units because the document has no tracking channel");
    EXPECT_EQ(refusal({.preset = TextMotionPreset::TypeOn, .appearance = TypeOnAppearance::FadeInBlur}).message,
              "blur text motion targets a text layer because generated groups do not own effects");
    EXPECT_EQ(refusal(options_for(TextMotionPreset::WordRise, TextMotionTarget::Line)).message,
              "an existing text-unit group can only reuse its original segmentation");
    EXPECT_EQ(apply_text_motion_to_group(fixture.project, document::GroupID{Uuid{7, 7}},
                                         options_for(TextMotionPreset::WordRise))
                  .error(),
              error_about(Kind::MissingGroup, Uuid{7, 7}));

    auto& group = *fixture.project.groups.find(fixture.group_id);
    group.children.push_back(document::EntityID{Uuid{8, 8}});
    EXPECT_EQ(refusal(options_for(TextMotionPreset::WordRise)).message, "text-unit entity is missing");
    group.children.back() = document::GroupID{Uuid{8, 8}};
    EXPECT_EQ(refusal(options_for(TextMotionPreset::WordRise)).message,
              "generated text-unit groups require direct text entity children");
    group.children.clear();
    EXPECT_EQ(refusal(options_for(TextMotionPreset::WordRise)).kind, Kind::EmptyText);
    group.role = document::NormalRole{};
    EXPECT_EQ(refusal(options_for(TextMotionPreset::WordRise)),
              error_about(Kind::NotTextUnitGroup, fixture.group_id.uuid));
}

TEST(ApplyToGroup, AWholeGroupTakesEveryTrackButLetterSpacing) {
    TextMotionFixture fixture;
    fixture.add_unit_group({"a", "b"});
    const auto options = options_for(TextMotionPreset::BreathingText);
    const auto breathing = apply_text_motion_to_group(fixture.project, fixture.group_id, options);
    ASSERT_TRUE(breathing);
    const auto& tracks = clip_of(*breathing).tracks;
    ASSERT_EQ(tracks.size(), 2u);
    EXPECT_EQ(tracks[1].property.kind, PropertyKind::ScaleY);
    const std::string clip_text = entity_prefix(fixture, options) + ":unit:0:clip:loop";
    EXPECT_EQ(tracks[1].id, generated_track_id(clip_text, 1));

    // Colour, outline and reveal tracks a group holds as they are, though its units are what shows them.
    for (const auto& [preset, property] : {std::pair{TextMotionPreset::ShimmerSweep, PropertyKind::FillColor},
                                           {TextMotionPreset::LetterBounce, PropertyKind::TextReveal},
                                           {TextMotionPreset::OutlinePulse, PropertyKind::StrokeWidth},
                                           {TextMotionPreset::SmokeOut, PropertyKind::TextReveal}}) {
        SCOPED_TRACE(identifier_of(preset));
        const auto whole = apply_text_motion_to_group(fixture.project, fixture.group_id, options_for(preset));
        ASSERT_TRUE(whole) << whole.error().message;
        EXPECT_EQ(clip_of(*whole).tracks.back().property.kind, property);
        EXPECT_EQ(clip_of(*whole).target, document::HierarchyNode(fixture.group_id));
    }
    // Spacing is all that this one moves, and a group has none.
    EXPECT_EQ(
        apply_text_motion_to_group(fixture.project, fixture.group_id, options_for(TextMotionPreset::SpringTracking))
            .error(),
        error_of(Kind::Unsupported, "the selection has none of the properties that this preset animates"));
    EXPECT_TRUE(apply_text_motion_to_group(fixture.project, fixture.group_id,
                                           options_for(TextMotionPreset::SpringTracking, TextMotionTarget::Grapheme)));
}

TEST(ApplyToGroup, StaggersTheUnitsInEitherOrderOrMovesTheGroupAsOne) {
    TextMotionFixture fixture;
    fixture.add_unit_group({"Hello", " ", "world"}, document::TextMotionGranularity::Word);
    auto options = options_for(TextMotionPreset::WordRise, TextMotionTarget::Word);
    options.order = TextMotionOrder::Reverse;
    options.stagger_seconds = 0.5;
    const auto staggered = apply_text_motion_to_group(fixture.project, fixture.group_id, options);
    ASSERT_TRUE(staggered);
    ASSERT_EQ(staggered->clip_ids.size(), 3u);
    EXPECT_EQ(clip_of(*staggered, 0).start_seconds, 1);
    EXPECT_EQ(clip_of(*staggered, 2).start_seconds, 0);
    EXPECT_EQ(clip_of(*staggered, 0).target, document::HierarchyNode(fixture.unit_ids[0]));
    EXPECT_EQ(staggered->units[0], (AnimatedUnit{fixture.unit_ids[0], 0, 2, 5}));
    EXPECT_EQ(staggered->source_entity, fixture.text_id);
    EXPECT_EQ(staggered->group, fixture.group_id);
    // Prefixed by the source entity, so the group's clips and the entity's own never share ids by accident.
    EXPECT_EQ(staggered->clip_ids[1].uuid,
              stable_uuid_from_name(text_motion_id_prefix(fixture.text_id.uuid, options) + ":unit:1:clip:in"));

    const auto whole = apply_text_motion_to_group(fixture.project, fixture.group_id,
                                                  options_for(TextMotionPreset::WordRise, TextMotionTarget::Layer));
    ASSERT_TRUE(whole);
    ASSERT_EQ(whole->clip_ids.size(), 1u);
    EXPECT_EQ(clip_of(*whole).target, document::HierarchyNode(fixture.group_id));
    EXPECT_TRUE(std::ranges::all_of(whole->units, [](const AnimatedUnit& unit) { return unit.start_order == 0; }));
}

TEST(TypeOnAppearance, IsReadFromTheRevealOrFromTheTracksOfOlderClips) {
    AnimationClip clip;
    EXPECT_FALSE(type_on_appearance_of_clip(clip));
    clip.tracks = {{.property = PropertyKind::TextReveal},
                   {.property = PropertyKind::Opacity},
                   {.property = document::EffectProperty{}}};
    EXPECT_EQ(type_on_appearance_of_clip(clip), TypeOnAppearance::FadeInBlur);
    clip.tracks.push_back({.property = PropertyKind::PositionY, .keyframes = {{.value = -24.0f}}});
    EXPECT_EQ(type_on_appearance_of_clip(clip), TypeOnAppearance::TopToBottom);
    clip.text_reveal = document::TextRevealParameters{.appearance = document::TextRevealStyle::Wave};
    EXPECT_FALSE(type_on_appearance_of_clip(clip));
}

TEST(TypeOnAppearance, ChangingItRemovesTheOldTracksAndTheBlurThatNothingElseAnimates) {
    TextMotionFixture fixture("abc");
    const document::EffectID blur{Uuid{5, 5}};
    fixture.project.entities.find(fixture.text_id)->effects.push_back({blur, document::LayerBlurEffect{}});
    const document::ClipID clip_id{Uuid{6, 6}};
    const document::ClipID other_id{Uuid{6, 7}};
    const document::PropertyTrack blur_track{.property = document::EffectProperty{blur}};
    auto& clips = fixture.project.timeline.edit().clips;
    clips.insert(clip_id, {.target = fixture.text_id,
                           .tracks = {{.property = PropertyKind::TextReveal, .keyframes = {{}, {.position = 1}}},
                                      {.property = PropertyKind::Opacity},
                                      blur_track}});
    clips.insert(other_id, {.target = fixture.text_id, .tracks = {blur_track}});

    const auto kept = set_type_on_appearance(fixture.project, clip_id, TypeOnAppearance::Normal);
    ASSERT_TRUE(kept);
    const auto& changed = *kept->timeline->clips.find(clip_id);
    ASSERT_EQ(changed.tracks.size(), 1u);
    EXPECT_EQ(changed.tracks[0].keyframes[0].easing,
              (document::Easing{document::StepsEasing{3, document::StepPosition::End}}));
    EXPECT_EQ(changed.text_reveal, (document::TextRevealParameters{
                                       .unit_duration = 0.6f, .stagger = 0.06f, .distance = 24, .blur_radius = 18}));
    EXPECT_EQ(kept->entities.find(fixture.text_id)->effects.size(), 1u);

    fixture.project.timeline.edit().clips.erase(other_id);
    const auto removed = set_type_on_appearance(fixture.project, clip_id, TypeOnAppearance::FromSide);
    EXPECT_TRUE(removed->entities.find(fixture.text_id)->effects.empty());
    EXPECT_EQ(removed->timeline->clips.find(clip_id)->text_reveal->appearance, document::TextRevealStyle::FromSide);

    EXPECT_EQ(set_type_on_appearance(fixture.project, other_id, TypeOnAppearance::Blur).error(),
              error_about(Kind::MissingClip, other_id.uuid));
    fixture.project.timeline.edit().clips.find(clip_id)->target = fixture.group_id;
    EXPECT_EQ(set_type_on_appearance(fixture.project, clip_id, TypeOnAppearance::Blur).error().message,
              "Type On appearance requires a text entity target");
}

} // namespace
} // namespace corvane::text_motion
