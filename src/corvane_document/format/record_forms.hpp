#pragma once

#include "corvane_document/scene/scene.hpp"
#include "corvane_json/codec/form.hpp"

// The JSON form of every record of a document. With this header, `json::encode`, `json::decode`, `json::write` and
// the tables of other files can hold any of them. Reading runs each record's own checks.

namespace corvane::document {

// Enumerations
const json::Form<StrokeAlignment>& json_form(json::Of<StrokeAlignment>);
const json::Form<StrokeCap>& json_form(json::Of<StrokeCap>);
const json::Form<StrokeJoin>& json_form(json::Of<StrokeJoin>);
const json::Form<BlendMode>& json_form(json::Of<BlendMode>);
const json::Form<ImageFormat>& json_form(json::Of<ImageFormat>);
const json::Form<FontStyle>& json_form(json::Of<FontStyle>);
const json::Form<TextAlignment>& json_form(json::Of<TextAlignment>);
const json::Form<TextSizing>& json_form(json::Of<TextSizing>);
const json::Form<MaskMode>& json_form(json::Of<MaskMode>);
const json::Form<TextMotionGranularity>& json_form(json::Of<TextMotionGranularity>);
const json::Form<StepPosition>& json_form(json::Of<StepPosition>);
const json::Form<TextTransitionKind>& json_form(json::Of<TextTransitionKind>);
const json::Form<TextDisplacementSide>& json_form(json::Of<TextDisplacementSide>);
const json::Form<TextRevealStyle>& json_form(json::Of<TextRevealStyle>);
const json::Form<EffectParameter>& json_form(json::Of<EffectParameter>);
const json::Form<MaskParameter>& json_form(json::Of<MaskParameter>);
const json::Form<TrackBlend>& json_form(json::Of<TrackBlend>);
const json::Form<ClipPhase>& json_form(json::Of<ClipPhase>);
const json::Form<ClipAnchor>& json_form(json::Of<ClipAnchor>);
const json::Form<MotionPathPositioning>& json_form(json::Of<MotionPathPositioning>);
const json::Form<TimelinePlayback>& json_form(json::Of<TimelinePlayback>);
const json::Form<MediaKind>& json_form(json::Of<MediaKind>);
const json::Form<MediaEndBehavior>& json_form(json::Of<MediaEndBehavior>);
const json::Form<TextureImageFormat>& json_form(json::Of<TextureImageFormat>);
const json::Form<ShadingModel3d>& json_form(json::Of<ShadingModel3d>);
const json::Form<TextureWrap3d>& json_form(json::Of<TextureWrap3d>);
const json::Form<LightKind3d>& json_form(json::Of<LightKind3d>);

// Values and geometry
const json::Form<Color>& json_form(json::Of<Color>);
const json::Form<Position>& json_form(json::Of<Position>);
const json::Form<Size>& json_form(json::Of<Size>);
const json::Form<Vector3>& json_form(json::Of<Vector3>);
const json::Form<Frame>& json_form(json::Of<Frame>);
const json::Form<Transform>& json_form(json::Of<Transform>);
const json::Form<PathNode>& json_form(json::Of<PathNode>);
const json::Form<PathSubpath>& json_form(json::Of<PathSubpath>);
const json::Form<PathGeometry>& json_form(json::Of<PathGeometry>);
const json::Form<ArcGeometry>& json_form(json::Of<ArcGeometry>);
const json::Form<StarGeometry>& json_form(json::Of<StarGeometry>);
const json::Form<ShapeGeometry>& json_form(json::Of<ShapeGeometry>);

// Fills, strokes and effects
const json::Form<GradientStop>& json_form(json::Of<GradientStop>);
const json::Form<FillPaint>& json_form(json::Of<FillPaint>);
const json::Form<WireFill>& json_form(json::Of<WireFill>);
const json::Form<WireStroke>& json_form(json::Of<WireStroke>);
const json::Form<WireEffectInstance>& json_form(json::Of<WireEffectInstance>);

// Entities and groups
const json::Form<Shape>& json_form(json::Of<Shape>);
const json::Form<ImageEntity>& json_form(json::Of<ImageEntity>);
const json::Form<TextStyle>& json_form(json::Of<TextStyle>);
const json::Form<TextEntity>& json_form(json::Of<TextEntity>);
const json::Form<EntityKind>& json_form(json::Of<EntityKind>);
const json::Form<Entity>& json_form(json::Of<Entity>);
const json::Form<HierarchyNode>& json_form(json::Of<HierarchyNode>);
const json::Form<WireGroupClip>& json_form(json::Of<WireGroupClip>);
const json::Form<GroupMask>& json_form(json::Of<GroupMask>);
const json::Form<GroupRole>& json_form(json::Of<GroupRole>);
const json::Form<Group>& json_form(json::Of<Group>);

// Tracks
const json::Form<Easing>& json_form(json::Of<Easing>);
const json::Form<CounterFormat>& json_form(json::Of<CounterFormat>);
const json::Form<CounterValue>& json_form(json::Of<CounterValue>);
const json::Form<KeyframeValue>& json_form(json::Of<KeyframeValue>);
const json::Form<Keyframe>& json_form(json::Of<Keyframe>);
const json::Form<AnimatedProperty>& json_form(json::Of<AnimatedProperty>);
const json::Form<PropertyTrack>& json_form(json::Of<PropertyTrack>);

// Clips
const json::Form<AnimationCohort>& json_form(json::Of<AnimationCohort>);
const json::Form<MotionPathOrientation>& json_form(json::Of<MotionPathOrientation>);
const json::Form<MotionPath>& json_form(json::Of<MotionPath>);
const json::Form<TextTransitionParameters>& json_form(json::Of<TextTransitionParameters>);
const json::Form<TextRevealParameters>& json_form(json::Of<TextRevealParameters>);
const json::Form<ClipFill>& json_form(json::Of<ClipFill>);
const json::Form<RepeatCount>& json_form(json::Of<RepeatCount>);
const json::Form<ClipRepeat>& json_form(json::Of<ClipRepeat>);
const json::Form<AnimationClip>& json_form(json::Of<AnimationClip>);
const json::Form<TimelineSettings>& json_form(json::Of<TimelineSettings>);
const json::Form<Timeline>& json_form(json::Of<Timeline>);

// Fonts and media
const json::Form<FontAsset>& json_form(json::Of<FontAsset>);
const json::Form<PixelDimensions>& json_form(json::Of<PixelDimensions>);
const json::Form<AudioStreamMetadata>& json_form(json::Of<AudioStreamMetadata>);
const json::Form<MediaProvenance>& json_form(json::Of<MediaProvenance>);
const json::Form<MediaMetadata>& json_form(json::Of<MediaMetadata>);
const json::Form<MediaAsset>& json_form(json::Of<MediaAsset>);
const json::Form<MediaPlayback>& json_form(json::Of<MediaPlayback>);
const json::Form<MediaTrack>& json_form(json::Of<MediaTrack>);

// The 3D stage
const json::Form<Camera3d>& json_form(json::Of<Camera3d>);
const json::Form<RenderSettings3d>& json_form(json::Of<RenderSettings3d>);
const json::Form<Light3d>& json_form(json::Of<Light3d>);

// 3D bodies
const json::Form<TextureWrapping3d>& json_form(json::Of<TextureWrapping3d>);
const json::Form<Material3d>& json_form(json::Of<Material3d>);
const json::Form<EntityGeometry3d>& json_form(json::Of<EntityGeometry3d>);
const json::Form<Entity3d>& json_form(json::Of<Entity3d>);
const json::Form<WireTexture>& json_form(json::Of<WireTexture>);
const json::Form<MeshVertex3d>& json_form(json::Of<MeshVertex3d>);
const json::Form<MeshPrimitive3d>& json_form(json::Of<MeshPrimitive3d>);
const json::Form<WireMesh>& json_form(json::Of<WireMesh>);

// Fragments and components
const json::Form<DocumentFragment>& json_form(json::Of<DocumentFragment>);
const json::Form<FragmentImport>& json_form(json::Of<FragmentImport>);
const json::Form<ComponentDefinition>& json_form(json::Of<ComponentDefinition>);
const json::Form<ComponentValueOverride<WireFill>>& json_form(json::Of<ComponentValueOverride<WireFill>>);
const json::Form<ComponentValueOverride<WireStroke>>& json_form(json::Of<ComponentValueOverride<WireStroke>>);
const json::Form<ComponentStyleOverride>& json_form(json::Of<ComponentStyleOverride>);
const json::Form<ComponentInstance>& json_form(json::Of<ComponentInstance>);

// The scene
const json::Form<Project>& json_form(json::Of<Project>);
const json::Form<Mark>& json_form(json::Of<Mark>);
const json::Form<Scene>& json_form(json::Of<Scene>);

} // namespace corvane::document
