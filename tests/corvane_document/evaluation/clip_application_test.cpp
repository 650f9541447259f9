#include "corvane_document/evaluation/evaluate.hpp"
#include "corvane_document/project_building.hpp"

#include <gtest/gtest.h>

#include <numbers>

// What each kind of track does to the node that a clip targets.

namespace corvane::document {
namespace {

using namespace test;

const EntityID subject = id_of<EntityID>(1);
const GroupID holder = id_of<GroupID>(2);
const ClipID clip_id = id_of<ClipID>(3);

Project animating(Entity entity, AnimationClip animation) {
    Project project = project_of({{subject, std::move(entity)}});
    add_clip(project, clip_id, std::move(animation));
    return project;
}

TEST(ClipApplication, SetsTextTransitionsAndReveals) {
    AnimationClip change =
        clip(subject, {track(PropertyKind::TextContent,
                             {keyframe(0, std::string("STATIC DESIGN")), keyframe(1, std::string("MOTION DESIGN"))}),
                       track(PropertyKind::TextTransition, {keyframe(0, TextTransitionKind::Blur)})});
    change.text_reveal = TextRevealParameters{.unit_duration = 0.2f, .stagger = 0.05f};
    Project project = animating(text("STATIC DESIGN"), change);
    const Project evaluated = evaluate_project_at(project, 0.25);
    const TextEntity& shown = *evaluated.entities.at(subject).text();
    ASSERT_TRUE(shown.transition);
    EXPECT_EQ(shown.transition->from_text, "STATIC DESIGN");
    EXPECT_EQ(shown.transition->to_text, "MOTION DESIGN");
    EXPECT_EQ(shown.transition->kind, TextTransitionKind::Blur);
    EXPECT_EQ(shown.transition->side, TextDisplacementSide::Natural);
    EXPECT_EQ(shown.transition->parameters, TextTransitionParameters{});
    EXPECT_EQ(shown.transition->progress, 0.25f);
    EXPECT_EQ(shown.transition->diff.kept.size(), 1);
    EXPECT_FALSE(shown.reveal) << "a reveal needs a text_reveal track";

    project.timeline.edit().clips.at(clip_id).tracks.push_back(track(PropertyKind::TextReveal, {keyframe(0, 0.5f)}));
    const Project revealed = evaluate_project_at(project, 0.25);
    const TextEntity& partly = *revealed.entities.at(subject).text();
    ASSERT_TRUE(partly.reveal);
    EXPECT_EQ(partly.reveal->parameters.stagger, 0.05f);
    EXPECT_EQ(partly.reveal_fraction, 0.5f);

    // States of an earlier frame are cleared before the clips are applied.
    Project stale = project;
    stale.timeline.edit().clips.clear();
    stale.entities.at(subject).text()->transition = partly.transition;
    EXPECT_FALSE(evaluate_project_at(stale, 0).entities.at(subject).text()->transition);
}

TEST(ClipApplication, AnimatesEffectsMasksAnd3d) {
    Entity shadowed = rectangle(10, 10);
    const EffectID shadow = id_of<EffectID>(4);
    shadowed.effects = {{shadow, DropShadowEffect{{0, 0}, 4, 0, opaque_black}}};
    const AnimatedProperty blur = EffectProperty{shadow, EffectParameter::DropShadowBlurRadius};
    Project project = animating(shadowed, clip(subject, {track(blur, {keyframe(0, 600.0f)}),
                                                         track(PropertyKind::PositionZ, {keyframe(0, 250.0f)}),
                                                         track(PropertyKind::MaterialRoughness, {keyframe(0, 2.0f)})}));
    project.entities_3d.insert(subject, Entity3d{});
    const Project evaluated = evaluate_project_at(project, 0);
    const auto& effect = std::get<DropShadowEffect>(evaluated.entities.at(subject).effects[0].effect);
    EXPECT_EQ(effect.blur_radius, 512) << "clamped to what a shadow allows";
    EXPECT_EQ(evaluated.entities_3d.at(subject).position_z, 250);
    EXPECT_EQ(evaluated.entities_3d.at(subject).material.roughness, 1);

    const MaskID mask = id_of<MaskID>(5);
    project.groups.insert(
        holder, Group{.masks = {{mask, MaskMode::Vector, RectangleGeometry{{5, 5}}, {}, 1}}, .children = {subject}});
    project.hierarchy = {holder};
    add_clip(project, id_of<ClipID>(6),
             clip(holder, {track(MaskProperty{mask, MaskParameter::Opacity}, {keyframe(0, 0.5f)}),
                           track(MaskProperty{mask, MaskParameter::PositionX}, {keyframe(0, 3.0f)}, TrackBlend::Add),
                           track(PropertyKind::Visibility, {keyframe(0, false)})}));
    const Project masked = evaluate_project_at(project, 0);
    const GroupMask& moved = masked.groups.at(holder).masks[0];
    EXPECT_EQ(moved.opacity, 1) << "a vector mask keeps its opacity";
    EXPECT_EQ(moved.transform.position.x, 3);
    EXPECT_FALSE(masked.groups.at(holder).visible);
}

TEST(ClipApplication, KeepsAGroupsAnchorInPlace) {
    Project project = project_of({});
    project.entities.insert(subject, rectangle(100, 50));
    project.groups.insert(holder, Group{.children = {subject}});
    project.hierarchy = {holder};
    add_clip(project, clip_id, clip(holder, {track(PropertyKind::Scale, {keyframe(0, 2.0f)})}));
    const Transform grown = evaluate_project_at(project, 0).groups.at(holder).transform;
    EXPECT_EQ(grown.scale, 2);
    EXPECT_EQ(grown.position, (Position{-50, -25})) << "the centre (50, 25) stays where it was";
}

TEST(ClipApplication, StretchesGeometryAlongAnAxis) {
    const auto stretched = [](ShapeGeometry geometry, float width) {
        AnimationClip animation = clip(subject, {track(PropertyKind::Width, {keyframe(0, width)})});
        animation.anchor = ClipAnchor::TopLeft;
        const Project project = animating(new_shape_entity(Shape{.geometry = std::move(geometry)}), animation);
        return evaluate_project_at(project, 0).entities.at(subject).shape()->geometry;
    };
    const auto star = std::get<StarGeometry>(stretched(StarGeometry{{50, 50}, 50, 25, 5, 0}, 50));
    // The star spans from its point at 0 degrees back to 50 cos 36 degrees past its centre.
    const float factor = 50 / (50 * (1 + std::cos(std::numbers::pi_v<float> / 5)));
    EXPECT_NEAR(star.outer_radius, 50 * factor, 1e-3);
    EXPECT_NEAR(star.inner_radius, 25 * factor, 1e-3) << "both radii scale";
    EXPECT_LT(star.center.x, 50);

    const auto line = std::get<LineGeometry>(stretched(LineGeometry{{10, 0}, {30, 10}}, 40));
    EXPECT_EQ(line.from, (Position{10, 0}));
    EXPECT_EQ(line.to, (Position{50, 10}));

    // A narrow ring sector is half as wide as its radius, so the widest extent takes the radius past any float.
    const ArcGeometry sector{{0, 0}, {10, 10}, 0, 1, 0.5f};
    EXPECT_EQ(std::get<ArcGeometry>(stretched(sector, std::numeric_limits<float>::max())), sector)
        << "an arc that would become invalid is kept as it was";
}

} // namespace
} // namespace corvane::document
