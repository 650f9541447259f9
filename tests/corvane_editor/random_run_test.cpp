#include "corvane_document/format/clipboard_text.hpp"
#include "corvane_document/format/document_file.hpp"
#include "corvane_document/fragment/fragment_selection.hpp"
#include "corvane_editor/operations/paste.hpp"
#include "corvane_editor/operations/preset_drops.hpp"
#include "editor_fixture.hpp"

#include <random>

namespace corvane::editor::test {
namespace {

/// Draws intents whose references mostly name what the document holds, and sometimes nothing at all.
class IntentDice {
public:
    IntentDice(std::uint32_t seed, const EditorApplication& app) : random_(seed), app_(app) {}

    intent::Intent next() {
        using editor_core::EditorMode;
        switch (pick(78)) {
        case 0: return intent::Undo{};
        case 1: return intent::Redo{};
        case 2: return intent::CommitEdit{};
        case 3: return intent::SetEditorMode{.mode = pick(2) ? EditorMode::Edit : EditorMode::Animate};
        case 4: return pick(3) ? intent::Intent(intent::HideProjectHub{}) : intent::ShowProjectHub{};
        case 5: return intent::CreateProject{};
        case 6: return intent::CreateProjectWithSize{name(), side(), side()};
        case 7: return intent::CreateMark{};
        case 8: return intent::SelectProject{project()};
        case 9: return intent::SelectEntity{project(), entity()};
        case 10:
        case 11: return intent::SetProjectName{project(), name()};
        case 12:
        case 13: return intent::SetProjectSize{project(), side(), side()};
        case 14:
            return intent::SetProjectBackground{
                project(), pick(2) ? intent::BackgroundKind::Solid : intent::BackgroundKind::LinearGradient, color(),
                color(), static_cast<float>(pick(400))};
        case 15: return intent::ClearEnvironment3d{project()};
        case 16: return intent::ClearMaterialTexture3d{project(), entity(), pick(2) ? "normal" : "gloss"};
        case 17:
            return intent::StartExport{
                .width = 64, .height = 64, .fps = 30, .end_seconds = static_cast<double>(pick(8))};
        case 18: return intent::DownloadFont{"inter", "Inter", "latin", 400, FontStyle::Normal};
        case 19: return intent::SelectCamera3d{project()};
        case 20: return intent::SelectLight3d{project(), intent::reference_string(LightID{{1, 1}})};
        case 21: return intent::SetSpatialTransformSpace{pick(2) == 0};
        case 22: return intent::SaveDocument{};
        case 23: return intent::AddPrimitive{static_cast<intent::Primitive>(pick(6))};
        case 24: return intent::Add3dPrimitive{static_cast<intent::Primitive3d>(pick(7))};
        case 25: return intent::AddLight3d{project(), static_cast<LightKind3d>(pick(5))};
        case 26:
            return intent::SetEntity3dProperties{
                project(), selected_entity(), pick(2) == 0, {.extrusion_depth = static_cast<float>(pick(100))}};
        case 27: return intent::SetTextContent{project(), selected_entity(), pick(2) ? "a\nb" : "Title"};
        case 28:
            return intent::SetEntityTransformProperties{
                project(), selected_entity(), static_cast<float>(pick(900)), side(), static_cast<float>(pick(720)), 1};
        case 29:
            return intent::AddEntityEffect{project(), selected_entity(),
                                           static_cast<intent::EntityEffectKind>(pick(3))};
        case 30:
            return intent::AnimateEffectParameter{project(), selected_entity(), effect(),
                                                  static_cast<EffectParameter>(pick(6))};
        case 31: return intent::RemoveEntityEffect{project(), selected_entity(), effect()};
        case 32:
            return intent::SetShapeGeometryProperties{project(), selected_entity(),
                                                      intent::RectangleEdit{side(), side(), 4}};
        case 33: return intent::SetTextSizingMode{project(), selected_entity(), static_cast<TextSizing>(pick(4))};
        case 34:
            return intent::SetShapeAppearanceProperties{
                project(), selected_entity(),          pick(2) == 0, color(), pick(2) == 0,
                color(),   static_cast<float>(pick(8))};
        case 35: return intent::DeleteSelection{};
        case 36: return intent::GroupSelection{};
        case 37: return intent::UngroupSelection{};
        case 38: return pick(2) ? intent::Intent(intent::CopySelection{}) : intent::CutSelection{};
        case 39: return intent::DuplicateSelection{};
        case 40: return intent::MoveSelectionInLayerOrder{static_cast<intent::LayerOrderDirection>(pick(4))};
        case 41:
            return pick(2)
                       ? intent::Intent(intent::AlignSelection{static_cast<editor_core::Alignment>(pick(6)),
                                                               static_cast<editor_core::AlignmentReference>(pick(2))})
                       : intent::DistributeSelection{static_cast<editor_core::DistributionAxis>(pick(2))};
        case 42: return intent::CreateComponentGroup{project(), pick(2) ? std::optional(group()) : std::nullopt};
        case 43:
            return intent::MoveComponentTreeItem{project(), row(), row(), static_cast<intent::DropPlacement>(pick(3))};
        case 44:
            return intent::MoveComponentTreeItems{
                project(), {row(), row(), row()}, row(), static_cast<intent::DropPlacement>(pick(3))};
        case 45:
            return pick(2) ? intent::Intent(intent::SetComponentTreeItemLocked{project(), row(), pick(3) == 0})
                           : intent::SetComponentTreeItemVisibility{project(), row(), pick(2) == 0};
        case 46: return intent::ToggleComponentSelection{project(), row()};
        case 47: return intent::SelectComponentGroup{project(), group()};
        case 48: return intent::CreateComponentFromSelection{pick(4) ? "Card" : name()};
        case 49: return intent::InstantiateComponent{project(), component()};
        case 50:
            return pick(2) ? intent::Intent(intent::DetachComponentInstance{project(), instance()})
                           : intent::ResetComponentStyleOverride{project(), instance(), std::nullopt};
        case 51: return intent::CaptureComponentStyleOverride{project(), instance(), entity()};
        case 52: return intent::AddGroupMask{project(), group(), pick(2) ? MaskMode::Alpha : MaskMode::Vector};
        case 54: return intent::ApplyAnimationPreset{preset()};
        case 55:
            return pick(2) ? intent::Intent(intent::ApplyAnimationPresetToSelection{preset(), stagger()})
                           : intent::ApplyAnimationPresetGrouped{preset(), project(), clip()};
        case 56:
            return pick(2) ? intent::Intent(intent::AddPropertyAnimation{
                                 static_cast<editor_core::PropertyAnimationKind>(pick(25)), stagger()})
                           : intent::AddVisibilityCue{pick(2) == 0, stagger()};
        case 57: return intent::AddKeyframe{project(), clip(), track(), seconds()};
        case 58:
            return pick(2) ? intent::Intent(intent::RemoveKeyframe{project(), keyframe()})
                           : intent::RemoveKeyframes{project(), {keyframe(), keyframe()}};
        case 59:
            return pick(2) ? intent::Intent(intent::SetKeyframeTime{project(), keyframe(), seconds()})
                           : intent::SetKeyframesTime{project(), {{keyframe(), seconds()}, {keyframe(), seconds()}}};
        case 60:
            switch (pick(4)) {
            case 0: return intent::SetKeyframeScalar{project(), keyframe(), static_cast<float>(seconds())};
            case 1: return intent::SetKeyframeColor{project(), keyframe(), color()};
            case 2: return intent::SetKeyframeCounter{project(), keyframe(), seconds() * 1e20};
            default: return intent::SetKeyframeVisibility{project(), keyframe(), pick(2) == 0};
            }
        case 61:
            return intent::SetKeyframeEasing{project(), keyframe(),
                                             pick(2) ? Easing{CubicBezierEasing{0.3f, 5, 0.5f, 1}}
                                                     : Easing{StepsEasing{static_cast<std::uint32_t>(pick(3))}}};
        case 62:
            return pick(2) ? intent::Intent(intent::SetAnimationClipTiming{project(), clip(), seconds(), seconds()})
                           : intent::SetAnimationClipsTiming{project(), {{clip(), seconds(), seconds()}}};
        case 63:
            return intent::SetAnimationClipProperties{project(),
                                                      clip(),
                                                      pick(3) ? "Clip" : "  ",
                                                      static_cast<ClipPhase>(pick(4)),
                                                      ClipAnchor::Center,
                                                      seconds(),
                                                      seconds(),
                                                      pick(2) == 0,
                                                      pick(2) == 0,
                                                      static_cast<std::uint32_t>(pick(4))};
        case 64:
            switch (pick(4)) {
            case 0: return intent::SplitAnimationScaleAxes{project(), clip()};
            case 1:
                return intent::SetAnimationMotionPath{project(), clip(), pick(3) != 0,
                                                      static_cast<MotionPathPositioning>(pick(2)), pick(2) == 0};
            case 2: return intent::SetAnimationTrackBlend{project(), clip(), track(), static_cast<TrackBlend>(pick(3))};
            default:
                return intent::ReorderAnimationTrack{project(), clip(), track(),
                                                     pick(2) ? std::optional(track()) : std::nullopt};
            }
        case 65:
            return pick(2) ? intent::Intent(intent::CopyAnimationEasing{project(), clip()})
                           : intent::PasteAnimationEasing{project(), {clip(), clip()}};
        case 66:
            return intent::AutoKeyScalarProperty{project(), selected_entity(),
                                                 static_cast<editor_core::PropertyAnimationKind>(pick(25)),
                                                 static_cast<float>(seconds()), pick(4) != 0};
        case 67:
            return pick(2) ? intent::Intent(intent::AutoKeyColorProperty{project(), selected_entity(),
                                                                         editor_core::PropertyAnimationKind::FillColor,
                                                                         color(), true})
                           : intent::SetScalarAtPlayhead{
                                 project(), clip(), track(), seconds(), static_cast<float>(seconds()), pick(2) == 0};
        case 68:
            switch (pick(3)) {
            case 0: return intent::GroupAnimationClips{project(), {clip()}, {clip(), clip()}};
            case 1: return intent::RenameAnimationGroup{project(), {clip()}, name()};
            default: return intent::UngroupAnimationClips{project(), {clip()}};
            }
        case 69:
            switch (pick(3)) {
            case 0: return intent::DuplicateAnimationClips{project(), {clip(), clip()}};
            case 1: return intent::RemoveAnimationClips{project(), {clip()}};
            default: return intent::RemoveAnimationClip{project(), clip()};
            }
        case 70:
            switch (pick(5)) {
            case 0: return intent::SetPlayhead{seconds()};
            case 1: return intent::TogglePlayback{};
            case 2: return intent::SetPlaybackRate{pick(2) ? 2.0 : 9.0};
            case 3: return intent::SetLooping{pick(2) == 0};
            default: return intent::SetTimelineDuration{project(), seconds()};
            }
        case 71:
            return pick(2) ? intent::Intent(intent::CopyAnimationClips{project(), {clip(), clip()}})
                           : intent::CutAnimationClips{project(), {clip()}};
        case 72:
            return pick(2) ? intent::Intent(intent::SaveAnimationEasing{project(), clip(), pick(3) ? "Soft" : name()})
                           : intent::ApplySavedAnimationEasing{project(), {clip(), clip()}, pick(3) ? "Soft" : name()};
        case 73:
            switch (pick(4)) {
            case 0: return intent::SaveMotionPreset{project(), {clip(), clip()}, pick(3) ? "Rise" : name(), ""};
            case 1: return intent::ApplyMotionPreset{motion_preset()};
            case 2: return intent::SetMotionPresetFavorite{motion_preset(), pick(2) == 0};
            default: return intent::DeleteMotionPreset{motion_preset()};
            }
        case 74:
            return pick(2) ? intent::Intent(intent::ApplyTextMotionPreset{
                                 static_cast<text_motion::TextMotionPreset>(pick(54)),
                                 static_cast<text_motion::TextMotionTarget>(pick(4)),
                                 static_cast<text_motion::TextMotionOrder>(pick(2)),
                                 static_cast<text_motion::TypeOnAppearance>(pick(7)), pick(2) ? 0.05 : 0})
                           : intent::SetTypeOnAppearance{project(), clip(),
                                                         static_cast<text_motion::TypeOnAppearance>(pick(7))};
        case 75:
            return pick(2) ? intent::Intent(intent::AddTextContentAnimation{"Old", pick(2) ? "New" : "", seconds(),
                                                                            static_cast<TextTransitionKind>(pick(6))})
                           : intent::AddTextCounterAnimation{.from = seconds(),
                                                             .to = seconds() + 1,
                                                             .decimals = static_cast<std::uint8_t>(pick(8)),
                                                             .duration_seconds = seconds()};
        case 76:
            switch (pick(3)) {
            case 0:
                return intent::SetTextInterpolationDisplacement{project(), clip(),
                                                                static_cast<TextDisplacementSide>(pick(4))};
            case 1:
                return intent::SetTextInterpolationParameters{
                    project(), clip(), {static_cast<float>(seconds()), 1, 0.5f, pick(2) ? 0.5f : 1.0f}};
            default: return intent::ChainTextInterpolation{project(), clip()};
            }
        case 77: return pick(2) ? intent::Intent(intent::CreatePathMorph{}) : intent::CapturePathMorph{};
        default: return intent::SetGroupMaskProperties{project(), group(), mask(), 1, 2, 0.5f, 30, 0.4f};
        }
    }

    /// Sometimes ends a preset dragged from the presets panel over a random point of the canvas.
    void drop_preset(EditorApplication& app, FrameCommands& commands) {
        if (pick(6) != 0) return;
        app.preset_drag = pick(3) ? PresetDrag(preset()) : TextInterpolationDrag{};
        const Position pointer{static_cast<float>(pick(800)), static_cast<float>(pick(600))};
        release_preset_drag(app, app.scene().projects, {0, 0, 800, 600}, pointer, commands);
    }

    /// Leaves the canvas in the middle of something, as the user may when an intent arrives.
    void stir_canvas(EditorApplication& app) {
        const auto& projects = app.scene().projects;
        if (projects.empty()) return;
        const auto& [id, project] = projects.entry_at(pick(projects.size()));
        if (pick(3) == 0) app.canvas.spatial_view = editor_canvas::SpatialView{id, {}};
        if (pick(4) == 0) app.canvas.spatial_view.reset();
        if (project.entities.empty() || pick(2) == 0) return;
        const EntityID entity = project.entities.entry_at(pick(project.entities.size())).first;
        Transform moved;
        moved.position = {static_cast<float>(pick(500)), static_cast<float>(pick(500))};
        apply_history_command(app, history::Record{EditProject{id, SetEntityTransform{entity, moved}}});
        app.canvas.gesture = editor_canvas::EntityMove{id, entity};
    }

    /// What the pasteboard may hold: a copied layer, copied clips, or anything else.
    std::string pasteboard_text(const EditorApplication& app) {
        const auto& projects = app.scene().projects;
        if (projects.empty() || pick(5) == 0) return "{\"version\":1}";
        const Project& project = projects.entry_at(pick(projects.size())).second;
        if (pick(3) != 0 && !project.hierarchy.empty()) {
            const HierarchyNode root = project.hierarchy[pick(project.hierarchy.size())];
            const auto fragment = fragment_from_roots(project, std::span(&root, 1));
            if (fragment) return export_fragment_json(*fragment).value_or("{}");
        }
        AnimationFragment clips;
        for (const AnimationClip& clip : project.timeline->clips.values())
            if (pick(2) == 0) clips.clips.push_back(clip);
        return export_animation_fragment_json(clips).value_or("[]");
    }

private:
    std::size_t pick(std::size_t count) { return std::uniform_int_distribution<std::size_t>(0, count - 1)(random_); }

    intent::Reference project() {
        const auto& projects = app_.scene().projects;
        if (projects.empty() || pick(8) == 0) return "project:not-a-uuid";
        // The primary item most of the time, so that project edits pass their check.
        const auto primary = editor_core::project_of(editor_core::primary_item(app_.selection));
        if (primary && pick(4) != 0) return intent::reference_string(*primary);
        return intent::reference_string(projects.entry_at(pick(projects.size())).first);
    }

    intent::Reference entity() {
        for (const Project& project : app_.scene().projects.values()) {
            if (!project.entities.empty() && pick(3) != 0)
                return intent::reference_string(project.entities.entry_at(pick(project.entities.size())).first);
        }
        return intent::reference_string(EntityID{{9, 9}});
    }

    /// The primary entity most of the time, so that property edits pass their check.
    intent::Reference selected_entity() {
        const editor_core::SelectionItem primary = editor_core::primary_item(app_.selection);
        const auto* layer = std::get_if<editor_core::LayerItem>(&primary);
        if (layer && layer->node.entity() && pick(4) != 0) return intent::reference_string(*layer->node.entity());
        return entity();
    }

    intent::Reference effect() {
        for (const Project& project : app_.scene().projects.values()) {
            for (const Entity& entity : project.entities.values()) {
                if (!entity.effects.empty() && pick(2) != 0)
                    return intent::reference_string(entity.effects[pick(entity.effects.size())].id);
            }
        }
        return intent::reference_string(EffectID{{7, 7}});
    }

    intent::Reference group() {
        for (const Project& project : app_.scene().projects.values()) {
            if (!project.groups.empty() && pick(3) != 0)
                return intent::reference_string(project.groups.entry_at(pick(project.groups.size())).first);
        }
        return intent::reference_string(GroupID{{9, 9}});
    }

    intent::Reference component() {
        for (const Project& project : app_.scene().projects.values()) {
            if (!project.components->empty() && pick(4) != 0)
                return intent::reference_string(project.components->entry_at(pick(project.components->size())).first);
        }
        return intent::reference_string(ComponentID{{9, 9}});
    }

    intent::Reference instance() {
        for (const Project& project : app_.scene().projects.values()) {
            const auto& instances = *project.component_instances;
            if (!instances.empty() && pick(4) != 0)
                return intent::reference_string(instances.entry_at(pick(instances.size())).first);
        }
        return intent::reference_string(ComponentInstanceID{{9, 9}});
    }

    intent::Reference mask() {
        for (const Project& project : app_.scene().projects.values()) {
            for (const Group& group : project.groups.values()) {
                if (!group.masks.empty() && pick(2) != 0)
                    return intent::reference_string(group.masks[pick(group.masks.size())].id);
            }
        }
        return intent::reference_string(MaskID{{9, 9}});
    }

    std::string motion_preset() {
        const auto& presets = app_.motion_presets;
        if (presets.empty() || pick(5) == 0) return "00000000-0000-4000-8000-000000000000";
        return presets[pick(presets.size())].id.to_string();
    }

    editor_core::AnimationPreset preset() {
        return editor_core::animation_preset_words.rows[pick(editor_core::animation_preset_count)].value;
    }

    intent::Stagger stagger() {
        static const double delays[] = {0, 0.1, 1, 2000, -1, NAN};
        return {delays[pick(std::size(delays))], pick(2) == 0, pick(3) == 0};
    }

    double seconds() {
        static const double times[] = {0, 0.5, 1, 2.5, 5, 3599, -1, NAN};
        return times[pick(std::size(times))];
    }

    /// A clip of the document, and with it the track and keyframe that the next references may name.
    const AnimationClip* some_clip(ClipID* id = nullptr) {
        for (const Project& project : app_.scene().projects.values()) {
            const ClipMap& clips = project.timeline->clips;
            if (clips.empty() || pick(4) == 0) continue;
            const auto& [key, value] = clips.entry_at(pick(clips.size()));
            if (id) *id = key;
            return &value;
        }
        return nullptr;
    }

    intent::Reference clip() {
        ClipID id{{9, 9}};
        some_clip(&id);
        return intent::reference_string(id);
    }

    intent::Reference track() {
        const AnimationClip* chosen = some_clip();
        if (!chosen || chosen->tracks.empty()) return intent::reference_string(TrackID{{9, 9}});
        return intent::reference_string(chosen->tracks[pick(chosen->tracks.size())].id);
    }

    /// A keyframe with its track and clip, so that most of them resolve.
    intent::KeyframeHandleRef keyframe() {
        ClipID id{{9, 9}};
        const AnimationClip* chosen = some_clip(&id);
        if (!chosen || chosen->tracks.empty()) return {clip(), track(), intent::reference_string(KeyframeID{{9, 9}})};
        const PropertyTrack& chosen_track = chosen->tracks[pick(chosen->tracks.size())];
        const KeyframeID key = chosen_track.keyframes.empty()
                                   ? KeyframeID{{9, 9}}
                                   : chosen_track.keyframes[pick(chosen_track.keyframes.size())].id;
        return {intent::reference_string(id), intent::reference_string(chosen_track.id), intent::reference_string(key)};
    }

    /// A layer-tree row: mostly an entity or group of the document.
    intent::ComponentTreeItem row() {
        using intent::ComponentTreeItemKind;
        switch (pick(5)) {
        case 0: return {ComponentTreeItemKind::Project, project()};
        case 1:
        case 2: return {ComponentTreeItemKind::Group, group()};
        default: return {ComponentTreeItemKind::Entity, entity()};
        }
    }

    std::string name() {
        static const std::string names[] = {"Intro", "Outro", "  ", "", "Ünïcode ✓", std::string(1025, 'x')};
        return names[pick(std::size(names))];
    }

    float side() {
        static const float sides[] = {1, 64, 420, 1920, 16384, 0, -5, 16385, NAN, INFINITY};
        return sides[pick(std::size(sides))];
    }

    Color color() {
        static const float channels[] = {0, 0.25f, 1, 1.5f, NAN};
        return {channels[pick(5)], channels[pick(3)], channels[pick(3)], 1};
    }

    std::mt19937 random_;
    const EditorApplication& app_;
};

void expect_document_reads_back(const Scene& scene) {
    const auto text = write_document_file_json({.scene = scene});
    ASSERT_TRUE(text) << "the document could not be written";
    const auto read = decode_document_file(*text);
    ASSERT_TRUE(read) << describe(read.error());
    EXPECT_EQ(read->scene, scene);
}

class RandomRun : public EditorTest {};

TEST_F(RandomRun, SeededIntentsKeepTheDocumentSoundAndUndoable) {
    for (const std::uint32_t seed : {1u, 2u, 3u, 4u}) {
        app = EditorApplication(EditorEnvironment{[time = now_] { return *time; }, IdSource(seed)});
        const ProjectID first = add_project({{0, 0}, {1920, 1080}});
        add_rectangle(first);
        reset_history_for_document(app, app.scene());
        const Scene start = app.scene();
        IntentDice dice(seed, app);
        std::mt19937 timing(seed);
        for (int frame_number = 0; frame_number < 300; ++frame_number) {
            std::vector<intent::Intent> intents;
            for (std::size_t count = timing() % 4; count > 0; --count) intents.push_back(dice.next());
            wait(std::chrono::milliseconds(timing() % 3000));
            dice.stir_canvas(app);
            begin_editor_frame(app);
            FrameCommands commands;
            for (intent::Intent& intent : intents) handle_intent(app, std::move(intent), commands);
            dice.drop_preset(app, commands);
            apply_frame_commands(app, std::move(commands));
            if (timing() % 3 == 0) paste_animation_clips(app, dice.pasteboard_text(app));
            app.platform_effects.clear();
            expect_document_reads_back(app.scene());
            if (HasFailure()) return;
        }
        EXPECT_GT(app.document.history.undo.size() + app.document.history.redo.size(), 10u) << "the run did edit";
        apply_history_command(app, history::Commit{});
        while (!app.document.history.undo.empty()) apply_history_command(app, history::Undo{});
        EXPECT_EQ(app.scene(), start) << "seed " << seed;
    }
}

} // namespace
} // namespace corvane::editor::test
