#pragma once

#include "corvane_motion_presets/preset_library.hpp"

#include <gtest/gtest.h>

namespace corvane::motion_presets::test {

inline Uuid uuid_of(std::uint64_t low) {
    return Uuid{.high = 0x1234'5678'9abc'4def, .low = 0x8000'0000'0000'0000 | low};
}

inline document::PropertyTrack opacity_track() {
    document::PropertyTrack track{.id = {uuid_of(100)}, .property = document::PropertyKind::Opacity};
    track.keyframes = {{.id = {uuid_of(101)}, .position = 0, .value = 0.0f},
                       {.id = {uuid_of(102)}, .position = 1, .value = 1.0f}};
    return track;
}

inline PresetClip fade_clip() {
    return {.name = "Fade", .phase = document::ClipPhase::In, .duration_seconds = 0.5, .tracks = {opacity_track()}};
}

inline MotionPreset preset_named(std::string name, std::uint64_t id = 1) {
    return {.id = uuid_of(id), .name = std::move(name), .clips = {fade_clip()}};
}

inline std::string error_text(const Result<void, PresetLibraryError>& result) {
    return result ? "accepted" : format_preset_library_error(result.error());
}

} // namespace corvane::motion_presets::test
