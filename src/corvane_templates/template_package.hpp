#pragma once

#include "corvane_base/result.hpp"
#include "corvane_base/word_table.hpp"
#include "corvane_document/fragment/fragment_error.hpp"
#include "corvane_document/project/project.hpp"

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// A component template: a small ready-made project, what the gallery says of it, and the slots where the user may
// put a text, a colour or an image of their own before it becomes a project of their document.
namespace corvane::templates {

enum class TemplateCategory : std::uint8_t { Logo, Title, Social, Ui, Product, LowerThird, Testimonial, Loader };
inline constexpr auto template_category_words = word_table<TemplateCategory>({
    {TemplateCategory::Logo, "logo"},
    {TemplateCategory::Title, "title"},
    {TemplateCategory::Social, "social"},
    {TemplateCategory::Ui, "ui"},
    {TemplateCategory::Product, "product"},
    {TemplateCategory::LowerThird, "lower_third"},
    {TemplateCategory::Testimonial, "testimonial"},
    {TemplateCategory::Loader, "loader"},
});

/// A label chosen for the gallery's filter, not computed from the frame.
enum class TemplateAspectRatio : std::uint8_t { Landscape, Square, Portrait, Vertical };
inline constexpr auto template_aspect_ratio_words = word_table<TemplateAspectRatio>({
    {TemplateAspectRatio::Landscape, "16:9"},
    {TemplateAspectRatio::Square, "1:1"},
    {TemplateAspectRatio::Portrait, "4:5"},
    {TemplateAspectRatio::Vertical, "9:16"},
});

/// How the gallery plays the template in its tile.
struct TemplatePreview {
    double start_seconds = 0;
    double duration_seconds = 0;
    double poster_time_seconds = 0; ///< The still shown while the tile is not hovered.
    double fps = 30;
    bool looping = true;
    bool operator==(const TemplatePreview&) const = default;
};

/// Two slot ids are equal when their texts are, byte for byte.
struct SlotId {
    std::string text;
    bool operator==(const SlotId&) const = default;
};
/// `SlotId("headline")`.
std::ostream& operator<<(std::ostream& out, const SlotId& id);

/// A colour slot writes into each of its targets.
struct BackgroundTarget {
    bool operator==(const BackgroundTarget&) const = default;
};
/// The fill colour of a shape whose fill has a paint.
struct ShapeFillTarget {
    document::EntityID entity;
    bool operator==(const ShapeFillTarget&) const = default;
};
/// The stroke colour of a shape that has a stroke.
struct ShapeStrokeTarget {
    document::EntityID entity;
    bool operator==(const ShapeStrokeTarget&) const = default;
};
struct TextFillTarget {
    document::EntityID entity;
    bool operator==(const TextFillTarget&) const = default;
};
using TemplateColorTarget = std::variant<BackgroundTarget, ShapeFillTarget, ShapeStrokeTarget, TextFillTarget>;

/// Replaces the content of a text entity; `max_characters` counts Unicode scalar values.
struct TextSlot {
    document::EntityID target;
    std::uint32_t max_characters = 0;
    bool operator==(const TextSlot&) const = default;
};
/// Replaces the picture of an image entity.
struct MediaSlot {
    document::EntityID target;
    bool operator==(const MediaSlot&) const = default;
};
struct ColorSlot {
    std::vector<TemplateColorTarget> targets;
    bool operator==(const ColorSlot&) const = default;
};
using TemplateSlotKind = std::variant<TextSlot, MediaSlot, ColorSlot>;

struct TemplateSlot {
    SlotId id;
    std::string name; ///< The label of its field.
    TemplateSlotKind kind;
    bool operator==(const TemplateSlot&) const = default;
};

struct TemplatePackage {
    std::string slug; ///< Unique among the built-ins; the scripts name the template by it.
    std::string name; ///< Also the name of every project made from it.
    std::string description;
    TemplateCategory category = TemplateCategory::Logo;
    std::vector<std::string> tags;
    TemplateAspectRatio aspect_ratio = TemplateAspectRatio::Landscape;
    double duration_seconds = 0; ///< Equals the project's timeline duration.
    TemplatePreview preview;
    document::Project project;
    std::vector<TemplateSlot> slots; ///< In the order the form shows them.
};

struct TemplateError {
    enum class Kind : std::uint8_t {
        Fragment,
        InvalidPackage,
        UnknownSlot,
        DuplicateReplacement,
        SlotTypeMismatch,
        MissingTarget,
        TextTooLong,
        InvalidMedia,
        InvalidColor,
    };
    Kind kind = Kind::InvalidPackage;
    document::FragmentError fragment; ///< For `Fragment`.
    std::string_view reason;          ///< For `InvalidPackage`.
    SlotId slot;                      ///< For the slot kinds.
    std::uint32_t maximum = 0;        ///< For `TextTooLong`.
    bool operator==(const TemplateError&) const = default;
};

/// The text shown to the user, such as "slot initial accepts at most 3 characters".
std::string describe(const TemplateError& error);
/// The variant's name and its payload, such as `TextTooLong { slot: SlotId("initial"), maximum: 3 }`.
std::ostream& operator<<(std::ostream& out, const TemplateError& error);

TemplateError invalid_package(std::string_view reason);
TemplateError slot_error(TemplateError::Kind kind, const SlotId& slot);

/// Checks metadata, preview timing, the timeline's length and every slot's targets, stopping at the first problem,
/// which is always `InvalidPackage`.
Result<void, TemplateError> validate_template_package(const TemplatePackage& package);

/// The entity a slot target names; none for the background.
std::optional<document::EntityID> target_entity(const TemplateColorTarget& target);

} // namespace corvane::templates
