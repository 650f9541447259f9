#include "editor_fixture.hpp"

namespace corvane::editor::test {
namespace {

using intent::EntityEffectKind;
using testing::SizeIs;

class Effects : public EditorTest {
protected:
    Effects() : project_id(add_project()), shape_id(add_rectangle(project_id)) {
        app.selection = {editor_core::LayerItem{project_id, shape_id}};
    }

    const std::vector<WireEffectInstance>& effects() { return project(project_id).entities.at(shape_id).effects; }
    std::string p() const { return intent::reference_string(project_id); }
    std::string e() const { return intent::reference_string(shape_id); }
    std::string effect_ref(std::size_t index) { return intent::reference_string(effects().at(index).id); }

    ProjectID project_id;
    EntityID shape_id;
};

TEST_F(Effects, EffectsAreAddedWithDefaultsAndOwnIds) {
    frame({intent::AddEntityEffect{p(), e(), EntityEffectKind::Glow}});
    EXPECT_TRUE(effects().empty()) << "only texts glow";
    frame({intent::AddEntityEffect{p(), e(), EntityEffectKind::LayerBlur},
           intent::AddEntityEffect{p(), e(), EntityEffectKind::LayerBlur},
           intent::AddEntityEffect{p(), e(), EntityEffectKind::DropShadow}});
    ASSERT_THAT(effects(), SizeIs(3));
    EXPECT_NE(effects()[0].id, effects()[1].id);
    EXPECT_EQ(effects()[0].effect, Effect(LayerBlurEffect{8}));
    EXPECT_EQ(effects()[2].effect, Effect(DropShadowEffect{{8, 8}, 12, 0, {0, 0, 0, 0.35f}}));
    EXPECT_THAT(app.document.history.undo, SizeIs(3));
}

TEST_F(Effects, SettersAskForTheirOwnKind) {
    frame({intent::AddEntityEffect{p(), e(), EntityEffectKind::LayerBlur},
           intent::AddEntityEffect{p(), e(), EntityEffectKind::DropShadow}});
    const std::string blur = effect_ref(0), shadow = effect_ref(1);
    EXPECT_THAT(commands_of({intent::SetLayerBlurEffect{p(), e(), blur, 512}}), SizeIs(1));
    EXPECT_THAT(commands_of({intent::SetLayerBlurEffect{p(), e(), blur, 8}}), SizeIs(1)) << "appended unchanged too";
    EXPECT_TRUE(commands_of({intent::SetLayerBlurEffect{p(), e(), blur, 512.5f}}).empty());
    EXPECT_TRUE(commands_of({intent::SetLayerBlurEffect{p(), e(), shadow, 4}}).empty());
    EXPECT_TRUE(commands_of({intent::SetDropShadowEffect{p(), e(), shadow, 0, 0, 0, 4097, {0, 0, 0, 1}}}).empty());
    frame({intent::SetDropShadowEffect{p(), e(), shadow, 3, 4, 5, 6, {1, 0, 0, 1}}});
    EXPECT_EQ(effects()[1].effect, Effect(DropShadowEffect{{3, 4}, 5, 6, {1, 0, 0, 1}}));
}

TEST_F(Effects, AnAnimatedEffectStaysUntilItsClipGoes) {
    frame({intent::AddEntityEffect{p(), e(), EntityEffectKind::LayerBlur}});
    const std::string blur = effect_ref(0);
    enter_animate_mode();
    frame({intent::AnimateEffectParameter{p(), e(), blur, EffectParameter::LayerBlurRadius},
           intent::AnimateEffectParameter{p(), e(), blur, EffectParameter::DropShadowSpread}});
    const ClipMap& clips = project(project_id).timeline->clips;
    ASSERT_THAT(clips, SizeIs(1));
    const AnimationClip& clip = clips.values().front();
    EXPECT_EQ(clip.name, "Animate Layer Blur");
    ASSERT_THAT(clip.tracks, SizeIs(1));
    EXPECT_EQ(clip.tracks[0].keyframes[0].value, KeyframeValue(8.0f));
    EXPECT_EQ(clip.tracks[0].keyframes[1].value, KeyframeValue(0.0f));
    frame({intent::SetEditorMode{.mode = editor_core::EditorMode::Edit}, intent::RemoveEntityEffect{p(), e(), blur}});
    EXPECT_THAT(effects(), SizeIs(1));
    apply_history_command(app, history::Apply{EditProject{project_id, RemoveClip{clips.keys().front()}}});
    frame({intent::RemoveEntityEffect{p(), e(), blur}});
    EXPECT_TRUE(effects().empty());
}

TEST_F(Effects, EffectClipsFitTheTimelineFromThePlayhead) {
    frame({intent::AddEntityEffect{p(), e(), EntityEffectKind::DropShadow}});
    Project shadowed = project(project_id);
    std::get<DropShadowEffect>(shadowed.entities.at(shape_id).effects[0].effect).blur_radius = 500;
    apply_history_command(app, history::Apply{ReplaceProject{project_id, shadowed}});
    const std::string shadow = effect_ref(0);
    enter_animate_mode();
    struct Case {
        double duration, playhead, start, length;
    };
    for (const Case& c : {Case{0.5, 0.3, 0, 0.5}, Case{10, 9.5, 9, 1}, Case{10, 2, 2, 1}}) {
        apply_history_command(
            app, history::Apply{EditProject{project_id, SetTimelineSettings{{.duration_seconds = c.duration}}}});
        app.playback.clocks[project_id].time = c.playhead;
        const FrameCommands commands =
            commands_of({intent::AnimateEffectParameter{p(), e(), shadow, EffectParameter::DropShadowBlurRadius}});
        ASSERT_THAT(commands, SizeIs(1));
        const auto& add = std::get<AddClip>(
            std::get<ClipEdit>(std::get<EditProject>(std::get<history::RecordSeparate>(commands[0]).operation).edit));
        EXPECT_EQ(add.clip.start_seconds, c.start);
        EXPECT_EQ(add.clip.duration_seconds, c.length);
        EXPECT_EQ(add.clip.tracks[0].keyframes[1].value, KeyframeValue(512.0f));
    }
}

} // namespace
} // namespace corvane::editor::test
