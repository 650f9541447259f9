#include "corvane_base/fnv.hpp"
#include "corvane_document/project/project_validation.hpp"
#include "corvane_document/project_building.hpp"
#include "corvane_document/scene/scene_operation.hpp"
#include "corvane_document/types/error_3d.hpp"

#include <gtest/gtest.h>

namespace corvane::document {
namespace {

using namespace test;
using Kind = SceneOperationError::Kind;

const ProjectID project_id = id_of<ProjectID>(1);
const EntityID box = id_of<EntityID>(2), poster = id_of<EntityID>(3), title = id_of<EntityID>(4);
const GroupID group_id = id_of<GroupID>(5);
const ClipID clip_id = id_of<ClipID>(6);
const TrackID track_id = id_of<TrackID>(7);
const MediaTrackID reel_track = id_of<MediaTrackID>(8);

SharedBytes bytes_of(std::string_view text) {
    return SharedBytes::copy_of({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

MediaAsset reel() {
    MediaAsset asset{.metadata = {.kind = MediaKind::Video,
                                  .name = "reel",
                                  .duration_seconds = 4,
                                  .container = "mp4",
                                  .codec = "h264",
                                  .dimensions = PixelDimensions{640, 360}},
                     .bytes = bytes_of("reel")};
    asset.id = fnv1a(asset.bytes.span());
    return asset;
}

FontAsset inter(std::uint16_t weight = 400) {
    FontAsset font{.family = "Inter", .weight = weight, .bytes = bytes_of("font")};
    font.id = fnv1a(font.bytes.span());
    return font;
}

Keyframe at(float position, float value, std::uint8_t id) {
    Keyframe made = keyframe(position, value);
    made.id = id_of<KeyframeID>(id);
    return made;
}

class ProjectEdits : public ::testing::Test {
protected:
    ProjectEdits() {
        Project project = project_of({{box, rectangle(100, 50)}, {title, text("Title")}});
        project.entities.insert(poster, new_image_entity({.display_size = {10, 10}}));
        project.groups.insert(group_id, Group{.name = "g", .children = {poster}});
        project.hierarchy.push_back(group_id);
        AnimationClip fade = clip(box, {track(PropertyKind::Opacity, {at(0.25f, 0, 1), at(0.5f, 1, 2)})});
        fade.tracks[0].id = track_id;
        add_clip(project, clip_id, fade);
        scene.projects.insert(project_id, std::move(project));
    }

    const Project& project() const { return scene.projects.at(project_id); }

    /// Applies the edit with its inverse, as the history does, and checks that the inverse undoes it.
    std::optional<SceneOperation> apply(ProjectEdit edit) {
        const Scene before = scene;
        const auto inverse = invert_scene_operation(scene, EditProject{project_id, edit});
        const auto applied = apply_scene_operation(scene, EditProject{project_id, std::move(edit)});
        EXPECT_TRUE(applied);
        if (!inverse) return std::nullopt;
        Scene undone = scene;
        EXPECT_TRUE(apply_scene_operation(undone, *inverse));
        EXPECT_TRUE(undone == before);
        return inverse;
    }

    Kind refusal(ProjectEdit edit) {
        const Scene before = scene;
        EXPECT_FALSE(invert_scene_operation(scene, EditProject{project_id, edit}));
        const auto applied = apply_scene_operation(scene, EditProject{project_id, std::move(edit)});
        EXPECT_TRUE(scene == before);
        return applied ? Kind::Link : applied.error().kind;
    }

    Scene scene;
};

TEST_F(ProjectEdits, KeepsAssetsUnique) {
    EXPECT_TRUE(apply(AddFont{inter()}));
    EXPECT_FALSE(apply(AddFont{inter()})) << "the same font again changes nothing";
    EXPECT_EQ(project().fonts.size(), 1);
    EXPECT_EQ(refusal(AddFont{inter(700)}), Kind::InvalidFont);
    EXPECT_EQ(refusal(InsertFont{inter(), 0}), Kind::InvalidFont) << "even an identical one";

    EXPECT_TRUE(apply(AddMediaAsset{reel()}));
    EXPECT_EQ(refusal(InsertMediaAsset{reel(), 0}), Kind::InvalidMedia) << "a refused insertion has no inverse";
    EXPECT_TRUE(apply(AddMediaTrack{
        reel_track, {.name = "reel", .asset = reel().id, .entity = poster, .playback = {.trim_end_seconds = 4}}}));
    EXPECT_EQ(refusal(RemoveMediaAsset{reel().id}), Kind::MediaInUse);
    EXPECT_EQ(refusal(RemoveEntity{poster}), Kind::MediaInUse);
    EXPECT_EQ(refusal(AddMediaTrack{
                  id_of<MediaTrackID>(9),
                  {.name = "reel", .asset = reel().id, .entity = title, .playback = {.trim_end_seconds = 4}}}),
              Kind::InvalidMedia);
    apply(RemoveMediaTrack{reel_track});
    EXPECT_TRUE(apply(RemoveMediaAsset{reel().id}));
}

TEST_F(ProjectEdits, UndoesReplacingRecords) {
    // Adding or inserting under an id that is taken replaces the record, and undo brings the old one back.
    AnimationClip other = clip(box, {track(PropertyKind::Rotation, {keyframe(0, 1.0f)})});
    const auto inverse = apply(AddClip{clip_id, other});
    ASSERT_TRUE(inverse);
    EXPECT_TRUE(std::holds_alternative<UpdateClip>(std::get<ClipEdit>(std::get<EditProject>(*inverse).edit)));
    EXPECT_EQ(project().timeline->clips.at(clip_id), other);
    EXPECT_TRUE(apply(InsertClip{clip_id, other, 5}));

    EXPECT_TRUE(apply(AddMediaAsset{reel()}));
    const MediaTrack track{.name = "reel", .asset = reel().id, .entity = poster, .playback = {.trim_end_seconds = 4}};
    apply(AddMediaTrack{reel_track, track});
    MediaTrack renamed = track;
    renamed.name = "renamed";
    EXPECT_TRUE(apply(InsertMediaTrack{reel_track, renamed, 0}));
}

TEST_F(ProjectEdits, ChecksClipsAgainstTheirTargets) {
    const auto refused_clip = [&](HierarchyNode target, AnimatedProperty property, KeyframeValue value) {
        return refusal(AddClip{id_of<ClipID>(9), clip(target, {track(property, {keyframe(0, std::move(value))})})});
    };
    EXPECT_EQ(refused_clip(box, PropertyKind::LetterSpacing, 1.0f), Kind::InvalidClip);
    EXPECT_EQ(refused_clip(box, PropertyKind::PathGeometry, PathGeometry{}), Kind::InvalidClip);
    EXPECT_EQ(refused_clip(box, PropertyKind::PositionZ, 1.0f), Kind::InvalidClip);
    EXPECT_EQ(refused_clip(group_id, PropertyKind::Width, 1.0f), Kind::InvalidClip);

    const PathSubpath two{.nodes = {{.position = {0, 0}}, {.position = {1, 0}}}};
    const PathSubpath one{.nodes = {{.position = {0, 0}}}};
    EXPECT_EQ(refusal(SetClipMotionPath{clip_id, MotionPath{.geometry = {{two, two}}}}), Kind::InvalidClip);
    EXPECT_TRUE(apply(SetClipMotionPath{clip_id, MotionPath{.geometry = {{two, one}}}}));

    EXPECT_FALSE(apply(SetClipTiming{clip_id, 0, 0}));
    const auto lengthened = apply(SetClipTiming{clip_id, 9, 2, 11.0});
    ASSERT_TRUE(lengthened) << "the inverse puts the timeline's length back too";
    EXPECT_EQ(project().timeline->settings.duration_seconds, 11);
    EXPECT_EQ(refusal(SetClipTiming{clip_id, 9, 2, 0.0}), Kind::InvalidTimelineSettings);
    EXPECT_EQ(refusal(SetTimelineSettings{{.duration_seconds = 5, .frames_per_second = 0}}),
              Kind::InvalidTimelineSettings);
}

TEST_F(ProjectEdits, KeepsKeyframesInOrder) {
    Keyframe earlier = at(0.25f, 5, 3);
    ASSERT_TRUE(apply(AddKeyframe{clip_id, track_id, earlier}));
    EXPECT_FALSE(apply(AddKeyframe{clip_id, track_id, earlier})) << "an id already in the track";
    EXPECT_FALSE(apply(SetKeyframePosition{clip_id, track_id, id_of<KeyframeID>(2), 1.5f}));

    const auto inverse = apply(SetKeyframePosition{clip_id, track_id, id_of<KeyframeID>(2), 0.25f});
    ASSERT_TRUE(inverse);
    const auto& undo = std::get<KeyframeEdit>(std::get<EditProject>(*inverse).edit);
    EXPECT_EQ(std::get<InsertKeyframe>(undo).keyframe, at(0.5f, 1, 2));
    std::vector<KeyframeID> order;
    for (const Keyframe& keyframe : project().timeline->clips.at(clip_id).tracks[0].keyframes)
        order.push_back(keyframe.id);
    EXPECT_EQ(order, (std::vector{id_of<KeyframeID>(1), id_of<KeyframeID>(3), id_of<KeyframeID>(2)}));

    EXPECT_FALSE(apply(SetKeyframeValue{clip_id, track_id, id_of<KeyframeID>(1), opaque_black}));
    EXPECT_FALSE(apply(SetKeyframeEasing{clip_id, track_id, id_of<KeyframeID>(1), StepsEasing{0}}));
}

TEST_F(ProjectEdits, EditsTheTree) {
    EXPECT_FALSE(apply(AddEntity{box, rectangle(1, 1)})) << "the id is taken";
    const auto inverse = apply(RemoveEntity{poster});
    ASSERT_TRUE(inverse);
    const auto& insert = std::get<InsertEntity>(std::get<TreeEdit>(std::get<EditProject>(*inverse).edit));
    EXPECT_EQ(insert.parent, group_id);
    EXPECT_EQ(insert.index, 0);

    Project& edited = scene.projects.at(project_id);
    edited.entities.insert(id_of<EntityID>(20), rectangle(1, 1));
    edited.entities.insert(id_of<EntityID>(21), rectangle(1, 1));
    edited.groups.at(group_id).children = {id_of<EntityID>(20), id_of<EntityID>(21)};
    apply(RemoveGroup{group_id});
    EXPECT_EQ(project().hierarchy, (std::vector<HierarchyNode>{box, title, id_of<EntityID>(20), id_of<EntityID>(21)}));
    apply(ReorderNode{box, 5});
    EXPECT_EQ(project().hierarchy.back(), HierarchyNode(box));

    Group clipped{.clip = WireGroupClip{RectangleGeometry{{10, 10}}, {.scale = 0}}};
    EXPECT_EQ(refusal(InsertGroup{id_of<GroupID>(9), clipped, std::nullopt, 0}), Kind::InvalidGroupClip);
    EXPECT_EQ(refusal(SetEntityTransform{box, {.position = {std::nanf(""), 0}}}), Kind::InvalidGeometry);
    EXPECT_EQ(refusal(SetShapeGeometry{box, StarGeometry{{0, 0}, 10, 5, 2, 0}}), Kind::InvalidGeometry);
}

TEST_F(ProjectEdits, SetsEntityContent) {
    apply(SetImageOpacity{poster, 1.5f});
    EXPECT_EQ(project().entities.at(poster).image()->opacity, 1);
    apply(SetImageOpacity{poster, -0.2f});
    EXPECT_EQ(project().entities.at(poster).image()->opacity, 0);
    EXPECT_FALSE(apply(SetEntityFill{title, WireFill{opaque_black}})) << "a text has no fill of its own";
    EXPECT_EQ(refusal(SetEntityFill{box, WireFill{{std::nanf(""), 0, 0, 1}}}), Kind::InvalidPaint);
    EXPECT_EQ(refusal(ReplaceText{title, {.content = "x", .display_size = {0, 1}}}), Kind::InvalidText);

    const GroupMask vector_mask{id_of<MaskID>(1), MaskMode::Vector, RectangleGeometry{{5, 5}}, {}, 1};
    apply(SetGroupMasks{group_id, {vector_mask}});
    EXPECT_TRUE(apply(SetGroupMasks{group_id, {vector_mask}})) << "its own mask ids are free to reuse";
    EXPECT_EQ(refusal(SetGroupMasks{group_id, {vector_mask, vector_mask}}), Kind::InvalidGroupMasks);

    // Effect ids are made unique across the project, even when the entity is missing, and so they are in a whole
    // project coming in: opening its saved file would rename them.
    Project twice = project();
    twice.entities.at(box).effects = {{id_of<EffectID>(1), LayerBlurEffect{2}}};
    twice.entities.at(title).effects = {{id_of<EffectID>(1), LayerBlurEffect{2}}};
    for (SceneOperation operation :
         {SceneOperation(ReplaceProject{project_id, twice}),
          SceneOperation(EditProject{project_id, SetEntityEffects{id_of<EntityID>(99), {}}})}) {
        scene.projects.at(project_id) = twice;
        ASSERT_TRUE(apply_scene_operation(scene, std::move(operation)));
        EXPECT_EQ(project().entities.at(box).effects[0].id, id_of<EffectID>(1));
        EXPECT_NE(project().entities.at(title).effects[0].id, id_of<EffectID>(1));
    }
}

TEST_F(ProjectEdits, RefusesBroken3dState) {
    EXPECT_FALSE(apply(SetEntity3d{poster, Entity3d{}})) << "an image has no 3D state";
    EXPECT_FALSE(apply(SetEntity3d{title, Entity3d{.geometry = SphereGeometry3d{}}}));
    EXPECT_FALSE(apply(SetEntity3d{box, Entity3d{.geometry = MeshGeometry3d{.asset = 5}}})) << "a missing mesh";
    Entity3d textured;
    textured.material.normal_texture = 5;
    EXPECT_FALSE(apply(SetEntity3d{box, textured})) << "a missing texture";
    EXPECT_TRUE(apply(SetEntity3d{box, Entity3d{}}));

    RenderSettings3d lit = project().render_settings_3d;
    lit.environment_texture = 5;
    EXPECT_FALSE(apply(SetRenderSettings3d{lit}));

    for (std::uint8_t light = 0; light < 64; ++light) apply(AddLight{id_of<LightID>(light), Light3d{}});
    EXPECT_FALSE(apply(AddLight{id_of<LightID>(200), Light3d{}})) << "64 lights at most";
    EXPECT_EQ(project().lights_3d.size(), 64);
}

TEST(SameEditTarget, ComparesKindsAndIds) {
    const EntityID a = id_of<EntityID>(1), b = id_of<EntityID>(2);
    EXPECT_TRUE(same_edit_target(SetEntityTransform{a, {}}, SetEntityTransform{a, {.rotation = 1}}));
    EXPECT_FALSE(same_edit_target(SetEntityTransform{a, {}}, SetEntityTransform{b, {}}));
    EXPECT_FALSE(same_edit_target(SetEntityTransform{a, {}}, SetEntityZ{a, 1}));
    const Keyframe key = keyframe(0, 1.0f);
    EXPECT_FALSE(same_edit_target(AddKeyframe{clip_id, track_id, key}, AddKeyframe{clip_id, track_id, key}));
    EXPECT_TRUE(same_edit_target(SetTimelineSettings{}, SetTimelineSettings{{.duration_seconds = 2}}));
    const NodeTransform first{{}, a}, second{{}, b};
    EXPECT_TRUE(same_edit_target(SetNodeTransforms{{first, second}}, SetNodeTransforms{{first, second}}));
    EXPECT_FALSE(same_edit_target(SetNodeTransforms{{first, second}}, SetNodeTransforms{{second, first}}));
}

TEST(AssetChecks, FollowTheirRules) {
    const auto font_error = [](FontAsset font) {
        const auto checked = validate_font_asset(font);
        return checked ? std::string() : std::string(describe(checked.error()));
    };
    FontAsset blank = inter();
    blank.family = "   ";
    EXPECT_EQ(font_error(blank), "embedded font family must not be empty");
    for (const std::uint16_t weight : {1, 1000}) EXPECT_EQ(font_error(inter(weight)), "");
    for (const std::uint16_t weight : {0, 1001})
        EXPECT_EQ(font_error(inter(weight)), "embedded font weight must be between 1 and 1000");

    std::vector<FontAsset> fonts;
    ASSERT_TRUE(register_font_asset(fonts, inter()));
    ASSERT_TRUE(register_font_asset(fonts, inter()));
    EXPECT_EQ(fonts.size(), 1);
    EXPECT_EQ(describe(register_font_asset(fonts, inter(700)).error()),
              "embedded font content ID collides with another asset");

    const auto media_error = [](MediaAsset asset) {
        const auto checked = check_media_asset(asset);
        return checked ? std::string() : std::string(describe(checked.error()));
    };
    MediaAsset silent = reel();
    silent.metadata.audio = AudioStreamMetadata{48000, 0};
    EXPECT_EQ(media_error(silent), "audio sample rate and channels must be positive");
    MediaAsset tone = reel();
    tone.metadata.kind = MediaKind::Audio;
    tone.metadata.dimensions = PixelDimensions{0, 0};
    tone.metadata.audio = AudioStreamMetadata{48000, 2};
    EXPECT_EQ(media_error(tone), "");
    MediaAsset instant = reel();
    instant.metadata.duration_seconds = -0.0;
    EXPECT_EQ(media_error(instant), "media duration must be finite and positive");

    EntityMap entities;
    entities.insert(poster, new_image_entity({}));
    entities.insert(title, text("t"));
    const auto track_error = [&](MediaPlayback playback, std::optional<EntityID> entity = poster) {
        const auto checked = validate_media_track(
            {.name = "t", .asset = reel().id, .entity = entity, .playback = playback}, reel(), entities);
        return checked ? std::string() : std::string(describe(checked.error()));
    };
    EXPECT_EQ(track_error({.start_seconds = -0.0, .trim_end_seconds = 4}), "");
    EXPECT_EQ(track_error({.trim_start_seconds = 1, .trim_end_seconds = 1}),
              "media trim must be finite, ordered, and within the asset");
    EXPECT_EQ(track_error({.trim_end_seconds = 1, .playback_rate = 32.5}),
              "media playback rate must be between 0.01 and 32");
    EXPECT_EQ(track_error({.start_seconds = -0.0001, .trim_end_seconds = 1}),
              "media start must be finite and non-negative");
    EXPECT_EQ(track_error({.trim_end_seconds = 1}, title), "visual media target must be an existing image entity");
}

TEST(ThreeDChecks, FollowTheirRules) {
    const auto light_error = [](auto change) {
        Light3d light;
        change(light);
        const auto checked = validate_light_3d(light);
        return checked ? std::string() : describe(checked.error());
    };
    EXPECT_EQ(light_error([](Light3d& l) { l.shadow_map_resolution = 768; }),
              "light shadow-map settings are outside the supported range");
    EXPECT_EQ(light_error([](Light3d& l) { l.casts_shadows = false, l.shadow_map_resolution = 768; }), "");
    EXPECT_EQ(light_error([](Light3d& l) { l.kind = LightKind3d::Spot, l.direction = {}; }),
              "light direction must be non-zero");
    EXPECT_EQ(light_error([](Light3d& l) {
                  l.kind = LightKind3d::Directional, l.direction = {1e20f, 0, 0};
              }),
              "light direction must be non-zero");
    EXPECT_EQ(light_error([](Light3d& l) { l.kind = LightKind3d::Spot, l.outer_angle_degrees = 180; }),
              "spot light cone angles are invalid");
    EXPECT_EQ(light_error([](Light3d& l) { l.range = -1; }), "light range is outside the supported range");
    EXPECT_EQ(light_error([](Light3d& l) { l.kind = LightKind3d::Ambient, l.range = -1; }), "");
    EXPECT_EQ(light_error([](Light3d& l) { l.area_width = std::nanf(""); }), "3D values must be finite");

    Project project = project_of({{box, rectangle(1, 1)}, {title, text("t")}});
    project.entities_3d.insert(title, Entity3d{.geometry = SphereGeometry3d{}});
    EXPECT_EQ(describe(validate_project_3d(project).error()),
              "entity 00000000-0000-4000-8000-000000000004 does not support the requested 3D geometry");
    project.entities_3d = {};
    project.entities_3d.insert(box, Entity3d{.geometry = MeshGeometry3d{.asset = 0xabc}});
    EXPECT_EQ(describe(validate_project_3d(project).error()), "missing 3D mesh 0000000000000abc");
    project.entities_3d = {};
    Entity3d matcapped;
    matcapped.material.matcap_texture = 5;
    project.entities_3d.insert(box, matcapped);
    EXPECT_TRUE(validate_project_3d(project)) << "the matcap slot is not looked up";
}

} // namespace
} // namespace corvane::document
