#include "animation_fixture.hpp"

namespace corvane::editor::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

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
    void save_from(ClipID id, std::string name) {
        frame({intent::SaveAnimationEasing{board_reference(), intent::reference_string(id), std::move(name)}});
    }
    void apply_saved(ClipID id, std::string name) {
        frame({intent::ApplySavedAnimationEasing{board_reference(), {intent::reference_string(id)}, std::move(name)}});
    }
    std::size_t queued_library_saves() {
        return static_cast<std::size_t>(std::ranges::count_if(app.platform_effects, [](const PlatformEffect& effect) {
            return std::holds_alternative<effect::SaveMotionPresetLibrary>(effect);
        }));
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

TEST_F(EasingPatterns, ASavedPatternIsKeptUnderItsTrimmedNameAndAppliedByItsExactName) {
    const ClipID source = clip_with_easings({e0, e1, linear});
    save_from(source, "  Bounce  ");
    ASSERT_THAT(app.saved_easings, ElementsAre(motion_presets::NamedEasingPattern{"Bounce", {e0, e1}}));
    ASSERT_EQ(queued_library_saves(), 1u);
    const auto& saved = std::get<effect::SaveMotionPresetLibrary>(app.platform_effects.back());
    EXPECT_EQ(saved.library.easings, app.saved_easings);

    const ClipID other = clip_with_easings({e1, linear});
    save_from(other, "Bounce");
    EXPECT_THAT(app.saved_easings, ElementsAre(motion_presets::NamedEasingPattern{"Bounce", {e1}}))
        << "saving a name again replaces its pattern";
    EXPECT_EQ(queued_library_saves(), 1u) << "the newest save replaces the one still queued";

    const ClipID target = clip_with_easings({linear, linear, linear});
    const Scene before = app.scene();
    apply_saved(target, "  Bounce  ");
    EXPECT_EQ(app.scene(), before) << "the name is matched as sent";
    apply_saved(target, "Bounce");
    EXPECT_THAT(easings(target), ElementsAre(e1, e1, linear));
    frame({intent::Undo{}});
    EXPECT_EQ(app.scene(), before);
}

TEST_F(EasingPatterns, SavingRefusesBadNamesAndPatterns) {
    const ClipID source = clip_with_easings({e0, linear});
    const ClipID single = clip_with_easings({e0});
    std::vector<std::pair<float, KeyframeValue>> keys;
    for (int index = 0; index <= 257; ++index) keys.emplace_back(static_cast<float>(index) / 257, 0.5f);
    const ClipID long_pattern = add_clip(keys);
    const ClipID wild = clip_with_easings({CubicBezierEasing{0.2f, 9, 0.4f, -7}, linear});
    save_from(source, std::string(65, 'a'));
    save_from(source, "   ");
    save_from(single, "Single");
    save_from(long_pattern, "Long");
    save_from(source, "Elsewhere");
    EXPECT_THAT(app.saved_easings, SizeIs(1));
    EXPECT_THAT(app.saved_easings[0].name, "Elsewhere");
    save_from(wild, "Wild");
    EXPECT_THAT(app.saved_easings, SizeIs(2)) << "the library does not bound a curve's height";

    app.saved_easings.clear();
    for (int index = 0; index < 2048; ++index) app.saved_easings.push_back({std::to_string(index), {linear}});
    app.platform_effects.clear();
    save_from(source, "One more");
    EXPECT_THAT(app.saved_easings, SizeIs(2048));
    EXPECT_EQ(queued_library_saves(), 0u);
    save_from(source, "7");
    EXPECT_EQ(app.saved_easings[7].segments, std::vector<Easing>{e0}) << "a full list still takes a known name";
}

TEST_F(EasingPatterns, SavingNeedsAClipOfThePrimarySelectionsProject) {
    const ClipID source = clip_with_easings({e0, linear});
    app.selection = {add_project()};
    save_from(source, "Elsewhere");
    EXPECT_THAT(app.saved_easings, IsEmpty());
    EXPECT_EQ(queued_library_saves(), 0u);
}

} // namespace
} // namespace corvane::editor::test
