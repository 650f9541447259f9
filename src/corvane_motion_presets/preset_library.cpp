#include "corvane_motion_presets/preset_library.hpp"

#include "corvane_document/format/record_forms.hpp"
#include "corvane_json/codec/codec.hpp"
#include "corvane_json/codec/record.hpp"
#include "corvane_json/codec/variant.hpp"
#include "corvane_motion_presets/preset_validation.hpp"

#include <fmt/format.h>

namespace corvane::motion_presets {

using namespace json;

// clang-format off
const Form<PresetCompatibility>& json_form(Of<PresetCompatibility>) { return word_form<preset_compatibility_words>; }

const Form<PresetClip>& json_form(Of<PresetClip>) {
    static constexpr auto form = record<PresetClip>("PresetClip",
        required<&PresetClip::name>("name"),
        required<&PresetClip::phase>("phase"),
        nullable<&PresetClip::cohort_name>("cohort_name"),
        required<&PresetClip::anchor>("anchor"),
        nullable<&PresetClip::motion_path>("motion_path"),
        required<&PresetClip::start_offset_seconds>("start_offset_seconds"),
        required<&PresetClip::duration_seconds>("duration_seconds"),
        nullable<&PresetClip::repeat_period_seconds>("repeat_period_seconds"),
        required<&PresetClip::fill>("fill"),
        required<&PresetClip::repeat>("repeat"),
        required<&PresetClip::tracks>("tracks"));
    return form;
}

const Form<MotionPreset>& json_form(Of<MotionPreset>) {
    static constexpr auto form = record<MotionPreset>("MotionPreset",
        required<&MotionPreset::id>("id"),
        required<&MotionPreset::name>("name"),
        required<&MotionPreset::description>("description"),
        required<&MotionPreset::tags>("tags"),
        required<&MotionPreset::favorite>("favorite"),
        required<&MotionPreset::compatibility>("compatibility"),
        required<&MotionPreset::clips>("clips"));
    return form;
}

const Form<NamedEasingPattern>& json_form(Of<NamedEasingPattern>) {
    static constexpr auto form = record<NamedEasingPattern>("NamedEasingPattern",
        required<&NamedEasingPattern::name>("name"),
        required<&NamedEasingPattern::segments>("segments"));
    return form;
}

const Form<MotionPresetLibrary>& json_form(Of<MotionPresetLibrary>) {
    static constexpr auto form = record<MotionPresetLibrary>("MotionPresetLibrary",
        required<&MotionPresetLibrary::schema_version>("schema_version"),
        required<&MotionPresetLibrary::presets>("presets"),
        defaulted<&MotionPresetLibrary::easings>("easings"));
    return form;
}
// clang-format on

std::string format_preset_library_error(const PresetLibraryError& error) {
    using enum PresetLibraryError::Kind;
    switch (error.kind) {
    case EmptyPreset: return "a motion preset requires at least one clip";
    case MixedTargets: return "captured clips must share one source target";
    case InvalidTiming: return "preset timing is invalid";
    case InvalidText: return fmt::format("preset {} is invalid", error.what);
    case InvalidTrack: return fmt::format("preset track is invalid: {}", error.message);
    case UnsupportedSchema: return fmt::format("unsupported preset library schema {}", error.version);
    case DuplicatePreset: return fmt::format("duplicate preset identity {}", error.preset.to_string());
    case DuplicateEasing: return fmt::format("duplicate named easing {}", error.message);
    case EmptyEasing: return "a named easing requires at least one segment";
    case InvalidEasing: return "named easing contains an invalid curve";
    case LimitExceeded: return fmt::format("preset library exceeds {} limit", error.what);
    case Codec: return fmt::format("preset library codec failed: {}", error.message);
    case Io: return fmt::format("preset library I/O failed: {}", error.cause.message());
    }
    std::unreachable();
}

Result<std::string, json::Error> write_preset_library_json(const MotionPresetLibrary& library) {
    return json::encode(library, Layout::Pretty);
}

Result<MotionPresetLibrary, PresetLibraryError> parse_preset_library(std::string_view bytes) {
    if (bytes.size() > max_library_file_bytes)
        return fail(PresetLibraryError{.kind = PresetLibraryError::Kind::LimitExceeded, .what = "file bytes"});
    auto library = json::decode_text<MotionPresetLibrary>(bytes);
    if (!library)
        return fail(PresetLibraryError{.kind = PresetLibraryError::Kind::Codec, .message = describe(library.error())});
    CORVANE_TRY(validate_preset_library(*library));
    return std::move(*library);
}

} // namespace corvane::motion_presets
