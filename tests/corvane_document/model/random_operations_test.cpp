#include "corvane_base/fnv.hpp"
#include "corvane_document/evaluation/evaluate.hpp"
#include "corvane_document/format/document_file.hpp"
#include "corvane_document/fragment/component_edit.hpp"
#include "corvane_document/fragment/fragment_selection.hpp"
#include "corvane_document/project_building.hpp"
#include "corvane_document/scene/scene_operation.hpp"
#include "support/rich_document.hpp"
#include "support/scene_difference.hpp"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <cmath>
#include <limits>
#include <random>
#include <set>

// Draws operations of every kind at random, with ids and values that are often right and sometimes wrong, and checks
// what the history relies on: a refusal changes nothing, an inverse undoes exactly, and nothing accepted makes a
// document that cannot be saved and opened again.

namespace corvane::document {
namespace {

using corvane::test::scene_difference;
using test::id_of;

constexpr float nan = std::numeric_limits<float>::quiet_NaN();
constexpr float infinity = std::numeric_limits<float>::infinity();

class Draw {
public:
    explicit Draw(std::uint64_t seed) : random_(seed) {}

    bool chance(int one_in) { return std::uniform_int_distribution<int>(0, one_in - 1)(random_) == 0; }
    std::size_t below(std::size_t count) { return std::uniform_int_distribution<std::size_t>(0, count - 1)(random_); }
    std::size_t index() { return chance(4) ? 1000 : below(4); }

    template <class Value>
    const Value& pick(const std::vector<Value>& values) {
        return values[below(values.size())];
    }

    /// Mostly `usual`, now and then a number that some rule refuses.
    float number(float usual) {
        static const std::vector<float> odd{nan, infinity, -infinity, -1, 0, 1e30f, 1.5f, -0.0f, 4097};
        return chance(5) ? pick(odd) : usual;
    }

    /// One of the keys of a map, or one of a few ids that no map holds yet.
    template <class ID, class Map>
    ID key_of(const Map& map) {
        if (map.empty() || chance(4)) return id_of<ID>(static_cast<std::uint8_t>(0xf0 + below(3)));
        return map.entry_at(below(map.size())).first;
    }

    template <class Value, class Map>
    Value value_of(const Map& map, Value otherwise) {
        if (map.empty() || chance(4)) return otherwise;
        return map.entry_at(below(map.size())).second;
    }

    Color color() { return {number(0.5f), 0.25f, 1, 1}; }
    Position position() { return {number(10), number(20)}; }
    Size size() { return {number(30), number(40)}; }

    Transform transform() {
        return {.position = position(),
                .scale = number(1),
                .scale_x = number(2),
                .rotation = number(0.5f),
                .opacity = number(0.5f)};
    }

    Frame frame() {
        const Position min = position();
        return chance(5) ? Frame{min, min} : Frame{min, {min.x + 640, min.y + 360}};
    }

    FillPaint paint() {
        switch (below(3)) {
        case 0: return SolidPaint{};
        case 1: return LinearGradient{{0, 0}, position(), {{number(0), color()}, {number(1), color()}}};
        default: return RadialGradient{position(), number(50), {{0, color()}, {number(0.5f), color()}, {1, color()}}};
        }
    }

    WireFill fill() { return {color(), paint()}; }
    WireStroke stroke() { return {.color = color(), .width = number(2), .miter_limit = number(4)}; }
    template <class Value>
    std::optional<Value> maybe(Value value) {
        return chance(4) ? std::nullopt : std::optional(std::move(value));
    }

    ShapeGeometry geometry() {
        switch (below(5)) {
        case 0: return RectangleGeometry{size(), number(2)};
        case 1: return EllipseGeometry{size()};
        case 2: return ArcGeometry{position(), size(), number(0), number(90), number(0.5f)};
        case 3:
            return StarGeometry{position(), number(10), number(5), static_cast<std::uint16_t>(one_of({2, 5, 200})),
                                number(0)};
        default:
            return PathGeometry{{{.nodes = {{.position = position()}, {.position = {5, 5}}, {.position = {0, 9}}},
                                  .closed = !chance(4)}}};
        }
    }

    TextEntity text() {
        TextEntity text{.content = chance(2) ? "Title" : "Two words"};
        text.style.font_size = number(16);
        text.style.fill = color();
        text.display_size = size();
        return text;
    }

    Entity entity(const Project& project) {
        Entity entity = value_of(project.entities, new_shape_entity(Shape{.geometry = geometry(), .fill = fill()}));
        if (chance(2)) entity.transform = transform();
        if (Shape* shape = entity.shape(); shape && chance(3)) shape->geometry = geometry();
        if (Shape* shape = entity.shape(); shape && chance(3)) shape->fill = maybe(fill());
        if (chance(4)) entity = new_text_entity(text());
        if (chance(6)) entity.effects.push_back({id_of<EffectID>(1), LayerBlurEffect{number(4)}});
        return entity;
    }

    GroupMask mask() {
        return {.id = id_of<MaskID>(static_cast<std::uint8_t>(below(3))),
                .kind = chance(2) ? MaskMode::Alpha : MaskMode::Vector,
                .geometry = geometry(),
                .transform = transform(),
                .opacity = number(1)};
    }

    std::optional<WireGroupClip> group_clip() { return maybe(WireGroupClip{geometry(), transform()}); }

    HierarchyNode node(const Project& project) {
        if (chance(2)) return key_of<EntityID>(project.entities);
        return key_of<GroupID>(project.groups);
    }

    NodeParent parent(const Project& project) {
        if (chance(2)) return std::nullopt;
        return key_of<GroupID>(project.groups);
    }

    Keyframe keyframe(const PropertyTrack* track) {
        Keyframe keyframe{.id = id_of<KeyframeID>(static_cast<std::uint8_t>(0xf0 + below(2))),
                          .position = number(0.5f),
                          .value = number(1)};
        if (track && !track->keyframes.empty()) {
            const Keyframe& model = pick(track->keyframes);
            keyframe.value = model.value;
            if (chance(2)) keyframe.id = model.id;
        }
        if (chance(4)) keyframe.easing = CubicBezierEasing{number(0.2f), 0, 1, 1};
        if (chance(4)) keyframe.easing = StepsEasing{static_cast<std::uint32_t>(below(3))};
        return keyframe;
    }

    AnimationClip clip(const Project& project) {
        AnimationClip clip = value_of(project.timeline->clips, AnimationClip{.name = "drawn"});
        if (chance(2)) clip.target = node(project);
        if (chance(2)) clip.start_seconds = number(0);
        if (chance(3)) {
            static const std::vector<AnimatedProperty> properties{
                PropertyKind::Opacity,
                PropertyKind::PositionZ,
                PropertyKind::LetterSpacing,
                PropertyKind::Width,
                PropertyKind::Visibility,
                PropertyKind::PathGeometry,
                MaskProperty{id_of<MaskID>(0), MaskParameter::Opacity}};
            const AnimatedProperty property = pick(properties);
            clip.tracks.push_back({.id = id_of<TrackID>(static_cast<std::uint8_t>(below(2))),
                                   .property = property,
                                   .keyframes = {{.id = id_of<KeyframeID>(0xe0), .value = number(1)}}});
            if (property.kind == PropertyKind::Visibility) clip.tracks.back().keyframes[0].value = true;
        }
        if (chance(4)) clip.motion_path = motion_path();
        return clip;
    }

    MotionPath motion_path() {
        PathSubpath line{.nodes = {{.position = position()}, {.position = {100, 0}}}};
        MotionPath path{.geometry = {{line}}};
        if (chance(3)) path.geometry.subpaths.push_back(line);
        return path;
    }

    MediaTrack media_track(const Project& project) {
        MediaTrack drawn{.name = "drawn", .playback = {.trim_end_seconds = 1}};
        if (!project.media.empty()) drawn.asset = project.media[0].id;
        for (const auto& [id, entity] : project.entities)
            if (entity.image()) drawn.entity = id;
        MediaTrack track = value_of(project.media_tracks, drawn);
        if (chance(2)) track.entity = key_of<EntityID>(project.entities);
        if (chance(3)) track.playback.trim_end_seconds = number(2);
        if (chance(4)) track.asset = 5;
        return track;
    }

    FontAsset font(const Project& project) {
        if (!project.fonts.empty() && chance(2)) return pick(project.fonts);
        FontAsset font{.family = chance(5) ? " " : "Drawn", .weight = 400};
        font.bytes = SharedBytes::copy_of(as_bytes(chance(2) ? "one" : "two"));
        font.id = chance(6) ? 3 : fnv1a(ByteSpan(font.bytes.data(), font.bytes.size()));
        return font;
    }

    MediaAsset media_asset(const Project& project) {
        if (!project.media.empty() && chance(2)) {
            MediaAsset asset = pick(project.media);
            if (chance(3)) asset.metadata.name = "renamed";
            return asset;
        }
        MediaAsset asset{.metadata = {.kind = MediaKind::Audio,
                                      .name = "tone",
                                      .duration_seconds = number(2),
                                      .container = "wav",
                                      .codec = "pcm",
                                      .audio = AudioStreamMetadata{48000, 2}}};
        asset.bytes = SharedBytes::copy_of(as_bytes("tone"));
        asset.id = fnv1a(ByteSpan(asset.bytes.data(), asset.bytes.size()));
        return asset;
    }

    Group& pick_group(Project& project) { return project.groups.entry_at(below(project.groups.size())).second; }

    Entity3d state_3d(const Project& project) {
        Entity3d state = value_of(project.entities_3d, Entity3d{});
        if (chance(3)) state.position_z = number(10);
        if (chance(4))
            state.geometry = MeshGeometry3d{.asset = chance(2)                   ? 9
                                                     : project.meshes_3d.empty() ? 0
                                                                                 : project.meshes_3d[0].id,
                                            .primitive = static_cast<std::uint32_t>(below(2))};
        if (chance(4)) state.material.normal_texture = chance(2) ? 9 : 16654208175385433931u;
        return state;
    }

    Light3d light() {
        Light3d light;
        light.intensity = number(1000);
        if (chance(3)) light.kind = LightKind3d::Spot;
        return light;
    }

    RenderSettings3d render_settings(const Project& project) {
        RenderSettings3d settings = project.render_settings_3d;
        settings.exposure_stops = number(0);
        if (chance(3)) settings.environment_texture = chance(2) ? std::optional<ContentID>(9) : std::nullopt;
        return settings;
    }

    ProjectEdit edit(const Project& project, std::size_t kind);
    /// A component edit, carried out the way the editor does: as a whole project in place of the old one.
    std::optional<SceneOperation> component_operation(const Scene& scene);
    SceneOperation operation(const Scene& scene, std::size_t kind);

private:
    template <class Value>
    Value one_of(std::initializer_list<Value> values) {
        return *(values.begin() + below(values.size()));
    }

    static ByteSpan as_bytes(std::string_view text) {
        return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
    }

    std::mt19937_64 random_;
};

ProjectEdit Draw::edit(const Project& project, std::size_t kind) {
    const EntityID entity = key_of<EntityID>(project.entities);
    // Edits of one kind of entity mostly aim at one of that kind.
    const auto one_like = [&](auto is_of_kind) {
        for (const auto& [id, candidate] : project.entities)
            if (is_of_kind(candidate) && !chance(3)) return id;
        return entity;
    };
    const EntityID image = one_like([](const Entity& candidate) { return candidate.image() != nullptr; });
    const EntityID text_entity = one_like([](const Entity& candidate) { return candidate.text() != nullptr; });
    const GroupID group = key_of<GroupID>(project.groups);
    const ClipID clip_id = key_of<ClipID>(project.timeline->clips);
    const AnimationClip* clip = project.timeline->clips.find(clip_id);
    const PropertyTrack* track = clip && !clip->tracks.empty() ? &pick(clip->tracks) : nullptr;
    const TrackID track_id = track ? track->id : id_of<TrackID>(0xf0);
    const KeyframeID keyframe_id =
        track && !track->keyframes.empty() ? pick(track->keyframes).id : id_of<KeyframeID>(0xf0);
    const MediaTrackID media_track_id = key_of<MediaTrackID>(project.media_tracks);
    const LightID light_id = key_of<LightID>(project.lights_3d);
    const ContentID font_id = project.fonts.empty() || chance(4) ? 7 : pick(project.fonts).id;
    const ContentID media_id = project.media.empty() || chance(4) ? 7 : pick(project.media).id;
    std::vector<NodeTransform> transforms{{transform(), node(project)}};
    if (chance(2)) transforms.push_back({transform(), chance(3) ? transforms[0].node : node(project)});

    switch (kind) {
    case 0: return AddFont{font(project)};
    case 1: return RemoveFont{font_id};
    case 2: return InsertFont{font(project), index()};
    case 3: return AddMediaAsset{media_asset(project)};
    case 4: return RemoveMediaAsset{media_id};
    case 5: return InsertMediaAsset{media_asset(project), index()};
    case 6: return AddMediaTrack{media_track_id, media_track(project)};
    case 7: return RemoveMediaTrack{media_track_id};
    case 8: return InsertMediaTrack{media_track_id, media_track(project), index()};
    case 9: return UpdateMediaTrack{media_track_id, media_track(project)};
    case 10: return AddClip{clip_id, this->clip(project)};
    case 11: return RemoveClip{clip_id};
    case 12: return InsertClip{clip_id, this->clip(project), index()};
    case 13: return UpdateClip{clip_id, this->clip(project)};
    case 14: return SetClipMotionPath{clip_id, maybe(motion_path())};
    case 15: return SetTimelineSettings{{number(4), number(30), TimelinePlayback::Loop}};
    case 16: return AddKeyframe{clip_id, track_id, keyframe(track)};
    case 17: return RemoveKeyframe{clip_id, track_id, keyframe_id};
    case 18: return InsertKeyframe{clip_id, track_id, keyframe(track), index()};
    case 19: return SetKeyframePosition{clip_id, track_id, keyframe_id, number(0.25f)};
    case 20: return SetKeyframeValue{clip_id, track_id, keyframe_id, keyframe(track).value};
    case 21: return SetKeyframeEasing{clip_id, track_id, keyframe_id, keyframe(track).easing};
    case 22: return SetClipTiming{clip_id, number(0), number(2)};
    case 23: return AddEntity{entity, this->entity(project)};
    case 24: return RemoveEntity{entity};
    case 25: return InsertEntity{entity, this->entity(project), maybe(state_3d(project)), parent(project), index()};
    case 26: return SetCamera3d{Camera3d{.field_of_view_degrees = number(45)}};
    case 27: return SetRenderSettings3d{render_settings(project)};
    case 28: return SetEntity3d{entity, maybe(state_3d(project))};
    case 29: return AddLight{light_id, light()};
    case 30: return RemoveLight{light_id};
    case 31: return InsertLight{light_id, light(), index()};
    case 32: return UpdateLight{light_id, light()};
    case 33: return AddGroup{group, "drawn", parent(project), index()};
    case 34: return RemoveGroup{group};
    case 35: {
        Group inserted{.transform = transform(), .clip = group_clip()};
        if (chance(2)) inserted.children.push_back(node(project));
        if (chance(4)) inserted.masks.push_back(mask());
        return InsertGroup{group, inserted, parent(project), index()};
    }
    case 36: return MoveNode{node(project), parent(project), index()};
    case 37: return ReorderNode{node(project), index()};
    case 38: return RenameGroup{group, "renamed"};
    case 39: return SetGroupVisible{group, chance(2)};
    case 40: return SetGroupLocked{group, chance(2)};
    case 41: return SetGroupTransform{group, transform()};
    case 42: return SetGroupClip{group, group_clip()};
    case 43: return SetGroupMasks{group, chance(3) ? std::vector<GroupMask>{} : std::vector{mask(), mask()}};
    case 44: return SetNodeTransforms{transforms};
    case 45: return SetEntityTransform{entity, transform()};
    case 46: return SetEntityZ{entity, static_cast<std::int32_t>(below(3)) - 1};
    case 47: return SetEntityFill{entity, maybe(fill())};
    case 48: return SetEntityStroke{entity, maybe(stroke())};
    case 49: return SetEntityFillAndStroke{entity, maybe(fill()), maybe(stroke())};
    case 50: return SetShapeGeometry{entity, geometry()};
    case 51: return SetShapeGeometryAndTransform{entity, geometry(), transform()};
    case 52: return SetImageDisplaySize{image, size()};
    case 53: return SetImageOpacity{image, number(0.5f)};
    case 54: return SetImageDisplaySizeAndOpacity{image, size(), number(2)};
    case 55: return RenameEntity{entity, "renamed"};
    case 56: return SetEntityVisible{entity, chance(2)};
    case 57: return SetEntityLocked{entity, chance(2)};
    case 58: return SetEntityBlendMode{entity, chance(2) ? BlendMode::Screen : BlendMode::Normal};
    case 59:
        return SetEntityEffects{
            entity, {{id_of<EffectID>(static_cast<std::uint8_t>(0xe0 + below(2))), LayerBlurEffect{number(4)}}}};
    case 60: return ReplaceText{text_entity, text()};
    case 61: return SetTextStyle{text_entity, text().style};
    case 62: return SetTextSizing{text_entity, TextSizing::AutoWidth, size()};
    default: return SetTextDisplaySizeAndTransform{text_entity, size(), transform()};
    }
}

SceneOperation Draw::operation(const Scene& scene, std::size_t kind) {
    const ProjectID id = key_of<ProjectID>(scene.projects);
    const ProjectID other = key_of<ProjectID>(scene.projects);
    const MarkID mark = key_of<MarkID>(scene.marks);
    Project project = value_of(scene.projects, new_project("drawn", frame()));
    if (chance(3)) project.next_project = std::nullopt;
    if (chance(3)) project.frame = frame();
    std::vector<ProjectID> order{id, other};
    if (chance(2)) order.push_back(key_of<ProjectID>(scene.projects));
    std::vector<ProjectFrame> frames;
    for (const ProjectID member : order) frames.push_back({member, frame()});
    if (chance(4)) frames.pop_back();
    const std::optional<ProjectID> predecessor = chance(2) ? std::nullopt : std::optional(other);

    switch (kind) {
    case 0: return AddProject{id, "drawn", frame()};
    case 1: return RemoveProject{id};
    case 2: return InsertProject{project, id, index(), predecessor};
    case 3: return AppendLinkedProject{project, other, id};
    case 4: return RemoveLinkedProject{other, id};
    case 5: return ReorderComposition{order};
    case 6: return RestoreComposition{order, frames};
    case 7: return TranslateProjects{id, position()};
    case 8: return ArrangeProjects{id, frame()};
    case 9: return SetProjectFrames{frames};
    case 10: return SetProjectBackgroundColor{id, color()};
    case 11: return SetProjectBackground{id, paint(), color()};
    case 12: return SetProjectClipToBounds{id, chance(2)};
    case 13: return MoveProjectToEnd{id};
    case 14: return MoveProjectToIndex{id, index()};
    case 15: return RenameProject{id, "renamed"};
    case 16: {
        // A whole project, as component edits and text-motion presets hand one back, now and then broken.
        if (const Project* current = scene.projects.find(id)) {
            project = *current;
            if (!project.entities.empty() && chance(2))
                project.entities.entry_at(0).second.transform.position.x = number(3);
            if (chance(3)) project.entities_3d.insert(id_of<EntityID>(0xf1), Entity3d{});
            if (chance(3) && !project.meshes_3d.empty()) project.meshes_3d.clear();
            if (chance(3)) project.hierarchy.push_back(id_of<EntityID>(0xf2));
            // A file may leave records out of the tree, list them twice, or close a cycle.
            if (chance(3) && !project.hierarchy.empty()) project.hierarchy.erase(project.hierarchy.begin());
            if (chance(4) && !project.groups.empty() && !project.entities.empty())
                pick_group(project).children.push_back(project.entities.entry_at(below(project.entities.size())).first);
            if (chance(4) && !project.groups.empty())
                pick_group(project).children.push_back(project.groups.entry_at(below(project.groups.size())).first);
            // Or hold keyframes out of order, under one id twice, or an image more than opaque.
            if (chance(4) && !project.timeline->clips.empty()) {
                AnimationClip& clip = project.timeline.edit().clips.entry_at(0).second;
                if (!clip.tracks.empty() && !clip.tracks[0].keyframes.empty()) {
                    std::vector<Keyframe>& keyframes = clip.tracks[0].keyframes;
                    keyframes.push_back(keyframes.front());
                    if (chance(2)) keyframes.back().position = 0.5f;
                }
            }
            for (Entity& entity : project.entities.values())
                if (ImageEntity* image = entity.image(); image && chance(4)) image->opacity = 1.5f;
            // Or give two entities one effect id, which opening it would repair.
            if (chance(4) && project.entities.size() >= 2)
                project.entities.entry_at(1).second.effects = project.entities.entry_at(0).second.effects;
            if (!project.component_instances->empty() && chance(3)) {
                const GroupID root = project.component_instances->entry_at(0).second.root_group;
                if (Group* group = project.groups.find(root)) group->children.clear();
            }
        }
        return ReplaceProject{id, project};
    }
    case 17: return AddMark{mark, "drawn", position()};
    case 18: return RemoveMark{mark};
    case 19: return InsertMark{mark, {"drawn", position(), number(12)}, index()};
    case 20: return MoveMark{mark, position()};
    case 21: return ResizeMark{mark, number(12)};
    case 22: return RenameMark{mark, "renamed"};
    default: return EditProject{id, edit(scene.projects.find(id) ? scene.projects.at(id) : project, below(64))};
    }
}

std::optional<SceneOperation> Draw::component_operation(const Scene& scene) {
    const ProjectID id = key_of<ProjectID>(scene.projects);
    const Project* project = scene.projects.find(id);
    if (!project) return std::nullopt;
    const ComponentID component = key_of<ComponentID>(*project->components);
    const ComponentInstanceID instance = key_of<ComponentInstanceID>(*project->component_instances);
    const auto content = [&]() -> DocumentFragment {
        const ComponentDefinition* current = project->components->find(component);
        DocumentFragment fragment = current ? current->content : DocumentFragment{};
        if ((!current || chance(3)) && !project->hierarchy.empty()) {
            const HierarchyNode root = pick(project->hierarchy);
            fragment = fragment_from_roots(*project, {&root, 1}).value_or(fragment);
        }
        if (!fragment.entities.empty() && chance(2)) fragment.entities.entry_at(0).second.transform = transform();
        return fragment;
    };
    ComponentEdit edit;
    switch (below(6)) {
    case 0: edit = CreateDefinition{component, chance(6) ? " " : "drawn", content()}; break;
    case 1: edit = UpdateDefinition{component, "updated", content()}; break;
    case 2: edit = RemoveDefinition{component}; break;
    case 3:
        edit = Instantiate{.instance = instance,
                           .component = component,
                           .parent = parent(*project),
                           .index = index(),
                           .root_group = key_of<GroupID>(project->groups),
                           .name = "placed"};
        break;
    case 4: edit = Detach{instance}; break;
    default: {
        StyleOverrideMap overrides;
        if (const ComponentInstance* placed = project->component_instances->find(instance);
            placed && !placed->mapping.entities.empty())
            overrides.insert(placed->mapping.entities.entry_at(0).first,
                             {.fill = ComponentValueOverride<WireFill>{maybe(fill())}, .opacity = number(0.5f)});
        edit = SetStyleOverrides{instance, overrides};
    }
    }
    IdSource ids(below(1000));
    auto operation = apply_component_edit(scene, id, std::move(edit), ids);
    if (!operation) return std::nullopt;
    return std::move(*operation);
}

std::size_t edit_kind(const SceneOperation& operation) {
    const auto* edit = std::get_if<EditProject>(&operation);
    if (!edit) return 0;
    // The families in order, with the number of kinds each has.
    constexpr std::size_t family_sizes[] = {10, 7, 6, 7, 8, 7, 7, 12};
    std::size_t index = std::visit([](const auto& family) { return family.index(); }, edit->edit);
    for (std::size_t family = 0; family < edit->edit.index(); ++family) index += family_sizes[family];
    return index;
}

Scene rich_scene() { return decode_document_file(corvane::test::rich_document_text()).value().scene; }

/// What saving a scene and opening it again changes: "nothing", or where it fails or differs.
std::string reopened_difference(const Scene& scene) {
    const auto text = write_document_file_json(DocumentFile{.scene = scene});
    if (!text) return "the writing, which fails with " + describe(text.error());
    const auto file = decode_document_file(*text);
    if (!file) return "the reading, which fails with " + describe(file.error());
    if (file->scene == scene) return "nothing";
    const std::string named = scene_difference(file->scene, scene);
    return named == "nothing" ? "a member that has no name here" : named;
}

TEST(RandomOperations, RefuseCleanlyAndUndoExactly) {
    Draw draw(std::getenv("SEED") ? std::stoull(std::getenv("SEED")) : 2026);
    Scene scene = rich_scene();
    ASSERT_EQ(reopened_difference(scene), "nothing");
    std::set<std::size_t> scene_kinds_applied, edit_kinds_applied, edit_kinds_inverted;
    int component_edits_made = 0;
    for (int step = 0; step < 20'000; ++step) {
        // Now and then start again, before the drawn edits have worn the rich document down.
        if (step % 500 == 0) scene = rich_scene();
        auto component_edit = step % 10 == 5 ? draw.component_operation(scene) : std::nullopt;
        const std::size_t kind = component_edit ? 16 : step % 2 == 0 ? draw.below(23) : 23;
        const SceneOperation operation = component_edit ? std::move(*component_edit) : draw.operation(scene, kind);
        component_edits_made += component_edit.has_value();
        const std::size_t edit = edit_kind(operation);
        const Scene before = scene;
        const auto inverse = invert_scene_operation(scene, operation);
        const auto applied = apply_scene_operation(scene, operation);
        SCOPED_TRACE(::testing::Message() << "step " << step << ", kind " << kind << ", edit " << edit);

        if (!applied) {
            ASSERT_TRUE(scene == before) << "a refusal changes " << scene_difference(scene, before);
            ASSERT_FALSE(inverse) << "an operation that fails has no inverse";
            continue;
        }
        (kind == 23 ? edit_kinds_applied : scene_kinds_applied).insert(kind == 23 ? edit : kind);
        if (!inverse) {
            ASSERT_TRUE(scene == before) << "an operation without an inverse changes "
                                         << scene_difference(scene, before);
            continue;
        }
        if (kind == 23) edit_kinds_inverted.insert(edit);
        ASSERT_EQ(reopened_difference(scene), "nothing") << "what is accepted is opened again as it was saved";
        Scene undone = scene;
        ASSERT_TRUE(apply_scene_operation(undone, *inverse));
        ASSERT_TRUE(undone == before) << "the inverse does not restore " << scene_difference(undone, before);
        if (draw.chance(8)) scene = std::move(undone);
    }
    const auto missing = [](const std::set<std::size_t>& kinds, std::size_t count) {
        std::string list;
        for (std::size_t kind = 0; kind < count; ++kind)
            if (!kinds.contains(kind)) list += fmt::format(" {}", kind);
        return list;
    };
    EXPECT_EQ(missing(scene_kinds_applied, 23), "") << "scene operations never accepted";
    EXPECT_GT(component_edits_made, 50);
    EXPECT_EQ(missing(edit_kinds_applied, 64), "") << "project edits never accepted";
    EXPECT_EQ(missing(edit_kinds_inverted, 64), "") << "project edits never undone";
}

} // namespace
} // namespace corvane::document
