#pragma once

#include <cstdint>
#include <string_view>

#include "corvane_base/result.hpp"
#include "corvane_base/uuid.hpp"
#include "corvane_text_motion/catalogue.hpp"

namespace corvane::text_motion {

/// What every text motion operation is asked to do.
struct TextMotionOptions {
    double start_seconds = 0; ///< Where the first unit's clips start on the timeline.
    double duration_seconds = 0.6;
    double stagger_seconds = 0.06; ///< Between the starts of consecutive units.
    double hold_seconds = 1;       ///< Between the in and the out clip of the coordinated preset.
    float distance = 24;           ///< In pixels, of sliding and rising motions.
    TextMotionPreset preset = TextMotionPreset::TypeOn;
    TypeOnAppearance appearance = TypeOnAppearance::Normal; ///< Other than `Normal` only for Type On.
    TextMotionTarget target = TextMotionTarget::Grapheme;
    TextMotionOrder order = TextMotionOrder::Forward;
};

struct TextMotionError {
    enum class Kind : std::uint8_t {
        MissingEntity,
        NotTextEntity,
        MissingClip,
        NotTypeOnClip,
        MissingGroup,
        NotTextUnitGroup,
        EmptyText,
        InvalidTiming,
        InvalidDistance,
        AppearanceRequiresTypeOn,
        Unsupported,
        GenerationFailed,
        IdCollision,
    };
    Kind kind = Kind::GenerationFailed;
    /// The entity, clip or group that the kind names; nil for the others.
    Uuid id;
    /// The preset that `AppearanceRequiresTypeOn` refused.
    TextMotionPreset preset = TextMotionPreset::TypeOn;
    /// For `AppearanceRequiresTypeOn`, `Unsupported` and `GenerationFailed`; one of the texts below.
    std::string_view message;

    bool operator==(const TextMotionError&) const = default;
};

template <class T = void>
using TextMotionResult = Result<T, TextMotionError>;

namespace message {
inline constexpr std::string_view appearance_requires_type_on = "letter appearance is only available for Type On";
inline constexpr std::string_view invalid_source_text = "source text properties are invalid";
inline constexpr std::string_view tracking_requires_graphemes =
    "tracking presets require grapheme units because the document has no tracking channel";
inline constexpr std::string_view blur_requires_text_layer =
    "blur text motion targets a text layer because generated groups do not own effects";
inline constexpr std::string_view segmentation_is_fixed =
    "an existing text-unit group can only reuse its original segmentation";
inline constexpr std::string_view unit_children_must_be_text =
    "generated text-unit groups require direct text entity children";
inline constexpr std::string_view type_on_requires_text_entity = "Type On appearance requires a text entity target";
inline constexpr std::string_view nothing_to_animate =
    "the selection has none of the properties that this preset animates";
inline constexpr std::string_view unit_entity_missing = "text-unit entity is missing";
inline constexpr std::string_view generated_clip_missing = "generated clip is missing";
inline constexpr std::string_view generated_clip_target_missing = "generated clip target is missing";
inline constexpr std::string_view generated_clip_invalid = "generated clip timing or tracks are invalid";
inline constexpr std::string_view neon_glow_failed = "neon pulse glow could not be constructed";
} // namespace message

TextMotionError error_of(TextMotionError::Kind kind, std::string_view message = {});
TextMotionError error_about(TextMotionError::Kind kind, const Uuid& id);

/// The appearance, then the timing, then the distance: the first rule broken is the error.
TextMotionResult<> check_text_motion_options(const TextMotionOptions& options);

} // namespace corvane::text_motion
