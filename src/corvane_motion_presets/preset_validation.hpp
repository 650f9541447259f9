#pragma once

#include "corvane_motion_presets/preset_library.hpp"

// The rules that a library must pass to be read, saved or installed. Each stops at the first problem.

namespace corvane::motion_presets {

Result<void, PresetLibraryError> validate_preset_library(const MotionPresetLibrary& library);
Result<void, PresetLibraryError> validate_motion_preset(const MotionPreset& preset);
Result<void, PresetLibraryError> validate_named_easing(const NamedEasingPattern& easing);
/// Refuses, as `InvalidText` for `field`, a text over the byte limit or with nothing but white space.
Result<void, PresetLibraryError> validate_preset_text(std::string_view text, std::string_view field);

} // namespace corvane::motion_presets
