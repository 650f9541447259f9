#include "animation_fixture.hpp"
#include "corvane_editor/operations/document_lifecycle.hpp"
#include "corvane_editor/script_ui/snapshot/user_library_snapshot.hpp"
#include "corvane_motion_presets/library_file.hpp"
#include "support/scratch_folder.hpp"

namespace corvane::editor::test {
namespace {

using motion_presets::MotionPreset;
using motion_presets::PresetCompatibility;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

class MotionPresets : public AnimationTest {
protected:
    void SetUp() override {
        board_in_animate_mode(2);
        text = add_text_layer("Title");
    }

    ClipID clip_on(HierarchyNode target, double start, std::string name = "Clip") {
        AnimationClip clip{.name = std::move(name), .target = target, .start_seconds = start, .duration_seconds = 1};
        PropertyTrack track{app.environment.ids.next<TrackID>(), PropertyKind::Opacity};
        track.keyframes = {{app.environment.ids.next<KeyframeID>(), 1, 1.0f},
                           {app.environment.ids.next<KeyframeID>(), 0, 0.0f}};
        clip.tracks.push_back(std::move(track));
        return insert_clip(std::move(clip));
    }

    void save(std::vector<ClipID> ids, std::string name = "Rise") {
        std::vector<intent::Reference> references;
        for (const ClipID id : ids) references.push_back(intent::reference_string(id));
        frame({intent::SaveMotionPreset{board_reference(), std::move(references), std::move(name), "Lifts it"}});
    }
    void apply_preset(const MotionPreset& preset) { frame({intent::ApplyMotionPreset{preset.id.to_string()}}); }

    std::size_t queued_saves() {
        return static_cast<std::size_t>(std::ranges::count_if(app.platform_effects, [](const PlatformEffect& effect) {
            return std::holds_alternative<effect::SaveMotionPresetLibrary>(effect);
        }));
    }
    std::vector<AnimationClip> clips_on(HierarchyNode target) {
        std::vector<AnimationClip> found;
        for (const AnimationClip& clip : clips().values())
            if (clip.target == target) found.push_back(clip);
        return found;
    }

    EntityID text;
};

TEST_F(MotionPresets, ASavedPresetKeepsItsClipsInTimelineOrderFromTheEarliestStart) {
    const ClipID late = clip_on(text, 2.25, "Late");
    const ClipID early = clip_on(text, 1.0, "Early");
    const ClipID middle = clip_on(text, 1.5, "Middle");
    save({late, middle, early, late});
    ASSERT_THAT(app.motion_presets, SizeIs(1));
    const MotionPreset& preset = app.motion_presets[0];
    EXPECT_EQ(preset.name, "Rise");
    EXPECT_EQ(preset.description, "Lifts it");
    EXPECT_EQ(preset.compatibility, PresetCompatibility::Text);
    EXPECT_FALSE(preset.favorite);
    std::vector<std::pair<std::string, double>> offsets;
    for (const auto& clip : preset.clips) offsets.emplace_back(clip.name, clip.start_offset_seconds);
    EXPECT_THAT(offsets,
                ElementsAre(std::pair<std::string, double>{"Late", 1.25}, std::pair<std::string, double>{"Early", 0},
                            std::pair<std::string, double>{"Middle", 0.5}));
    EXPECT_EQ(preset.clips[0].tracks, clip(late).tracks) << "tracks are captured as they are";
    ASSERT_EQ(queued_saves(), 1u);
    EXPECT_EQ(std::get<effect::SaveMotionPresetLibrary>(app.platform_effects.back()).library.presets,
              app.motion_presets);
    EXPECT_THAT(app.document.history.undo, IsEmpty()) << "saving a preset is no edit of the document";
}

TEST_F(MotionPresets, SavingRefusesMixedMissingAndNamelessClips) {
    const ClipID on_text = clip_on(text, 0);
    const ClipID on_layer = clip_on(layers[0], 0);
    save({on_text, on_layer});
    save({on_text, ClipID{{5, 5}}});
    save({on_text}, "   ");
    save({});
    std::vector<ClipID> too_many(257, on_text);
    save(too_many);
    EXPECT_THAT(app.motion_presets, IsEmpty());
    EXPECT_EQ(queued_saves(), 0u);
}

TEST_F(MotionPresets, TwoSavesInAFrameLeaveOneSaveBehindTheOtherEffects) {
    const ClipID id = clip_on(text, 0);
    app.platform_effects.push_back(effect::SaveMotionPresetLibrary{});
    const std::vector<intent::Reference> clip_list{intent::reference_string(id)};
    frame({intent::SaveMotionPreset{board_reference(), clip_list, "One", ""},
           intent::CopyAnimationClips{board_reference(), clip_list},
           intent::SaveMotionPreset{board_reference(), clip_list, "Two", ""}});
    ASSERT_EQ(queued_saves(), 1u);
    const auto* save = std::get_if<effect::SaveMotionPresetLibrary>(&app.platform_effects.back());
    ASSERT_NE(save, nullptr) << "the save stays behind the effects queued before it";
    ASSERT_THAT(save->library.presets, SizeIs(2));
    EXPECT_EQ(save->library.presets[1].name, "Two");
}

TEST_F(MotionPresets, ApplyingPutsTheClipsOnCompatibleLayersOnly) {
    const ClipID first = clip_on(layers[0], 1);
    const ClipID second = clip_on(layers[0], 1.5);
    save({first, second}, "Shape rise");
    const MotionPreset preset = app.motion_presets[0];
    ASSERT_EQ(preset.compatibility, PresetCompatibility::Shape);
    select(board, {text, layers[1]});
    set_playhead(4);
    const std::size_t steps = undo_steps();
    apply_preset(preset);
    EXPECT_THAT(clips_on(text), IsEmpty());
    const auto added = clips_on(layers[1]);
    ASSERT_THAT(added, SizeIs(2));
    EXPECT_EQ(added[0].start_seconds, 4);
    EXPECT_EQ(added[1].start_seconds, 4.5);
    EXPECT_EQ(timeline_seconds(), 5.5) << "the timeline reaches the end of the latest new clip";
    EXPECT_EQ(undo_steps(), steps + 1);
    EXPECT_NE(added[0].tracks[0].id, clip(first).tracks[0].id) << "applied tracks get ids of their own";
    EXPECT_EQ(added[0].tracks[0].keyframes[0].position, 0) << "keyframes are sorted by position";
    EXPECT_FALSE(added[0].cohort);
    frame({intent::Undo{}});
    EXPECT_THAT(clips_on(layers[1]), IsEmpty());
    EXPECT_EQ(timeline_seconds(), 5);
}

TEST_F(MotionPresets, EachGroupGetsACohortOfItsOwn) {
    const GroupID one = add_group(board, {layers[0]});
    const GroupID two = add_group(board, {layers[1]});
    const ClipID source = clip_on(one, 0);
    AnimationClip grouped = clip(source);
    grouped.cohort = AnimationCohort{app.environment.ids.next<CohortID>(), "Pop"};
    apply(EditProject{board, UpdateClip{source, grouped}});
    save({source});
    ASSERT_EQ(app.motion_presets[0].compatibility, PresetCompatibility::Any);
    ASSERT_EQ(app.motion_presets[0].clips[0].cohort_name, "Pop");
    select(board, {one, two});
    apply_preset(app.motion_presets[0]);
    const auto on_one = clips_on(one), on_two = clips_on(two);
    ASSERT_THAT(on_one, SizeIs(2));
    ASSERT_THAT(on_two, SizeIs(1));
    ASSERT_TRUE(on_one[1].cohort && on_two[0].cohort);
    EXPECT_EQ(on_one[1].cohort->name, "Pop");
    EXPECT_NE(on_one[1].cohort->id, on_two[0].cohort->id);
    EXPECT_NE(on_one[1].cohort->id, grouped.cohort->id);
}

TEST_F(MotionPresets, AClipPastTheHourStopsTheWholeApplication) {
    save({clip_on(layers[0], 0)});
    select(board, {layers[0], layers[1]});
    set_playhead(3599.5);
    const Scene before = app.scene();
    apply_preset(app.motion_presets[0]);
    frame({intent::ApplyMotionPreset{"no-such-preset"}});
    frame({intent::ApplyMotionPreset{app.motion_presets[0].id.to_string().substr(1)}});
    EXPECT_EQ(app.scene(), before);
}

TEST_F(MotionPresets, PresetsAreFoundOnlyByTheirLowerCaseId) {
    save({clip_on(text, 0)});
    std::string upper = app.motion_presets[0].id.to_string();
    std::ranges::transform(upper, upper.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    app.platform_effects.clear();
    frame({intent::SetMotionPresetFavorite{upper, true}, intent::DeleteMotionPreset{upper}});
    EXPECT_FALSE(app.motion_presets[0].favorite);
    EXPECT_EQ(queued_saves(), 0u);

    const std::string id = app.motion_presets[0].id.to_string();
    frame({intent::SetMotionPresetFavorite{id, false}});
    EXPECT_EQ(queued_saves(), 0u) << "an unchanged flag is not saved";
    frame({intent::SetMotionPresetFavorite{id, true}});
    EXPECT_TRUE(app.motion_presets[0].favorite);
    EXPECT_EQ(queued_saves(), 1u);
    frame({intent::DeleteMotionPreset{id}});
    EXPECT_THAT(app.motion_presets, IsEmpty());
    EXPECT_THAT(std::get<effect::SaveMotionPresetLibrary>(app.platform_effects.back()).library.presets, IsEmpty());
}

TEST_F(MotionPresets, ThePanelsAreShownFavouritesFirstThenByName) {
    save({clip_on(text, 0.5), clip_on(text, 1)}, "Text rise");
    save({clip_on(layers[0], 0)}, "Shape rise");
    save({clip_on(layers[0], 0)}, "Zoom");
    app.motion_presets[2].favorite = true;
    app.saved_easings = {{"Soft", {LinearEasing{}}}, {"Snappy", {LinearEasing{}}}};
    const auto summaries = snapshot::summarize_motion_presets(app.motion_presets);
    ASSERT_THAT(summaries, SizeIs(3));
    EXPECT_EQ(summaries[0].name, "Zoom");
    EXPECT_TRUE(summaries[0].favorite);
    EXPECT_EQ(summaries[1].name, "Shape rise");
    EXPECT_EQ(summaries[1].compatibility, snapshot::PresetCompatibility::Shape);
    EXPECT_EQ(summaries[2].id, app.motion_presets[0].id);
    EXPECT_EQ(summaries[2].name, "Text rise");
    EXPECT_EQ(summaries[2].compatibility, snapshot::PresetCompatibility::Text);
    EXPECT_EQ(summaries[2].clip_count, 2u);
    EXPECT_EQ(summaries[2].duration_seconds, 1.5);
    EXPECT_THAT(snapshot::saved_easing_names(app.saved_easings), ElementsAre("Soft", "Snappy"));
}

TEST_F(MotionPresets, ACapturedPresetSurvivesARestart) {
    save({clip_on(text, 0.5), clip_on(text, 1)}, "Keeps");
    const auto& queued = std::get<effect::SaveMotionPresetLibrary>(app.platform_effects.back());
    const corvane::test::ScratchFolder folder;
    const auto file = folder / "motion-presets.json";
    ASSERT_TRUE(motion_presets::save_preset_library_file(file, queued.library));

    EditorApplication restarted;
    auto loaded = motion_presets::load_preset_library_file(file);
    ASSERT_FALSE(loaded.error);
    install_motion_preset_library(restarted, std::move(loaded.library));
    EXPECT_EQ(restarted.motion_presets, app.motion_presets);
}

} // namespace
} // namespace corvane::editor::test
