#include "animation_fixture.hpp"

namespace corvane::editor::test {
namespace {

using testing::SizeIs;

class TextInterpolation : public AnimationTest {
protected:
    void SetUp() override {
        board_in_animate_mode(1, 4);
        text = add_text_layer("A");
        select(board, {text});
        set_playhead(1);
        frame({intent::AddTextContentAnimation{"A", "B", 2, TextTransitionKind::BlurSlide}});
        id = last_clip_id();
    }

    void displace(TextDisplacementSide side) {
        frame({intent::SetTextInterpolationDisplacement{board_reference(), intent::reference_string(id), side}});
    }
    void tune(TextTransitionParameters parameters) {
        frame({intent::SetTextInterpolationParameters{board_reference(), intent::reference_string(id), parameters}});
    }
    const PropertyTrack* displacement() { return clip(id).find_track(PropertyKind::TextTransitionDisplacement); }
    void rework_clip(const std::function<void(AnimationClip&)>& change) {
        AnimationClip changed = clip(id);
        change(changed);
        apply(EditProject{board, UpdateClip{id, std::move(changed)}});
    }

    EntityID text;
    ClipID id;
};

TEST_F(TextInterpolation, TheDisplacementKeyChangesOnlyWhenItDiffers) {
    const std::size_t steps = undo_steps();
    displace(TextDisplacementSide::Both);
    EXPECT_EQ(undo_steps(), steps);
    displace(TextDisplacementSide::Left);
    frame({intent::CommitEdit{}});
    EXPECT_EQ(undo_steps(), steps + 1);
    EXPECT_EQ(displacement()->keyframes[0].value, KeyframeValue{TextDisplacementSide::Left});
}

TEST_F(TextInterpolation, AMissingDisplacementTrackOrKeyIsAdded) {
    rework_clip([](AnimationClip& clip) { clip.tracks.back().keyframes.clear(); });
    displace(TextDisplacementSide::Right);
    ASSERT_THAT(displacement()->keyframes, SizeIs(1));
    EXPECT_EQ(displacement()->keyframes[0].value, KeyframeValue{TextDisplacementSide::Right});
    EXPECT_EQ(displacement()->keyframes[0].position, 0);

    rework_clip([](AnimationClip& clip) { clip.tracks.pop_back(); });
    displace(TextDisplacementSide::Left);
    ASSERT_THAT(clip(id).tracks, SizeIs(3));
    EXPECT_EQ(clip(id).tracks.back().property, AnimatedProperty(PropertyKind::TextTransitionDisplacement));
    EXPECT_EQ(displacement()->keyframes[0].value, KeyframeValue{TextDisplacementSide::Left});
}

TEST_F(TextInterpolation, ParametersKeepToTheirRanges) {
    struct Case {
        TextTransitionParameters parameters;
        bool accepted;
    };
    const Case cases[] = {
        {{64, 4, 0.95f, 0.99f}, true}, {{64.5f, 1, 0, 0.5f}, false}, {{12, 4.1f, 0, 0.5f}, false},
        {{12, 1, 0.96f, 0.5f}, false}, {{12, 1, 0, 1}, false},       {{12, 1, 0, -0.1f}, false},
        {{NAN, 1, 0, 0.5f}, false},    {{0, 0, 0, 0}, true},
    };
    for (const Case& test : cases) {
        const auto before = clip(id).text_transition;
        tune(test.parameters);
        EXPECT_EQ(clip(id).text_transition, test.accepted ? test.parameters : before)
            << test.parameters.blur_radius << " " << test.parameters.motion_scale << " " << test.parameters.delay << " "
            << test.parameters.settle_start;
    }
}

TEST_F(TextInterpolation, SliderMovesMergeIntoOneStep) {
    const std::size_t steps = undo_steps();
    tune({20, 1, 0, 0.5f});
    tune({30, 1, 0, 0.5f});
    frame({intent::CommitEdit{}});
    EXPECT_EQ(undo_steps(), steps + 1);
}

TEST_F(TextInterpolation, AChainStartsWhereTheClipEndsFromItsFinalText) {
    displace(TextDisplacementSide::Right);
    tune({20, 2, 0.1f, 0.4f});
    frame({intent::ChainTextInterpolation{board_reference(), intent::reference_string(id)}});
    ASSERT_THAT(clips(), SizeIs(2));
    const AnimationClip& chained = last_clip();
    EXPECT_EQ(chained.name, "Interpolate Text");
    EXPECT_EQ(chained.target, HierarchyNode(text));
    EXPECT_EQ(chained.start_seconds, 3);
    EXPECT_EQ(chained.duration_seconds, 2);
    EXPECT_EQ(timeline_seconds(), 5);
    EXPECT_EQ(chained.text_transition, (TextTransitionParameters{20, 2, 0.1f, 0.4f}));
    const PropertyTrack* content = chained.find_track(PropertyKind::TextContent);
    ASSERT_THAT(content->keyframes, SizeIs(2));
    EXPECT_EQ(content->keyframes[0].value, KeyframeValue{std::string("B")});
    EXPECT_EQ(content->keyframes[1].value, KeyframeValue{std::string("B")});
    EXPECT_EQ(chained.find_track(PropertyKind::TextTransition)->keyframes[0].value,
              KeyframeValue{TextTransitionKind::BlurSlide});
    EXPECT_EQ(chained.find_track(PropertyKind::TextTransitionDisplacement)->keyframes[0].value,
              KeyframeValue{TextDisplacementSide::Right});
    EXPECT_NE(chained.tracks[0].id, clip(id).tracks[0].id);
}

TEST_F(TextInterpolation, OnlyAClipWithAFinalTextChains) {
    rework_clip([](AnimationClip& clip) { clip.tracks.pop_back(); });
    frame({intent::ChainTextInterpolation{board_reference(), intent::reference_string(id)}});
    EXPECT_EQ(last_clip().find_track(PropertyKind::TextTransitionDisplacement)->keyframes[0].value,
              KeyframeValue{TextDisplacementSide::Natural})
        << "without a displacement the chain makes no room";

    const ClipID opacity = add_clip({{0, 0.0f}, {1, 1.0f}});
    const Scene before = app.scene();
    frame({intent::ChainTextInterpolation{board_reference(), intent::reference_string(opacity)}});
    EXPECT_EQ(app.scene(), before);
}

TEST_F(TextInterpolation, AChainEndsWithinTheHour) {
    rework_clip([](AnimationClip& clip) {
        clip.start_seconds = 1000;
        clip.duration_seconds = 1400;
    });
    const Scene before = app.scene();
    frame({intent::ChainTextInterpolation{board_reference(), intent::reference_string(id)}});
    EXPECT_EQ(app.scene(), before);
}

} // namespace
} // namespace corvane::editor::test
