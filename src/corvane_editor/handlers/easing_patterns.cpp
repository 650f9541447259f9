#include "corvane_editor/handlers/easing_patterns.hpp"

#include "corvane_editor/dispatch/project_rework.hpp"
#include "corvane_editor/references/clip_references.hpp"
#include "corvane_editor/references/references.hpp"
#include "corvane_intent/reference.hpp"

#include <algorithm>

namespace corvane::editor {

using namespace document;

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

} // namespace corvane::editor
