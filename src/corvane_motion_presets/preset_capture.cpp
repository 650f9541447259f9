#include "corvane_motion_presets/preset_capture.hpp"

#include "corvane_motion_presets/preset_validation.hpp"

#include <algorithm>

namespace corvane::motion_presets {

Result<void, PresetLibraryError> upsert_motion_preset(std::vector<MotionPreset>& presets, MotionPreset preset) {
    CORVANE_TRY(validate_motion_preset(preset));
    const auto same = std::ranges::find(presets, preset.id, &MotionPreset::id);
    if (same != presets.end()) {
        *same = std::move(preset);
        return {};
    }
    if (presets.size() >= max_presets)
        return fail(PresetLibraryError{.kind = PresetLibraryError::Kind::LimitExceeded, .what = "presets"});
    presets.push_back(std::move(preset));
    return {};
}

} // namespace corvane::motion_presets
