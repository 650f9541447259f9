#include "corvane_editor/script_ui/snapshot/user_library_snapshot.hpp"

#include "corvane_motion_presets/preset_search.hpp"

namespace corvane::editor::snapshot {

std::vector<MotionPresetSummary> summarize_motion_presets(std::span<const motion_presets::MotionPreset> presets) {
    std::vector<MotionPresetSummary> summaries;
    summaries.reserve(presets.size());
    for (const motion_presets::MotionPreset* preset : motion_presets::search_motion_presets(presets, "")) {
        std::vector<PresetClipView> clips;
        clips.reserve(preset->clips.size());
        for (const motion_presets::PresetClip& clip : preset->clips)
            clips.push_back({clip.start_offset_seconds, clip.duration_seconds, clip.tracks});
        summaries.push_back(summarize_motion_preset(preset->id, preset->name, preset->description, preset->favorite,
                                                    preset->compatibility, clips));
    }
    return summaries;
}

std::vector<std::string> saved_easing_names(std::span<const motion_presets::NamedEasingPattern> easings) {
    std::vector<std::string> names;
    names.reserve(easings.size());
    for (const motion_presets::NamedEasingPattern& easing : easings) names.push_back(easing.name);
    return names;
}

} // namespace corvane::editor::snapshot
