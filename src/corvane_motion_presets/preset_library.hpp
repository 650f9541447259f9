#pragma once

#include "corvane_base/uuid.hpp"
#include "corvane_base/word_table.hpp"
#include "corvane_document/types/animation_clip.hpp"
#include "corvane_json/error.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <system_error>
#include <vector>

// The user's captured motion presets and named easings, kept in one JSON file.

namespace corvane::motion_presets {

inline constexpr std::uint32_t current_library_schema = 1;
inline constexpr std::size_t max_presets = 2048;
inline constexpr std::size_t max_named_easings = 2048;
inline constexpr std::size_t max_clips_per_preset = 256;
inline constexpr std::size_t max_easing_segments = 256;
inline constexpr std::size_t max_preset_text_bytes = 4096;
inline constexpr std::size_t max_library_file_bytes = 64 * 1024 * 1024;

/// The kind of entity a preset was captured from; `Any` for a group.
enum class PresetCompatibility : std::uint8_t { Any, Shape, Text, Image };
inline constexpr auto preset_compatibility_words = word_table<PresetCompatibility>({
    {PresetCompatibility::Any, "any"},
    {PresetCompatibility::Shape, "shape"},
    {PresetCompatibility::Text, "text"},
    {PresetCompatibility::Image, "image"},
});

/// A captured clip without its own identity and target; the other fields mean what they mean in a clip.
struct PresetClip {
    std::string name;
    document::ClipPhase phase = document::ClipPhase::Custom;
    std::optional<std::string> cohort_name;
    document::ClipAnchor anchor = document::ClipAnchor::Center;
    std::optional<document::MotionPath> motion_path;
    /// From the start of the earliest captured clip.
    double start_offset_seconds = 0;
    double duration_seconds = 1;
    std::optional<double> repeat_period_seconds;
    document::ClipFill fill;
    document::ClipRepeat repeat;
    std::vector<document::PropertyTrack> tracks;
    bool operator==(const PresetClip&) const = default;
};

struct MotionPreset {
    Uuid id;
    std::string name;
    std::string description;
    std::vector<std::string> tags;
    bool favorite = false;
    PresetCompatibility compatibility = PresetCompatibility::Any;
    std::vector<PresetClip> clips;
    bool operator==(const MotionPreset&) const = default;
};

struct NamedEasingPattern {
    std::string name;
    std::vector<document::Easing> segments;
    bool operator==(const NamedEasingPattern&) const = default;
};

struct MotionPresetLibrary {
    std::uint32_t schema_version = current_library_schema;
    std::vector<MotionPreset> presets;
    std::vector<NamedEasingPattern> easings;
    bool operator==(const MotionPresetLibrary&) const = default;
};

struct PresetLibraryError {
    enum class Kind : std::uint8_t {
        EmptyPreset,
        MixedTargets,
        InvalidTiming,
        InvalidText,
        InvalidTrack,
        UnsupportedSchema,
        DuplicatePreset,
        DuplicateEasing,
        EmptyEasing,
        InvalidEasing,
        LimitExceeded,
        Codec,
        Io,
    };
    Kind kind = Kind::EmptyPreset;
    /// The field of `InvalidText`, or what passed its limit for `LimitExceeded`.
    std::string_view what;
    /// The track rule's text, the duplicate easing's name, or the JSON reader's or writer's message.
    std::string message;
    std::uint32_t version = 0; ///< For `UnsupportedSchema`.
    Uuid preset;               ///< For `DuplicatePreset`.
    std::error_code cause;     ///< For `Io`.
    bool operator==(const PresetLibraryError&) const = default;
};
std::string format_preset_library_error(const PresetLibraryError& error);
inline std::string describe(const PresetLibraryError& error) { return format_preset_library_error(error); }

/// The file's pretty JSON. It does not validate; it fails only for a number that is not finite.
Result<std::string, json::Error> write_preset_library_json(const MotionPresetLibrary& library);
/// Decodes the file's bytes and returns the library only if it passes `validate_preset_library`.
Result<MotionPresetLibrary, PresetLibraryError> parse_preset_library(std::string_view bytes);

} // namespace corvane::motion_presets
