#pragma once

#include "corvane_base/word_table.hpp"
#include "corvane_document/media/media_track.hpp"
#include "corvane_document/types/stroke.hpp"
#include "corvane_document/types/values.hpp"
#include "corvane_intent/intent_type.hpp"

#include <cstdint>
#include <variant>
#include <vector>

namespace corvane::intent {

enum class Primitive : std::uint8_t { Rectangle, Ellipse, Arc, Star, Line, Text };
inline constexpr auto primitive_words = word_table<Primitive>({
    {Primitive::Rectangle, "rectangle"},
    {Primitive::Ellipse, "ellipse"},
    {Primitive::Arc, "arc"},
    {Primitive::Star, "star"},
    {Primitive::Line, "line"},
    {Primitive::Text, "text"},
});

enum class FillKind : std::uint8_t { Solid, LinearGradient, RadialGradient };
inline constexpr auto fill_kind_words = word_table<FillKind>({
    {FillKind::Solid, "solid"},
    {FillKind::LinearGradient, "linear_gradient"},
    {FillKind::RadialGradient, "radial_gradient"},
});

/// The ranges that new values of shape edits are held to, by their decoder and again by their handler. A geometry
/// is held to the document's own rules, which its edit sends back whole.
inline constexpr float min_border_width = 0.1f;
inline constexpr float max_border_width = 200;
inline constexpr float min_gradient_radius = 0.01f;
inline constexpr float max_gradient_radius = 2;

struct RectangleEdit {
    float width = 0;
    float height = 0;
    float corner_radius = 0;
};

struct EllipseEdit {
    float width = 0;
    float height = 0;
};

struct ArcEdit {
    float sweep_angle_degrees = 0;
    float center_x = 0;
    float center_y = 0;
    float radius_x = 0;
    float radius_y = 0;
    float start_angle_degrees = 0;
    float inner_radius = 0;
};

struct StarEdit {
    float center_x = 0;
    float center_y = 0;
    float outer_radius = 0;
    float inner_radius = 0;
    std::uint16_t point_count = 0;
    float rotation_degrees = 0;
};

struct LineEdit {
    float x1 = 0;
    float y1 = 0;
    float x2 = 0;
    float y2 = 0;
};

/// The geometries that the inspector edits by numbers; polygons and paths are edited on the canvas.
using ShapeGeometryEdit = std::variant<RectangleEdit, EllipseEdit, ArcEdit, StarEdit, LineEdit>;

struct GradientStopEdit {
    float offset = 0;
    document::Color color{};
};

struct AddPrimitive {
    static constexpr IntentType type{"add_primitive", ModeGate::Edit};
    Primitive primitive{};
    /// The new layer's name, as the interface's language has it; the program's own when none is given.
    std::optional<std::string> name;
};

struct SetEntityTransformProperties {
    static constexpr IntentType type{"set_entity_transform_properties", ModeGate::Edit};
    Reference project;
    Reference entity;
    float x = 0;
    float y = 0;
    double rotation_degrees = 0; ///< Wide enough for every rotation that a document holds in radians.
    float opacity = 0;
};

struct SetShapeGeometryProperties {
    static constexpr IntentType type{"set_shape_geometry_properties", ModeGate::Edit};
    Reference project;
    Reference entity;
    ShapeGeometryEdit geometry;
};

struct SetShapeAppearanceProperties {
    static constexpr IntentType type{"set_shape_appearance_properties", ModeGate::Edit};
    Reference project;
    Reference entity;
    bool fill_enabled = false;
    document::Color fill{};
    bool border_enabled = false;
    document::Color border{};
    float border_width = 0;
    document::StrokeAlignment alignment = document::StrokeAlignment::Center;
    document::StrokeCap cap = document::StrokeCap::Butt;
    document::StrokeJoin join = document::StrokeJoin::Miter;
    float miter_limit = 4;
    std::vector<float> dash_pattern;
    float dash_offset = 0;
};

/// The centre and the radius are fractions of the geometry's bounding box.
struct SetShapeFillPaint {
    static constexpr IntentType type{"set_shape_fill_paint", ModeGate::Edit};
    Reference project;
    Reference entity;
    bool enabled = false;
    FillKind kind{};
    document::Color color{};
    std::vector<GradientStopEdit> stops;
    float angle_degrees = 0;
    float center_x = 0;
    float center_y = 0;
    float radius = 0;
};

struct SetImageProperties {
    static constexpr IntentType type{"set_image_properties", ModeGate::Edit};
    Reference project;
    Reference entity;
    float width = 0;
    float height = 0;
    float opacity = 0;
};

struct SetMediaTrackProperties {
    static constexpr IntentType type{"set_media_track_properties", ModeGate::Always};
    Reference project;
    Reference media_track;
    document::MediaEndBehavior end_behavior{};
    double start_seconds = 0;
    double trim_start_seconds = 0;
    double trim_end_seconds = 0;
    double playback_rate = 1;
    bool muted = false;
    bool solo = false;
    float volume = 1;
};

struct ReplaceMedia {
    static constexpr IntentType type{"replace_media", ModeGate::Always};
    Reference project;
    Reference media_track;
};

/// Asks for a new picture behind an image entity, such as a template's media slot.
struct ReplaceImage {
    static constexpr IntentType type{"replace_image", ModeGate::Edit};
    Reference project;
    Reference entity;
};

/// Intents that add an entity or edit its transform, shape, image or media track.
using EntityIntent =
    std::variant<AddPrimitive, SetEntityTransformProperties, SetShapeGeometryProperties, SetShapeAppearanceProperties,
                 SetShapeFillPaint, SetImageProperties, SetMediaTrackProperties, ReplaceMedia, ReplaceImage>;

} // namespace corvane::intent
