#pragma once

#include "corvane_base/bytes.hpp"
#include "corvane_base/ordered_map.hpp"
#include "corvane_base/word_table.hpp"
#include "corvane_document/types/effect.hpp"
#include "corvane_document/types/ids.hpp"
#include "corvane_document/types/paint.hpp"
#include "corvane_document/types/shape_geometry.hpp"
#include "corvane_document/types/stroke.hpp"
#include "corvane_document/types/text.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace corvane::document {

enum class BlendMode : std::uint8_t {
    Normal,
    Multiply,
    Screen,
    Overlay,
    Darken,
    Lighten,
    ColorDodge,
    ColorBurn,
    HardLight,
    SoftLight,
    Difference,
    Exclusion,
};
inline constexpr auto blend_mode_words = word_table<BlendMode>({
    {BlendMode::Normal, "normal"},
    {BlendMode::Multiply, "multiply"},
    {BlendMode::Screen, "screen"},
    {BlendMode::Overlay, "overlay"},
    {BlendMode::Darken, "darken"},
    {BlendMode::Lighten, "lighten"},
    {BlendMode::ColorDodge, "color_dodge"},
    {BlendMode::ColorBurn, "color_burn"},
    {BlendMode::HardLight, "hard_light"},
    {BlendMode::SoftLight, "soft_light"},
    {BlendMode::Difference, "difference"},
    {BlendMode::Exclusion, "exclusion"},
});

struct Shape {
    ShapeGeometry geometry;
    std::optional<WireFill> fill;
    std::optional<WireStroke> stroke;
    float stroke_reveal = 1; ///< The fraction of the stroke that is drawn.
    bool operator==(const Shape&) const = default;
};

enum class ImageFormat : std::uint8_t { Png, Jpeg, Gif, Bmp, WebP };
inline constexpr auto image_format_words = word_table<ImageFormat>({
    {ImageFormat::Png, "png"},
    {ImageFormat::Jpeg, "jpeg"},
    {ImageFormat::Gif, "gif"},
    {ImageFormat::Bmp, "bmp"},
    {ImageFormat::WebP, "web_p"},
});

/// The most pixel memory an image layer decodes to; a larger picture cannot be drawn.
inline constexpr std::uint64_t max_decoded_image_bytes = std::uint64_t{512} << 20;

struct ImageEntity {
    SharedBytes bytes; ///< The encoded image file.
    ImageFormat format = ImageFormat::Png;
    Size intrinsic_size;
    Size display_size;
    float opacity = 1;
    bool operator==(const ImageEntity&) const = default;
};

using EntityKind = std::variant<Shape, ImageEntity, TextEntity>;

struct Entity {
    std::string name;
    Transform transform;
    std::int32_t z = 0; ///< Paint order, lower first.
    bool visible = true;
    bool locked = false;
    BlendMode blend_mode = BlendMode::Normal;
    std::vector<WireEffectInstance> effects;
    EntityKind kind;

    /// Each is null when the entity is of another kind.
    Shape* shape() { return std::get_if<Shape>(&kind); }
    const Shape* shape() const { return std::get_if<Shape>(&kind); }
    ImageEntity* image() { return std::get_if<ImageEntity>(&kind); }
    const ImageEntity* image() const { return std::get_if<ImageEntity>(&kind); }
    TextEntity* text() { return std::get_if<TextEntity>(&kind); }
    const TextEntity* text() const { return std::get_if<TextEntity>(&kind); }

    WireEffectInstance* find_effect(EffectID id);
    const WireEffectInstance* find_effect(EffectID id) const;

    bool operator==(const Entity&) const = default;
};

using EntityMap = OrderedMap<EntityID, Entity>;

/// Named after the kind of its geometry.
Entity new_shape_entity(Shape shape);
Entity new_image_entity(ImageEntity image);
Entity new_text_entity(TextEntity text);

/// Gives an image entity a new picture of `intrinsic` pixels in the box its old one was shown in: at the picture's own
/// aspect, as large as the box holds and centred in it, so that a picture of the box's shape fills it. The entity
/// turns and scales as before. Nothing happens to other kinds; a size that is no size leaves the box as it was.
void show_picture_in_box(Entity& entity, SharedBytes bytes, ImageFormat format, Size intrinsic);

bool validate_effects(const std::vector<WireEffectInstance>& effects);
/// A shape's fill and every effect are valid.
bool validate_entity_paint_and_effects(const Entity& entity);
/// A shape's stroke, or a text's style and display size, are valid.
bool validate_entity_kind_content(const Entity& entity);
/// The transform, a shape's geometry and an image's sizes are numbers that a file can hold and give back.
bool validate_entity_geometry(const Entity& entity);

/// Gives each effect whose id is nil or already used an id derived from its entity and position, so that reading
/// the same document twice gives the same ids.
void ensure_unique_effect_ids(EntityMap& entities);

} // namespace corvane::document
