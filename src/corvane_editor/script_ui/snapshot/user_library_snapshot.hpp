#pragma once

#include "corvane_editor/script_ui/snapshot/status_snapshot.hpp"
#include "corvane_motion_presets/preset_library.hpp"

#include <span>
#include <string>
#include <vector>

// What the panels are shown of the user's motion-preset library. The snapshot borrows these lists for one frame.

namespace corvane::editor::snapshot {

/// One summary a preset, in the order the preset search gives for an empty query: favourites first, then by name.
std::vector<MotionPresetSummary> summarize_motion_presets(std::span<const motion_presets::MotionPreset> presets);

/// The names of the saved easings, in library order.
std::vector<std::string> saved_easing_names(std::span<const motion_presets::NamedEasingPattern> easings);

} // namespace corvane::editor::snapshot
