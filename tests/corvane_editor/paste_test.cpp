#include "corvane_base/fnv.hpp"
#include "corvane_document/format/clipboard_text.hpp"
#include "corvane_document/fragment/fragment_selection.hpp"
#include "corvane_editor/operations/paste.hpp"
#include "editor_fixture.hpp"

namespace corvane::editor::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

class Paste : public EditorTest {
protected:
    Paste() : project_id(add_project()) {}

    std::string copy_of(std::vector<HierarchyNode> roots) {
        const auto fragment = fragment_from_roots(project(project_id), roots);
        EXPECT_TRUE(fragment) << (fragment ? "" : describe(fragment.error()));
        const auto text = export_fragment_json(*fragment);
        EXPECT_TRUE(text);
        return *text;
    }

    EntityID add_text(std::string content) {
        const EntityID id = app.environment.ids.next<EntityID>();
        apply_history_command(app, history::Apply{EditProject{
                                       project_id, AddEntity{id, new_text_entity({.content = std::move(content)})}}});
        return id;
    }

    AnimationClip fade(HierarchyNode target, double start, double duration) {
        AnimationClip clip{.name = "Fade", .target = target, .start_seconds = start, .duration_seconds = duration};
        clip.tracks.push_back(
            {app.environment.ids.next<TrackID>(),
             PropertyKind::Opacity,
             TrackBlend::Replace,
             {{app.environment.ids.next<KeyframeID>(), 0, 0.0f}, {app.environment.ids.next<KeyframeID>(), 1, 1.0f}}});
        return clip;
    }

    static std::string clips_text(std::vector<AnimationClip> clips) {
        const auto text = export_animation_fragment_json({.clips = std::move(clips)});
        EXPECT_TRUE(text);
        return text ? *text : "";
    }

    std::vector<const AnimationClip*> clips_on(EntityID entity) {
        std::vector<const AnimationClip*> found;
        for (const AnimationClip& clip : project(project_id).timeline->clips.values())
            if (clip.target == HierarchyNode(entity)) found.push_back(&clip);
        return found;
    }

    ProjectID project_id;
};

TEST_F(Paste, AFragmentLandsAfterThePrimaryLayerAndIsSelected) {
    const EntityID first = add_rectangle(project_id);
    const EntityID second = add_rectangle(project_id);
    const std::string text = copy_of({second});
    app.selection = {editor_core::LayerItem{project_id, first}};
    FrameCommands commands;
    paste_document_fragment(app, text, commands);
    ASSERT_THAT(commands, SizeIs(1));
    apply_frame_commands(app, std::move(commands));
    const auto& roots = project(project_id).hierarchy;
    ASSERT_THAT(roots, SizeIs(3));
    EXPECT_EQ(roots[0], HierarchyNode(first));
    EXPECT_EQ(roots[2], HierarchyNode(second));
    EXPECT_THAT(app.selection, ElementsAre(editor_core::SelectionItem(editor_core::LayerItem{project_id, roots[1]})));
    frame({intent::Undo{}});
    EXPECT_THAT(project(project_id).hierarchy, SizeIs(2));
}

TEST_F(Paste, TheShellsTextGoesByTheMode) {
    const EntityID shape = add_rectangle(project_id);
    frame({intent::PasteSelection{}});
    EXPECT_THAT(app.platform_effects, ElementsAre(PlatformEffect(effect::PasteFromPasteboard{})));
    paste_animation_clips(app, copy_of({shape}));
    EXPECT_THAT(project(project_id).hierarchy, SizeIs(2));
    app.canvas.gesture = editor_canvas::ViewPan{};
    paste_animation_clips(app, copy_of({shape}));
    EXPECT_THAT(project(project_id).hierarchy, SizeIs(2)) << "nothing while the canvas is busy";
    app.canvas.gesture.reset();
    enter_animate_mode();
    paste_animation_clips(app, copy_of({shape}));
    EXPECT_THAT(project(project_id).hierarchy, SizeIs(2)) << "animate mode reads clips";
}

TEST_F(Paste, BadFragmentsAndLockedGroupsPasteNothing) {
    const EntityID shape = add_rectangle(project_id);
    const std::string good = copy_of({shape});
    std::string float_version = good;
    const auto version = float_version.find("\"version\":1");
    ASSERT_NE(version, std::string::npos);
    float_version.replace(version, 11, "\"version\":1.0");
    FrameCommands commands;
    for (const std::string& text : {float_version, std::string("{\"version\":\"1\"}"), std::string("[")})
        paste_document_fragment(app, text, commands);
    EXPECT_THAT(commands, IsEmpty());

    const GroupID group = app.environment.ids.next<GroupID>();
    apply_history_command(app, history::Apply{EditProject{project_id, AddGroup{group, "Locked", std::nullopt, 9}}});
    apply_history_command(app, history::Apply{EditProject{project_id, MoveNode{shape, group, 0}}});
    apply_history_command(app, history::Apply{EditProject{project_id, SetGroupLocked{group, true}}});
    app.selection = {editor_core::LayerItem{project_id, shape}};
    paste_document_fragment(app, good, commands);
    EXPECT_THAT(commands, IsEmpty());
}

TEST_F(Paste, AFragmentWhoseTextureTheProjectLacksIsRefused) {
    const EntityID solid = add_rectangle(project_id);
    Project meshed = project(project_id);
    const SharedBytes bytes(Bytes{9, 8, 7});
    meshed.textures_3d.push_back({fnv1a(bytes.span()), TextureImageFormat::Png, bytes});
    Entity3d state{.extrusion_depth = 10};
    state.material.normal_texture = meshed.textures_3d[0].id;
    meshed.entities_3d.insert(solid, state);
    apply_history_command(app, history::Apply{ReplaceProject{project_id, meshed}});
    ASSERT_TRUE(project(project_id).entities_3d.contains(solid));
    const std::string text = copy_of({solid});
    const ProjectID other = add_project({{500, 0}, {900, 200}});
    FrameCommands commands;
    paste_document_fragment(app, text, commands);
    EXPECT_THAT(commands, IsEmpty());
    EXPECT_TRUE(project(other).entities.empty());
    app.selection = {project_id};
    paste_document_fragment(app, text, commands);
    EXPECT_THAT(commands, SizeIs(1)) << "the project that holds the texture takes it";
}

TEST_F(Paste, ClipsGoOntoEverySelectedTargetAtThePlayhead) {
    const EntityID a = add_text("A"), b = add_text("B");
    enter_animate_mode();
    app.selection = {editor_core::LayerItem{project_id, a}, editor_core::LayerItem{project_id, b}};
    app.playback.clocks[project_id].time = 2;
    apply_history_command(app, history::Apply{EditProject{project_id, SetTimelineSettings{{.duration_seconds = 3}}}});
    frame({intent::PasteAnimationClips{intent::reference_string(project_id), {.seconds = 0.5}}});
    EXPECT_THAT(app.platform_effects, ElementsAre(PlatformEffect(effect::PasteFromPasteboard{})));
    paste_animation_clips(app, clips_text({fade(a, 1, 2)}));
    EXPECT_FALSE(app.pending_clip_paste);
    EXPECT_THAT(app.clip_clipboard, SizeIs(1));
    ASSERT_THAT(clips_on(a), SizeIs(1));
    ASSERT_THAT(clips_on(b), SizeIs(1));
    EXPECT_EQ(clips_on(a)[0]->start_seconds, 2);
    EXPECT_EQ(clips_on(b)[0]->start_seconds, 2.5);
    EXPECT_EQ(project(project_id).timeline->settings.duration_seconds, 4.5) << "the timeline grows to the last end";
    EXPECT_NE(clips_on(a)[0]->tracks[0].id, clips_on(b)[0]->tracks[0].id);
    EXPECT_THAT(app.document.history.undo, SizeIs(1));
}

TEST_F(Paste, ClipTextMustNameItsKindAndVersion) {
    const EntityID a = add_text("A");
    enter_animate_mode();
    app.selection = {editor_core::LayerItem{project_id, a}};
    const std::string good = clips_text({fade(a, 0, 1)});
    std::string float_version = good, no_kind = good;
    float_version.replace(float_version.find("\"version\":1"), 11, "\"version\":1.0");
    no_kind.replace(no_kind.find("\"kind\""), 6, "\"sort\"");
    for (const std::string& text : {float_version, no_kind}) paste_animation_clips(app, text);
    EXPECT_TRUE(project(project_id).timeline->clips.empty());
    EXPECT_TRUE(app.clip_clipboard.empty());
    paste_animation_clips(app, good);
    EXPECT_THAT(clips_on(a), SizeIs(1));
}

TEST_F(Paste, MatchingPairsTargetsWithSourceGroups) {
    const EntityID a = add_text("A"), b = add_text("B"), c = add_text("C");
    enter_animate_mode();
    app.selection = {editor_core::LayerItem{project_id, a}, editor_core::LayerItem{project_id, b},
                     editor_core::LayerItem{project_id, c}};
    frame({intent::PasteAnimationClips{intent::reference_string(project_id), {}, intent::ClipPasteMapping::Match}});
    paste_animation_clips(app, clips_text({fade(a, 0, 1), fade(b, 0, 1), fade(a, 1, 1)}));
    EXPECT_THAT(clips_on(a), SizeIs(2));
    EXPECT_THAT(clips_on(b), SizeIs(1));
    EXPECT_THAT(clips_on(c), IsEmpty()) << "a third target has no third source";
}

TEST_F(Paste, WithoutTargetsClipsReturnToTheirNodes) {
    const EntityID a = add_text("A");
    enter_animate_mode();
    app.selection = {project_id};
    paste_animation_clips(app, clips_text({fade(a, 0, 1), fade(EntityID{{8, 8}}, 0, 1)}));
    EXPECT_THAT(clips_on(a), SizeIs(1));
    EXPECT_THAT(project(project_id).timeline->clips, SizeIs(1)) << "a node the project lacks takes nothing";
}

TEST_F(Paste, APasteThatWouldEndAfterAnHourIsAbandoned) {
    const EntityID a = add_text("A"), b = add_text("B");
    enter_animate_mode();
    app.selection = {editor_core::LayerItem{project_id, a}, editor_core::LayerItem{project_id, b}};
    app.playback.clocks[project_id].time = 3598.5;
    frame({intent::PasteAnimationClips{intent::reference_string(project_id), {.seconds = 1}}});
    paste_animation_clips(app, clips_text({fade(a, 0, 1)}));
    EXPECT_TRUE(project(project_id).timeline->clips.empty()) << "the first target fitted, the second did not";
    EXPECT_THAT(app.clip_clipboard, SizeIs(1)) << "the clipboard is taken all the same";
    paste_animation_clips(app, std::string(max_animation_fragment_bytes + 1, ' '));
    EXPECT_THAT(app.clip_clipboard, SizeIs(1));
}

TEST_F(Paste, DistributingSpreadsTheTargetsOverTheRestOfTheTimeline) {
    const EntityID a = add_text("A"), b = add_text("B"), c = add_text("C");
    enter_animate_mode();
    apply_history_command(app, history::Apply{EditProject{project_id, SetTimelineSettings{{.duration_seconds = 10}}}});
    app.selection = {editor_core::LayerItem{project_id, a}, editor_core::LayerItem{project_id, b},
                     editor_core::LayerItem{project_id, c}};
    frame({intent::PasteAnimationClips{intent::reference_string(project_id), {.reverse = true, .distribute = true}}});
    paste_animation_clips(app, clips_text({fade(a, 0, 2)}));
    ASSERT_THAT(clips_on(c), SizeIs(1));
    EXPECT_EQ(clips_on(c)[0]->start_seconds, 0) << "reversed: the last selected goes first";
    EXPECT_EQ(clips_on(b)[0]->start_seconds, 4);
    EXPECT_EQ(clips_on(a)[0]->start_seconds, 8);
}

} // namespace
} // namespace corvane::editor::test
