#include "corvane_editor/handlers/easing_patterns.hpp"

#include "corvane_base/utf8.hpp"
#include "corvane_editor/dispatch/project_rework.hpp"
#include "corvane_editor/handlers/motion_presets.hpp"
#include "corvane_editor/references/clip_references.hpp"
#include "corvane_editor/references/references.hpp"
#include "corvane_intent/reference.hpp"
#include "corvane_motion_presets/preset_validation.hpp"

#include <algorithm>

namespace corvane::editor {

using namespace document;

namespace {

constexpr std::size_t max_saved_easing_name_bytes = 64;

} // namespace

std::vector<Easing> clip_easing_pattern(const AnimationClip& clip) {
    const auto track =
        std::ranges::find_if(clip.tracks, [](const PropertyTrack& t) { return t.keyframes.size() >= 2; });
    if (track == clip.tracks.end()) return {};
    std::vector<Easing> pattern;
    for (std::size_t index = 0; index + 1 < track->keyframes.size(); ++index)
        pattern.push_back(track->keyframes[index].easing);
    return pattern;
}

void paste_clip_easing(EditContext& edit, std::string_view project, std::span<const intent::Reference> animations,
                       std::span<const Easing> pattern) {
    const auto id = parse_project_reference(project);
    if (!id || pattern.empty()) return;
    rework_project(edit, *id, [&](Project& copy) {
        ClipMap& clips = copy.timeline.edit().clips;
        for (const intent::Reference& animation : animations) {
            const auto clip_id = intent::parse_reference<ClipID>(animation);
            AnimationClip* clip = clip_id ? clips.find(*clip_id) : nullptr;
            if (!clip) return false;
            for (PropertyTrack& track : clip->tracks) {
                if (track.keyframes.size() < 2) continue;
                for (std::size_t segment = 0; segment + 1 < track.keyframes.size(); ++segment)
                    track.keyframes[segment].easing = pattern[std::min(segment, pattern.size() - 1)];
            }
        }
        return true;
    });
}

void handle(const intent::CopyAnimationEasing& intent, EditContext& edit) {
    const auto target = resolve_selected_clip_reference(edit, intent.project, intent.animation);
    if (!target) return;
    edit.app.easing_clipboard = clip_easing_pattern(*target->clip_record);
}

void handle(const intent::PasteAnimationEasing& intent, EditContext& edit) {
    if (edit.app.easing_clipboard.empty()) return;
    const std::vector<Easing> pattern = edit.app.easing_clipboard;
    paste_clip_easing(edit, intent.project, intent.animations, pattern);
}

void handle(const intent::SaveAnimationEasing& intent, EditContext& edit) {
    const std::string_view name = utf8::trim(intent.name);
    if (name.empty() || name.size() > max_saved_easing_name_bytes) return;
    const auto target = resolve_selected_clip_reference(edit, intent.project, intent.animation);
    if (!target) return;
    motion_presets::NamedEasingPattern saved{std::string(name), clip_easing_pattern(*target->clip_record)};
    if (saved.segments.empty() || !motion_presets::validate_named_easing(saved)) return;
    std::vector<motion_presets::NamedEasingPattern>& library = edit.app.saved_easings;
    const auto same_name = std::ranges::find(library, saved.name, &motion_presets::NamedEasingPattern::name);
    if (same_name != library.end()) {
        same_name->segments = std::move(saved.segments);
    } else if (library.size() < motion_presets::max_named_easings) {
        library.push_back(std::move(saved));
    } else {
        return;
    }
    queue_preset_library_save(edit.app);
}

void handle(const intent::ApplySavedAnimationEasing& intent, EditContext& edit) {
    const auto& library = edit.app.saved_easings;
    const auto saved = std::ranges::find(library, intent.name, &motion_presets::NamedEasingPattern::name);
    if (saved == library.end()) return;
    const std::vector<Easing> pattern = saved->segments;
    paste_clip_easing(edit, intent.project, intent.animations, pattern);
}

} // namespace corvane::editor
