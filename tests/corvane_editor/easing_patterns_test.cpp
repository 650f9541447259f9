#include "animation_fixture.hpp"

namespace corvane::editor::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

const Easing e0 = CubicBezierEasing{0.1f, 0, 0.2f, 1};
const Easing e1 = StepsEasing{3, StepPosition::Start};
const Easing linear = LinearEasing{};

class EasingPatterns : public AnimationTest {
protected:
    void SetUp() override {
        board_in_animate_mode(1);
        select_layers({0});
    }

    ClipID clip_with_easings(std::vector<Easing> easings) {
        std::vector<std::pair<float, KeyframeValue>> keys;
        for (std::size_t index = 0; index < easings.size(); ++index)
            keys.emplace_back(static_cast<float>(index) / std::max<float>(easings.size() - 1, 1), 0.5f);
        const ClipID id = add_clip(keys);
        AnimationClip eased = clip(id);
        for (std::size_t index = 0; index < easings.size(); ++index)
            eased.tracks[0].keyframes[index].easing = easings[index];
        apply(EditProject{board, UpdateClip{id, eased}});
        return id;
    }

    std::vector<Easing> easings(ClipID id) {
        std::vector<Easing> result;
        for (const Keyframe& keyframe : first_track(id).keyframes) result.push_back(keyframe.easing);
        return result;
    }

    void copy_from(ClipID id) { frame({intent::CopyAnimationEasing{board_reference(), intent::reference_string(id)}}); }
    void paste_onto(std::vector<intent::Reference> clips) {
        frame({intent::PasteAnimationEasing{board_reference(), std::move(clips)}});
    }
};

TEST_F(EasingPatterns, APatternRepeatsItsLastEasingOverLongerTracks) {
    const ClipID source = clip_with_easings({e0, e1, e0});
    const ClipID target = clip_with_easings({linear, linear, linear, linear, e0});
    copy_from(source);
    EXPECT_THAT(app.easing_clipboard, ElementsAre(e0, e1)) << "the last key's easing is not part of it";
    paste_onto({intent::reference_string(target)});
    EXPECT_THAT(easings(target), ElementsAre(e0, e1, e1, e1, e0));
    const ClipID shorter = clip_with_easings({linear, linear});
    paste_onto({intent::reference_string(shorter)});
    EXPECT_THAT(easings(shorter), ElementsAre(e0, linear));
}

TEST_F(EasingPatterns, OneUnknownClipStopsThePaste) {
    const ClipID source = clip_with_easings({e0, linear});
    const ClipID target = clip_with_easings({linear, linear});
    copy_from(source);
    const Scene before = app.scene();
    paste_onto({intent::reference_string(target), intent::reference_string(ClipID{{3, 3}})});
    EXPECT_EQ(app.scene(), before);
}

TEST_F(EasingPatterns, ACopyOfSingleKeysEmptiesTheClipboard) {
    const ClipID source = clip_with_easings({e0, linear});
    copy_from(source);
    const ClipID single = clip_with_easings({e1});
    copy_from(single);
    EXPECT_THAT(app.easing_clipboard, IsEmpty());
    const Scene before = app.scene();
    paste_onto({intent::reference_string(source)});
    EXPECT_EQ(app.scene(), before);
}

} // namespace
} // namespace corvane::editor::test
