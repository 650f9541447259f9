#pragma once

#include "corvane_motion_presets/preset_library.hpp"

namespace corvane::motion_presets {

/// The presets whose name, description and tags hold every word of `query`, ignoring case: favourites first, then
/// by lower-cased name, then by id. The pointers stay valid while `presets` is unchanged.
std::vector<const MotionPreset*> search_motion_presets(std::span<const MotionPreset> presets, std::string_view query);

} // namespace corvane::motion_presets
