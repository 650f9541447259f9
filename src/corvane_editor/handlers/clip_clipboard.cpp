#include "corvane_editor/handlers/clip_clipboard.hpp"

#include "corvane_document/format/clipboard_text.hpp"
#include "corvane_editor/handlers/clip_groups.hpp"
#include "corvane_editor/references/clip_references.hpp"

namespace corvane::editor {
namespace {

using namespace document;

std::optional<std::vector<AnimationClip>> named_clips(EditContext& edit, const intent::Reference& project,
                                                      const std::vector<intent::Reference>& animations) {
    const auto resolved = resolve_clip_references(edit, project, animations);
    if (!resolved) return std::nullopt;
    const ClipMap& clips = edit.projected_project(resolved->project)->timeline->clips;
    std::vector<AnimationClip> copies;
    for (const ClipID id : resolved->clips) copies.push_back(clips.at(id));
    return copies;
}

} // namespace

bool copy_animation_clips(EditContext& edit, std::vector<AnimationClip> clips) {
    AnimationFragment fragment;
    fragment.clips = std::move(clips);
    auto text = export_animation_fragment_json(fragment);
    if (!text) return false;
    edit.app.clip_clipboard = std::move(fragment.clips);
    edit.queue(effect::CopyText{std::move(*text)});
    return true;
}

void handle(const intent::CopyAnimationClips& intent, EditContext& edit) {
    if (auto clips = named_clips(edit, intent.project, intent.animations))
        copy_animation_clips(edit, std::move(*clips));
}

void handle(const intent::CutAnimationClips& intent, EditContext& edit) {
    auto clips = named_clips(edit, intent.project, intent.animations);
    if (!clips || !copy_animation_clips(edit, std::move(*clips))) return;
    handle(intent::RemoveAnimationClips{intent.project, intent.animations}, edit);
}

} // namespace corvane::editor
