#include "corvane_editor/script_ui/snapshot/user_library_snapshot.hpp"

#include "corvane_motion_presets/preset_search.hpp"

namespace corvane::editor::snapshot {
namespace {

/// The library's compatibility read as the snapshot's, which spells the same kinds in the same order.
constexpr PresetCompatibility shown_compatibility(motion_presets::PresetCompatibility compatibility) {
    return static_cast<PresetCompatibility>(compatibility);
}
static_assert([] {
    for (const auto& row : motion_presets::preset_compatibility_words)
        if (preset_compatibility_words.text(shown_compatibility(row.value)) != row.text) return false;
    return motion_presets::preset_compatibility_words.size() == preset_compatibility_words.size();
}());

} // namespace

std::vector<MotionPresetSummary> summarize_motion_presets(std::span<const motion_presets::MotionPreset> presets) {
    std::vector<MotionPresetSummary> summaries;
    summaries.reserve(presets.size());
    for (const motion_presets::MotionPreset* preset : motion_presets::search_motion_presets(presets, "")) {
        std::vector<PresetClipView> clips;
        clips.reserve(preset->clips.size());
        for (const motion_presets::PresetClip& clip : preset->clips)
            clips.push_back({clip.start_offset_seconds, clip.duration_seconds, clip.tracks});
        summaries.push_back(summarize_motion_preset(preset->id, preset->name, preset->description, preset->favorite,
                                                    shown_compatibility(preset->compatibility), clips));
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
