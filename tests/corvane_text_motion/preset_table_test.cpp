#include <gtest/gtest.h>

#include "corvane_document/evaluation/evaluate.hpp"
#include "corvane_document/fragment/fragment_selection.hpp"
#include "corvane_document/scene/scene_operation.hpp"
#include "corvane_text_motion/text_motion_application.hpp"
#include "text_motion_fixture.hpp"

namespace corvane::text_motion {
namespace {

using document::HierarchyNode;
using document::Project;
using test::TextMotionFixture;

TextMotionOptions editor_options(TextMotionPreset preset, TextMotionTarget target) {
    return {.duration_seconds = default_duration_seconds(preset), .preset = preset, .target = target};
}

/// Whether the node looks different at some moment of the generated clips than it does without them.
bool changes_over_clips(const Project& before, const TextMotionApplication& applied, HierarchyNode node) {
    double end = 0;
    for (const auto& id : applied.clip_ids) {
        const auto& clip = *applied.project.timeline->clips.find(id);
        end = std::max(end, clip.start_seconds + clip.duration_seconds);
    }
    constexpr int samples = 24;
    for (int sample = 0; sample <= samples; ++sample) {
        const double seconds = end * sample / samples;
        const Project plain = document::evaluate_project_at(before, seconds);
        const Project moved = document::evaluate_project_at(applied.project, seconds);
        if (const auto entity = node.entity()) {
            if (!(*plain.entities.find(*entity) == *moved.entities.find(*entity))) return true;
        } else if (!(*plain.groups.find(*node.group()) == *moved.groups.find(*node.group()))) {
            return true;
        }
    }
    return false;
}

/// The result can be committed as one step and copied to the clipboard.
void expect_accepted(const TextMotionFixture& fixture, const TextMotionApplication& applied, HierarchyNode root) {
    document::Scene scene = fixture.scene();
    EXPECT_TRUE(document::apply_scene_operation(scene, replace_project_operation(applied.project, fixture.project_id)));
    const auto fragment = document::fragment_from_roots(applied.project, std::vector{root});
    ASSERT_TRUE(fragment) << document::describe(fragment.error());
    for (const auto& id : applied.clip_ids) EXPECT_TRUE(fragment->animations.contains(id));
}

/// Presets made only of colour, stroke or the per-letter reveal, which a group holds but does not show itself.
bool shows_nothing_on_a_whole_group(TextMotionPreset preset) {
    using enum TextMotionPreset;
    constexpr TextMotionPreset presets[] = {
        LetterBounce,     WaveReveal,   RandomScatter,  Domino,           ArcEntrance,  SpiralEntrance,
        MagneticAssemble, ShimmerSweep, ChromaticShift, KaraokeHighlight, GradientFlow, OutlinePulse,
        LetterDissolve,   ScatterOut,   FallApart,      ReverseTypeOff,   SmokeOut,     ExplodeOut,
    };
    return std::ranges::find(presets, preset) != std::end(presets);
}

class EveryPreset : public testing::TestWithParam<TextMotionPresetInfo> {};

TEST_P(EveryPreset, AnimatesATextEntity) {
    const TextMotionFixture fixture;
    const auto applied = apply_text_motion_to_entity(fixture.project, fixture.text_id,
                                                     editor_options(GetParam().preset, TextMotionTarget::Layer));
    ASSERT_TRUE(applied) << static_cast<int>(applied.error().kind) << " " << applied.error().message;
    expect_accepted(fixture, *applied, fixture.text_id);
    EXPECT_TRUE(changes_over_clips(fixture.project, *applied, fixture.text_id));
}

TEST_P(EveryPreset, AnimatesTheUnitsOfAGroupOrRefusesWhatItCannotShow) {
    const TextMotionPreset preset = GetParam().preset;
    const bool is_blur = preset == TextMotionPreset::BlurReveal || preset == TextMotionPreset::BlurSlide ||
                         preset == TextMotionPreset::ZoomBlur;
    for (const auto target : {TextMotionTarget::Grapheme, TextMotionTarget::Layer}) {
        SCOPED_TRACE(identifier_of(target));
        TextMotionFixture fixture;
        fixture.add_unit_group({"a", "b", "c"});
        const auto applied =
            apply_text_motion_to_group(fixture.project, fixture.group_id, editor_options(preset, target));

        const bool is_tracking =
            preset == TextMotionPreset::TrackingExpand || preset == TextMotionPreset::TrackingContract;
        const bool is_whole = target == TextMotionTarget::Layer;
        // A group has no letter spacing, and spacing is all that this preset moves.
        const bool spaces_only = is_whole && preset == TextMotionPreset::SpringTracking;
        if (is_blur || (is_tracking && is_whole) || spaces_only) {
            ASSERT_FALSE(applied);
            EXPECT_EQ(applied.error().kind, TextMotionError::Kind::Unsupported);
            continue;
        }
        ASSERT_TRUE(applied) << static_cast<int>(applied.error().kind) << " " << applied.error().message;
        expect_accepted(fixture, *applied, fixture.group_id);
        if (is_whole && shows_nothing_on_a_whole_group(preset)) continue;
        EXPECT_TRUE(changes_over_clips(fixture.project, *applied,
                                       is_whole ? HierarchyNode(fixture.group_id) : fixture.unit_ids[0]));
    }
}

INSTANTIATE_TEST_SUITE_P(TextMotion, EveryPreset, testing::ValuesIn(text_motion_presets()),
                         [](const auto& info) { return std::string(info.param.identifier); });

} // namespace
} // namespace corvane::text_motion
