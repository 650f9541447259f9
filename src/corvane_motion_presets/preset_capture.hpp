#pragma once

#include "corvane_motion_presets/preset_library.hpp"

namespace corvane::motion_presets {

/// Replaces the preset with the same id in its place, or appends a new one while the list has room.
/// A preset that fails `validate_motion_preset` is refused; on any failure the list is unchanged.
Result<void, PresetLibraryError> upsert_motion_preset(std::vector<MotionPreset>& presets, MotionPreset preset);

} // namespace corvane::motion_presets
