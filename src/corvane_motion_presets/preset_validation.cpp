#include "corvane_motion_presets/preset_validation.hpp"

#include "corvane_base/utf8.hpp"
#include "corvane_document/types/property_track.hpp"

#include <cmath>
#include <fmt/format.h>
#include <set>

namespace corvane::motion_presets {
namespace {

using Kind = PresetLibraryError::Kind;

PresetLibraryError error_of(Kind kind) { return {.kind = kind}; }
PresetLibraryError limit(std::string_view what) { return {.kind = Kind::LimitExceeded, .what = what}; }

// The document's own text numbers the keyframe; a preset's reader finds it more easily by its id.
std::string track_problem(const document::PropertyTrack& track, const document::PropertyTrackError& error) {
    using enum document::PropertyTrackError::Kind;
    const std::string keyframe = error.keyframe < track.keyframes.size()
                                     ? track.keyframes[error.keyframe].id.to_string()
                                     : fmt::format("{}", error.keyframe);
    switch (error.kind) {
    case PathMorphIncompatible:
        return fmt::format("path morph keyframe {} is incompatible: {}", keyframe, describe(error.morph));
    case KeyframePositionOutOfRange: return fmt::format("keyframe {} position must be between zero and one", keyframe);
    case KeyframeValueMismatch: return fmt::format("keyframe {} value does not match its property", keyframe);
    case PathMorphNeedsReplace:
    case DiscreteNeedsReplace: return document::describe(error);
    }
    std::unreachable();
}

bool has_valid_timing(const PresetClip& clip) {
    const bool start_valid = std::isfinite(clip.start_offset_seconds) && clip.start_offset_seconds >= 0;
    const bool duration_valid = std::isfinite(clip.duration_seconds) && clip.duration_seconds > 0;
    const bool period_valid =
        !clip.repeat_period_seconds || (std::isfinite(*clip.repeat_period_seconds) && *clip.repeat_period_seconds > 0);
    return start_valid && duration_valid && period_valid;
}

Result<void, PresetLibraryError> validate_clip(const PresetClip& clip) {
    CORVANE_TRY(validate_preset_text(clip.name, "clip name"));
    if (!has_valid_timing(clip)) return fail(error_of(Kind::InvalidTiming));
    for (const document::PropertyTrack& track : clip.tracks) {
        const auto verdict = document::validate_property_track(track);
        if (!verdict)
            return fail(
                PresetLibraryError{.kind = Kind::InvalidTrack, .message = track_problem(track, verdict.error())});
    }
    return {};
}

} // namespace

Result<void, PresetLibraryError> validate_preset_text(std::string_view text, std::string_view field) {
    if (text.size() > max_preset_text_bytes || utf8::is_blank(text))
        return fail(PresetLibraryError{.kind = Kind::InvalidText, .what = field});
    return {};
}

Result<void, PresetLibraryError> validate_motion_preset(const MotionPreset& preset) {
    CORVANE_TRY(validate_preset_text(preset.name, "name"));
    if (preset.description.size() > max_preset_text_bytes)
        return fail(PresetLibraryError{.kind = Kind::InvalidText, .what = "description"});
    if (preset.clips.empty()) return fail(error_of(Kind::EmptyPreset));
    if (preset.clips.size() > max_clips_per_preset) return fail(limit("clips per preset"));
    for (const std::string& tag : preset.tags) CORVANE_TRY(validate_preset_text(tag, "tag"));
    for (const PresetClip& clip : preset.clips) CORVANE_TRY(validate_clip(clip));
    return {};
}

Result<void, PresetLibraryError> validate_named_easing(const NamedEasingPattern& easing) {
    CORVANE_TRY(validate_preset_text(easing.name, "easing name"));
    if (easing.segments.empty()) return fail(error_of(Kind::EmptyEasing));
    if (easing.segments.size() > max_easing_segments) return fail(limit("easing segments"));
    for (const document::Easing& segment : easing.segments) {
        if (!document::validate_easing(segment)) return fail(error_of(Kind::InvalidEasing));
    }
    return {};
}

Result<void, PresetLibraryError> validate_preset_library(const MotionPresetLibrary& library) {
    if (library.schema_version != current_library_schema)
        return fail(PresetLibraryError{.kind = Kind::UnsupportedSchema, .version = library.schema_version});
    if (library.presets.size() > max_presets) return fail(limit("presets"));
    std::set<Uuid> preset_ids;
    for (const MotionPreset& preset : library.presets) {
        CORVANE_TRY(validate_motion_preset(preset));
        if (!preset_ids.insert(preset.id).second)
            return fail(PresetLibraryError{.kind = Kind::DuplicatePreset, .preset = preset.id});
    }
    if (library.easings.size() > max_named_easings) return fail(limit("named easings"));
    std::set<std::string_view> easing_names;
    for (const NamedEasingPattern& easing : library.easings) {
        CORVANE_TRY(validate_named_easing(easing));
        if (!easing_names.insert(easing.name).second)
            return fail(PresetLibraryError{.kind = Kind::DuplicateEasing, .message = easing.name});
    }
    return {};
}

} // namespace corvane::motion_presets
