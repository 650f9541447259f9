#include "corvane_document/evaluation/bounds.hpp"
#include "corvane_document/evaluation/clip_progress.hpp"
#include "corvane_document/evaluation/counter_text.hpp"
#include "corvane_document/evaluation/easing.hpp"
#include "corvane_document/evaluation/evaluate.hpp"
#include "corvane_document/evaluation/keyframe_sampling.hpp"
#include "corvane_document/evaluation/motion_path.hpp"
#include "corvane_document/evaluation/visibility_overlap.hpp"
#include "corvane_document/project_building.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <numbers>

namespace corvane::document {
namespace {

using namespace test;

constexpr float quarter_turn = std::numbers::pi_v<float> / 2;
const EntityID box_id = id_of<EntityID>(1);
const ClipID clip_id = id_of<ClipID>(2);

Project with_clip(Entity entity, AnimationClip animation) {
    Project project = project_of({{box_id, std::move(entity)}});
    add_clip(project, clip_id, std::move(animation));
    return project;
}

const Entity& evaluated_box(const Project& project, double seconds) {
    static Project evaluated;
    evaluated = evaluate_project_at(project, seconds);
    return evaluated.entities.at(box_id);
}

TEST(Evaluation, TurnsAboutTheAnchor) {
    const Project project =
        with_clip(rectangle(100, 50),
                  clip(box_id, {track(PropertyKind::Rotation, {keyframe(0, 0.0f), keyframe(1, quarter_turn)})}));
    const Transform& turned = evaluated_box(project, 1).transform;
    EXPECT_NEAR(turned.position.x, 75, 1e-4);
    EXPECT_NEAR(turned.position.y, -25, 1e-4);
    EXPECT_FLOAT_EQ(turned.rotation, quarter_turn);
    EXPECT_EQ(project.entities.at(box_id).transform, Transform{}) << "the input is left alone";

    Project from_corner = project;
    from_corner.timeline.edit().clips.at(clip_id).anchor = ClipAnchor::TopLeft;
    EXPECT_EQ(evaluated_box(from_corner, 1).transform.position, (Position{0, 0}));
}

TEST(Evaluation, FoldsTimeByPlayback) {
    struct Case {
        TimelinePlayback playback;
        double seconds, expected;
    };
    const Case cases[] = {
        {TimelinePlayback::Once, 5, 2},     {TimelinePlayback::Loop, 5, 1},
        {TimelinePlayback::PingPong, 3, 1}, {TimelinePlayback::PingPong, 1.5, 1.5},
        {TimelinePlayback::Once, -1, 0},    {TimelinePlayback::Loop, std::nan(""), 0},
    };
    for (const auto& [playback, seconds, expected] : cases) {
        EXPECT_DOUBLE_EQ(timeline_time({.duration_seconds = 2, .playback = playback}, seconds), expected) << seconds;
    }
    EXPECT_EQ(timeline_time({.duration_seconds = 0, .playback = TimelinePlayback::Loop}, 3), 0);
}

TEST(Evaluation, RepeatsAndHoldsClips) {
    AnimationClip animation{.start_seconds = 1, .duration_seconds = 3};
    animation.repeat = {RepeatFinite{3}, true};
    EXPECT_NEAR(*clip_progress(animation, 2.1), 1 - 0.1f * 3 / 3, 1e-5) << "the second cycle runs backwards";
    EXPECT_EQ(clip_progress(animation, 4), 1);
    animation.repeat = {RepeatFinite{2}, true};
    EXPECT_EQ(clip_progress(animation, 9), 0) << "two cycles with alternate end where they began";
    animation.repeat = {RepeatInfinite{}, true};
    EXPECT_EQ(clip_progress(animation, 9), 1);

    EXPECT_FALSE(clip_progress(animation, 0.5)) << "no fill before";
    animation.fill.before = true;
    EXPECT_EQ(clip_progress(animation, 0.5), 0);
    animation.fill.after = false;
    EXPECT_FALSE(clip_progress(animation, 4));

    AnimationClip periodic{.duration_seconds = 4, .repeat_period_seconds = 1, .repeat = {RepeatInfinite{}}};
    EXPECT_NEAR(*clip_progress(periodic, 2.25), 0.25, 1e-6);
}

TEST(Evaluation, EasesProgress) {
    EXPECT_FLOAT_EQ(ease_progress(StepsEasing{4, StepPosition::End}, 0.3f), 0.25f);
    EXPECT_FLOAT_EQ(ease_progress(StepsEasing{4, StepPosition::Start}, 0.3f), 0.5f);
    EXPECT_FLOAT_EQ(ease_progress(StepsEasing{4, StepPosition::Start}, 1), 1);
    EXPECT_FLOAT_EQ(ease_progress(StepsEasing{0, StepPosition::End}, 0.9f), 0);
    EXPECT_NEAR(ease_progress(CubicBezierEasing{0.42f, 0, 0.58f, 1}, 0.5f), 0.5f, 1.0 / 65536);
    float highest = 0;
    for (float p = 0; p < 1; p += 0.01f)
        highest = std::max(highest, ease_progress(CubicBezierEasing{0.34f, 1.56f, 0.64f, 1}, p));
    EXPECT_GT(highest, 1);
    EXPECT_EQ(ease_progress(LinearEasing{}, std::nanf("")), 0);
}

TEST(Evaluation, SamplesTracksByKind) {
    const std::vector<Keyframe> scalars{keyframe(0, 0.0f), keyframe(1, 10.0f)};
    EXPECT_EQ(sample_property_track(scalars, 0.25f), KeyframeValue(2.5f));
    EXPECT_EQ(sample_property_track(scalars, -3), KeyframeValue(0.0f));

    EXPECT_EQ(sample_property_track(std::vector{keyframe(0, std::int64_t{0}), keyframe(1, std::int64_t{-3})}, 0.5f),
              KeyframeValue(std::int64_t{-2}));
    EXPECT_EQ(sample_property_track(std::vector{keyframe(0, std::int64_t{0}), keyframe(1, std::int64_t{3})}, 0.5f),
              KeyframeValue(std::int64_t{2}));

    const std::vector<Keyframe> flags{keyframe(0, false), keyframe(1, true)};
    EXPECT_EQ(sample_property_track(flags, 0.99f), KeyframeValue(false));
    EXPECT_EQ(sample_property_track(flags, 1), KeyframeValue(true));

    const std::vector<Keyframe> mixed{keyframe(0.2f, 1.0f), keyframe(0.8f, opaque_white)};
    EXPECT_FALSE(sample_property_track(mixed, 0.5f));
    EXPECT_EQ(sample_property_track(mixed, 0.1f), KeyframeValue(1.0f));
    EXPECT_EQ(sample_property_track(mixed, 0.9f), KeyframeValue(opaque_white));

    const std::vector<Keyframe> counters{keyframe(0, CounterValue{0, {.suffix = "%"}}),
                                         keyframe(1, CounterValue{10, {.suffix = "pt"}})};
    EXPECT_FALSE(sample_property_track(counters, 0.5f));
    EXPECT_EQ(sample_property_track(std::vector{keyframe(0.5f, 1.0f), keyframe(0.5f, 2.0f)}, 0.5f),
              KeyframeValue(1.0f));
}

TEST(Evaluation, FormatsCounters) {
    struct Case {
        CounterValue counter;
        std::string_view text;
    };
    const Case cases[] = {
        {{0.125, {.decimals = 2}}, "0.12"},
        {{1234567, {.prefix = "$", .use_grouping = true}}, "$1,234,567"},
        {{1.5, {.decimals = 9}}, "1.500000"},
        {{-0.004, {.decimals = 2}}, "-0.00"},
        {{7, {.minimum_integer_digits = 3}}, "007"},
        {{7, {.minimum_integer_digits = 20}}, "000000000007"},
        {{42, {.use_grouping = true, .minimum_integer_digits = 6}}, "000,042"},
        {{42, {.suffix = "%"}}, "42%"},
        {{-std::numeric_limits<double>::infinity(), {}}, "-inf"},
    };
    for (const auto& [counter, text] : cases) EXPECT_EQ(format_counter_text(counter), text) << counter.number;
}

TEST(Evaluation, WritesTextCountersAndContent) {
    const auto counter = [](double number) { return CounterValue{number, {.decimals = 2}}; };
    const Project project = with_clip(
        text("0"),
        clip(box_id, {track(PropertyKind::TextCounter, {keyframe(0, counter(0)), keyframe(1, counter(0.25))})}));
    EXPECT_EQ(evaluated_box(project, 0.5).text()->content, "0.12");

    const Project mismatched =
        with_clip(text("kept"),
                  clip(box_id, {track(PropertyKind::TextCounter, {keyframe(0, CounterValue{0, {.suffix = "a"}}),
                                                                  keyframe(1, CounterValue{1, {.suffix = "b"}})})}));
    EXPECT_EQ(evaluated_box(mismatched, 0.5).text()->content, "kept");
}

TEST(Evaluation, BlendsAndClampsScalars) {
    const Project shrunk =
        with_clip(rectangle(10, 10), clip(box_id, {track(PropertyKind::Scale, {keyframe(0, -5.0f)}, TrackBlend::Add)}));
    EXPECT_EQ(evaluated_box(shrunk, 0).transform.scale, 0);

    const Project faded =
        with_clip(rectangle(10, 10), clip(box_id, {track(PropertyKind::Opacity, {keyframe(0, 3.0f)})}));
    EXPECT_EQ(evaluated_box(faded, 0).transform.opacity, 1);

    Project doubled = with_clip(rectangle(10, 10),
                                clip(box_id, {track(PropertyKind::Width, {keyframe(0, 2.0f)}, TrackBlend::Multiply)}));
    doubled.timeline.edit().clips.at(clip_id).anchor = ClipAnchor::TopLeft;
    const auto& size = std::get<RectangleGeometry>(evaluated_box(doubled, 0).shape()->geometry).size;
    EXPECT_EQ(size.width, 20);
    EXPECT_EQ(size.height, 10);
}

TEST(Evaluation, ColoursTextAsWellAsShapes) {
    // The colour and outline tracks of text-motion presets reach a text's own style.
    const Color grey{0.5f, 0.5f, 0.5f, 1};
    Entity white_text = text("glow");
    white_text.text()->style.fill = opaque_white;
    const Project shimmer = with_clip(
        white_text,
        clip(box_id,
             {track(PropertyKind::FillColor, {keyframe(0, opaque_white), keyframe(1, grey)}, TrackBlend::Multiply),
              track(PropertyKind::StrokeWidth, {keyframe(0, 0.0f), keyframe(1, 3.0f)}, TrackBlend::Add)}));
    const TextStyle& style = evaluated_box(shimmer, 1).text()->style;
    EXPECT_EQ(style.fill, grey);
    ASSERT_TRUE(style.stroke);
    EXPECT_EQ(style.stroke->width, 3);
    EXPECT_EQ(style.stroke->color, style.fill) << "a new outline takes the colour of the text";

    EXPECT_FALSE(evaluated_box(shimmer, 0).text()->style.stroke) << "an outline of no width is not added";

    const Project painted =
        with_clip(rectangle(10, 10), clip(box_id, {track(PropertyKind::FillColor, {keyframe(0, grey)})}));
    EXPECT_EQ(evaluated_box(painted, 0).shape()->fill->color, grey);
}

TEST(Evaluation, SkipsClipsThatCannotApply) {
    Project project =
        with_clip(rectangle(10, 10), clip(id_of<EntityID>(9), {track(PropertyKind::PositionX, {keyframe(0, 5.0f)})}));
    add_clip(project, id_of<ClipID>(3), clip(box_id, {track(PropertyKind::PositionY, {keyframe(0, 7.0f)})}));
    add_clip(project, id_of<ClipID>(4), clip(box_id, {track(PropertyKind::PositionX, {keyframe(0, std::nanf(""))})}));
    const Transform& moved = evaluated_box(project, 0).transform;
    EXPECT_EQ(moved.position, (Position{0, 7}));
}

TEST(Evaluation, FollowsMotionPaths) {
    const PathGeometry line{{{.nodes = {{.position = {0, 0}}, {.position = {100, 0}}}}}};
    Transform transform{.position = {10, 10}};
    apply_motion_path(transform, MotionPath{.geometry = line}, 0.25f);
    EXPECT_EQ(transform.position, (Position{35, 10}));

    transform = {.position = {10, 10}};
    apply_motion_path(transform, MotionPath{.geometry = line, .positioning = MotionPathPositioning::Absolute}, 0.25f);
    EXPECT_EQ(transform.position, (Position{25, 0}));

    const PathGeometry down{{{.nodes = {{.position = {0, 0}}, {.position = {0, 100}}}}}};
    transform = {};
    apply_motion_path(transform, MotionPath{.geometry = down, .orientation = FollowOrientation{}}, 0.5f);
    EXPECT_FLOAT_EQ(transform.rotation, quarter_turn);

    const PathGeometry square{
        {{.nodes = {{.position = {0, 0}}, {.position = {10, 0}}, {.position = {10, 10}}, {.position = {0, 10}}},
          .closed = true}}};
    transform = {};
    apply_motion_path(transform, MotionPath{.geometry = square}, 0.5f);
    EXPECT_EQ(transform.position, (Position{10, 10}));

    transform = {};
    apply_motion_path(transform, MotionPath{.geometry = line, .easing = StepsEasing{2, StepPosition::End}}, 0.49f);
    EXPECT_EQ(transform.position, (Position{0, 0}));
    apply_motion_path(transform, MotionPath{.geometry = line, .easing = StepsEasing{2, StepPosition::End}}, 0.5f);
    EXPECT_EQ(transform.position, (Position{50, 0}));
}

TEST(Evaluation, ReportsOverlappingEntrances) {
    const auto fade_in = [](double start, double duration, ClipPhase phase = ClipPhase::In) {
        AnimationClip animation =
            clip(box_id, {track(PropertyKind::Opacity, {keyframe(0, 0.0f), keyframe(1, 1.0f)})}, duration);
        animation.start_seconds = start;
        animation.phase = phase;
        return animation;
    };
    ClipMap clips;
    clips.insert(id_of<ClipID>(1), fade_in(0, 1));
    clips.insert(id_of<ClipID>(2), fade_in(0.5, 1.5));
    clips.insert(id_of<ClipID>(3), fade_in(0, 5, ClipPhase::Loop));
    clips.insert(id_of<ClipID>(4), fade_in(1, 1));
    const std::vector<VisibilityClipOverlap> expected{{box_id, id_of<ClipID>(1), id_of<ClipID>(2)},
                                                      {box_id, id_of<ClipID>(2), id_of<ClipID>(4)}};
    EXPECT_EQ(overlapping_visibility_clips(clips), expected);
}

TEST(Evaluation, MeasuresSharedGroupsOnce) {
    // Forty groups that each list the next twice would be 2^40 visits if shared children were measured anew.
    Project project = project_of({{box_id, rectangle(10, 20, {.position = {5, 5}})}});
    constexpr int depth = 40;
    for (int level = depth - 1; level >= 0; --level) {
        const GroupID next = id_of<GroupID>(static_cast<std::uint8_t>(level + 1));
        Group group{.transform = {.position = {1, 0}}};
        group.children =
            level == depth - 1 ? std::vector<HierarchyNode>{box_id} : std::vector<HierarchyNode>{next, next};
        project.groups.insert(id_of<GroupID>(static_cast<std::uint8_t>(level)), std::move(group));
    }
    const auto started = std::chrono::steady_clock::now();
    const auto bounds = group_content_bounds(project, id_of<GroupID>(0));
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));
    ASSERT_TRUE(bounds);
    EXPECT_EQ(*bounds, (Bounds{{5 + depth - 1, 5}, {15 + depth - 1, 25}}));

    project.groups.at(id_of<GroupID>(depth - 1)).children.push_back(id_of<GroupID>(0));
    EXPECT_EQ(group_content_bounds(project, id_of<GroupID>(0)), bounds) << "a cycle adds nothing";
}

TEST(Evaluation, MeasuresShapes) {
    const Transform turned{.rotation = quarter_turn};
    const auto placed = transform_bounds(*entity_local_bounds(rectangle(100, 50)), turned);
    EXPECT_NEAR(placed->min.x, -50, 1e-4);
    EXPECT_NEAR(placed->max.y, 100, 1e-4);
    EXPECT_EQ(entity_local_bounds(rectangle(-20, 10)), (Bounds{{-20, 0}, {0, 10}}));
    const Entity line = new_shape_entity(Shape{.geometry = LineGeometry{{0, 0}, {std::nanf(""), 5}}});
    EXPECT_EQ(entity_local_bounds(line), (Bounds{{0, 0}, {0, 0}}));
}

} // namespace
} // namespace corvane::document
