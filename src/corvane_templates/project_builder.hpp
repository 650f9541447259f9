#pragma once

#include "corvane_base/bytes.hpp"
#include "corvane_base/uuid.hpp"
#include "corvane_document/project/project.hpp"
#include "corvane_editor_core/animation/animation_preset.hpp"

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace corvane::templates {

/// The colours the built-in pieces are drawn in.
namespace palette {
inline constexpr document::Color ink{0.055f, 0.065f, 0.08f, 1};
inline constexpr document::Color paper{0.96f, 0.97f, 0.98f, 1};
inline constexpr document::Color coral{0.98f, 0.29f, 0.32f, 1};
inline constexpr document::Color violet{0.45f, 0.22f, 0.95f, 1};
inline constexpr document::Color azure{0.08f, 0.48f, 0.96f, 1};
inline constexpr document::Color teal{0.04f, 0.78f, 0.78f, 1};
inline constexpr document::Color amber{1.0f, 0.78f, 0.1f, 1};
inline constexpr document::Color slate{0.43f, 0.46f, 0.52f, 1};
} // namespace palette

/// The ease of every keyframe a track is given unless it names its own: a quick start that settles softly.
inline constexpr document::CubicBezierEasing settle_easing{0.22f, 1.0f, 0.36f, 1.0f};

/// One keyframe of a track: where it sits in the clip (0..1) and its value.
struct Key {
    float position = 0;
    document::KeyframeValue value;
};

/// A property track before it has ids. `track()` makes one.
struct TrackSpec {
    document::AnimatedProperty property;
    document::TrackBlend blend = document::TrackBlend::Replace;
    std::vector<Key> keys;
    document::Easing easing = settle_easing;
};

/// Keys given out of order are sorted when the track is built.
TrackSpec track(document::AnimatedProperty property, document::TrackBlend blend, std::initializer_list<Key> keys,
                document::Easing easing = settle_easing);

// Recipes that many pieces share. Each multiplies or adds onto the layer's own value, so it works wherever the layer
// stands.
/// Scale 0.25 → 1.08 → 1 while fading in.
std::vector<TrackSpec> pop_in();
/// Scale 1 → 1.06 → 1.
std::vector<TrackSpec> pulse();
/// Opacity from 0 to 1.
std::vector<TrackSpec> fade_in();
/// Opacity from 1 to 0.
std::vector<TrackSpec> fade_out();
/// Arrives from `offset` units below its place (negative: from above).
std::vector<TrackSpec> rise(float offset);
/// Arrives from `offset` units right of its place (negative: from the left).
std::vector<TrackSpec> slide_x(float offset);

/// A 1 x 1 opaque red PNG, the picture a media slot shows until the user gives it one.
SharedBytes placeholder_png();

/// Writes a project the way one describes it: canvas, background, layers bottom first, groups, then clips.
///
/// Every layer has a name, and later calls name layers by it. A name names the layer added last under it, so a group
/// called like one of its children is what a clip on that name animates; `entity_id()` and `group_id()` look in their
/// own kind only. Modifiers (`stroke`, `opacity`, `edit_last`, …) change the layer added last; `loop_every` and
/// `edit_clip` change the clip added last. Layer positions are the top-left corner of the layer's box, in canvas
/// units; every other part of a layer's transform starts as the identity. Text is Roboto 400 with a line height of
/// 1.08 times its size, starts aligned and sits in a fixed box. Ids come from the `IdSource` given, so a seeded
/// source gives the same project every time. Asking for a name that no layer has, or modifying a layer of the wrong
/// kind, is a mistake in the calling code and stops the program.
///
///     using namespace palette;
///     IdSource ids;
///     Project logo = ProjectBuilder("Logo Pop", {1080, 1080}, ids)
///         .background(ink)
///         .duration(2.4)
///         .gradient_rectangle("Logo tile", {340, 340}, {400, 400}, 96, violet, teal)
///         .text("Logo", {435, 362}, "M", 250, {220, 300}, paper)
///         .group("Logo", {"Logo tile", "Logo"})
///         .clip("Logo pop", "Logo", ClipPhase::In, 0, 0.9, pop_in())
///         .clip("Logo settle", "Logo", ClipPhase::Loop, 0.9, 1.2, pulse())
///         .preset(AnimationPreset::FadeIn, "Logo tile", 0.2)
///         .build();
class ProjectBuilder {
public:
    /// A new project with its canvas at the origin, white, with a 5 s timeline at 60 fps.
    ProjectBuilder(std::string name, document::Size canvas, IdSource& ids);

    ProjectBuilder& background(document::Color color);
    /// The timeline's length in seconds.
    ProjectBuilder& duration(double seconds);
    ProjectBuilder& frame_rate(double frames_per_second);

    // Layers, each placed above the ones before it at the top of the tree.
    ProjectBuilder& rectangle(std::string name, document::Position at, document::Size size, float corner_radius,
                              document::Color fill);
    ProjectBuilder& ellipse(std::string name, document::Position at, document::Size size, document::Color fill);
    /// Any geometry with a solid fill; `std::nullopt` for an outline only (give it a `stroke`).
    ProjectBuilder& shape(std::string name, document::Position at, document::ShapeGeometry geometry,
                          std::optional<document::Color> fill);
    /// A rectangle painted with a linear gradient from its top-left to its bottom-right corner.
    ProjectBuilder& gradient_rectangle(std::string name, document::Position at, document::Size size,
                                       float corner_radius, document::Color from, document::Color to);
    ProjectBuilder& text(std::string name, document::Position at, std::string content, float font_size,
                         document::Size box, document::Color fill);
    /// An encoded image shown at `display` size.
    ProjectBuilder& image(std::string name, document::Position at, SharedBytes bytes, document::ImageFormat format,
                          document::Size intrinsic, document::Size display);
    /// The placeholder picture, to be replaced by the user.
    ProjectBuilder& media_placeholder(std::string name, document::Position at, document::Size display);

    // Modifiers of the layer added last.
    /// A centred, butt-capped, mitred outline; on a shape.
    ProjectBuilder& stroke(document::Color color, float width);
    ProjectBuilder& opacity(float opacity);
    /// Radians, about the layer's origin.
    ProjectBuilder& rotation(float radians);
    /// Weight (1..1000) and alignment of a text.
    ProjectBuilder& text_weight(std::uint16_t weight);
    ProjectBuilder& text_alignment(document::TextAlignment alignment);
    ProjectBuilder& letter_spacing(float spacing);
    /// An effect on the entity added last, under an id of its own, above its other effects.
    ProjectBuilder& effect(document::Effect effect);
    /// Paints the fill of the shape added last (a gradient's points lie in the shape's own units). A solid paint
    /// keeps the fill's colour. A gradient's stops are drawn multiplied by the fill's colour, so a gradient sets that
    /// colour to white and shows its stops as they are given; an animation of the fill colour then tints them.
    ProjectBuilder& fill_paint(document::FillPaint paint);
    /// Puts the shape or text added last into the 3D scene.
    ProjectBuilder& three_d(document::Entity3d state);
    /// Anything else of the layer added last (an entity; a group when a group was added last).
    ProjectBuilder& edit_last(const std::function<void(document::Entity&)>& edit);
    ProjectBuilder& edit_last_group(const std::function<void(document::Group&)>& edit);

    /// Gathers named layers of the top level, in the order given, into a new group at the top.
    ProjectBuilder& group(std::string name, std::initializer_list<std::string_view> children);

    /// A mask on the group added last, above its other masks; `last_mask()` names it to a track.
    ProjectBuilder& mask(document::MaskMode kind, document::ShapeGeometry geometry, document::Transform transform = {},
                         float opacity = 1);
    /// The camera and the look of the project's 3D scene.
    ProjectBuilder& camera_3d(document::Camera3d camera, document::RenderSettings3d settings = {});
    /// A light of the project's 3D scene.
    ProjectBuilder& light(document::Light3d light);
    /// Makes the named top-level group, with its clips, into a component definition under `name`, and puts its first
    /// linked instance where the group was, under the group's name; clips on the group itself come after. The
    /// group's children keep no names here.
    ProjectBuilder& component(std::string name, std::string_view group);
    /// Another linked instance of the named component, at the top, its group placed at `at`.
    ProjectBuilder& instance(std::string name, std::string_view component, document::Position at,
                             document::StyleOverrideMap overrides = {});

    /// A clip on the named layer: anchored at its centre, holding its first pose before it starts and its last after.
    ProjectBuilder& clip(std::string name, std::string_view target, document::ClipPhase phase, double start,
                         double duration, std::vector<TrackSpec> tracks);
    /// One of the editor's built-in animations on the named layer; a duration of 0 takes the animation's own.
    ProjectBuilder& preset(editor_core::AnimationPreset preset, std::string_view target, double start,
                           double duration = 0);
    /// Repeats the clip added last for as long as it lasts, `period` seconds a cycle.
    ProjectBuilder& loop_every(double period, bool alternate = false);
    ProjectBuilder& edit_clip(const std::function<void(document::AnimationClip&)>& edit);

    /// The layer added last under the name.
    document::HierarchyNode node(std::string_view name) const;
    document::EntityID entity_id(std::string_view name) const;
    document::GroupID group_id(std::string_view name) const;
    document::MaskID last_mask() const;
    document::EffectID last_effect() const;
    /// The id that the named component's content gave an entity, for a style override of an instance.
    document::EntityID component_entity(std::string_view component, std::string_view entity) const;
    const document::Project& project() const { return project_; }

    document::Project build() &&;
    document::Project build() const& { return project_; }

private:
    ProjectBuilder& add_entity(std::string name, document::Position at, document::EntityKind kind);
    document::Entity& last_entity();
    document::AnimationClip& last_clip();

    document::Project project_;
    IdSource* ids_;
    std::int32_t next_z_ = 0;
    std::unordered_map<std::string, document::EntityID> entities_;
    std::unordered_map<std::string, document::GroupID> groups_;
    std::unordered_map<std::string, document::HierarchyNode> layers_;
    std::optional<document::HierarchyNode> last_layer_;
    std::optional<document::ClipID> last_clip_;
    std::optional<document::MaskID> last_mask_;
    std::unordered_map<std::string, document::ComponentID> components_;
};

} // namespace corvane::templates
