#include "corvane_editor/handlers/clip_groups.hpp"

#include "corvane_base/utf8.hpp"
#include "corvane_editor/dispatch/project_rework.hpp"
#include "corvane_editor/handlers/animation_presets.hpp"
#include "corvane_editor/references/clip_references.hpp"
#include "corvane_editor/references/references.hpp"
#include "corvane_intent/playback.hpp"
#include "corvane_intent/reference.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace corvane::editor {
namespace {

using namespace document;

constexpr std::string_view new_cohort_name = "Animation Group";
constexpr std::size_t longest_group_name_bytes = 128;

std::optional<std::set<ClipID>> parse_clip_set(std::span<const intent::Reference> references) {
    std::set<ClipID> ids;
    for (const intent::Reference& reference : references) {
        const auto id = intent::parse_reference<ClipID>(reference);
        if (!id) return std::nullopt;
        ids.insert(*id);
    }
    return ids;
}

/// The cohorts of the listed clips that have one.
std::set<CohortID> cohorts_of(const Project& project, std::span<const ClipID> clips) {
    std::set<CohortID> cohorts;
    for (const ClipID id : clips) {
        if (const auto& cohort = project.timeline->clips.at(id).cohort) cohorts.insert(cohort->id);
    }
    return cohorts;
}

bool in_cohorts(const AnimationClip& clip, const std::set<CohortID>& cohorts) {
    return clip.cohort && cohorts.contains(clip.cohort->id);
}

/// Changes every clip of the project that belongs to one of the cohorts of the listed clips.
template <class Change>
void change_cohorts(EditContext& edit, const intent::Reference& project, std::span<const intent::Reference> animations,
                    Change change) {
    const auto resolved = resolve_clip_references(edit, project, animations);
    if (!resolved) return;
    const std::set<CohortID> cohorts = cohorts_of(*edit.projected_project(resolved->project), resolved->clips);
    if (cohorts.empty()) return;
    rework_project(edit, resolved->project, [&](Project& copy) {
        for (AnimationClip& clip : copy.timeline.edit().clips.values()) {
            if (in_cohorts(clip, cohorts)) change(clip);
        }
        return true;
    });
}

} // namespace

void handle(const intent::GroupAnimationClips& intent, EditContext& edit) {
    const auto project = parse_project_reference(intent.project);
    if (!project || intent.source.empty() || intent.target.empty()) return;
    const auto sources = parse_clip_set(intent.source);
    const auto targets = parse_clip_set(intent.target);
    const Project* record = edit.projected_project(*project);
    if (!sources || !targets || !record) return;
    const ClipMap& clips = record->timeline->clips;
    const auto exists = [&](ClipID id) { return clips.contains(id); };
    if (!std::ranges::all_of(*sources, exists) || !std::ranges::all_of(*targets, exists)) return;
    if (std::ranges::any_of(*sources, [&](ClipID id) { return targets->contains(id); })) return;
    const auto cohort_among = [&](const std::set<ClipID>& ids) -> std::optional<AnimationCohort> {
        for (const ClipID id : ids) {
            if (const auto& cohort = clips.at(id).cohort) return cohort;
        }
        return std::nullopt;
    };
    const AnimationCohort cohort =
        cohort_among(*sources)
            .or_else([&] { return cohort_among(*targets); })
            .value_or(AnimationCohort{edit.new_id<CohortID>(), edit.app.program_names(new_cohort_name)});
    rework_project(edit, *project, [&](Project& copy) {
        ClipMap& edited = copy.timeline.edit().clips;
        for (const auto* ids : {&*sources, &*targets}) {
            for (const ClipID id : *ids) edited.at(id).cohort = cohort;
        }
        return true;
    });
}

void handle(const intent::RenameAnimationGroup& intent, EditContext& edit) {
    const std::string_view name = utf8::trim(intent.name);
    if (name.empty() || name.size() > longest_group_name_bytes) return;
    change_cohorts(edit, intent.project, intent.animations,
                   [&](AnimationClip& clip) { clip.cohort->name = std::string(name); });
}

void handle(const intent::UngroupAnimationClips& intent, EditContext& edit) {
    change_cohorts(edit, intent.project, intent.animations, [](AnimationClip& clip) { clip.cohort.reset(); });
}

void handle(const intent::DuplicateAnimationClips& intent, EditContext& edit) {
    const auto resolved = resolve_clip_references(edit, intent.project, intent.animations);
    if (!resolved) return;
    const std::set<ClipID> chosen(resolved->clips.begin(), resolved->clips.end());
    rework_project(edit, resolved->project, [&](Project& copy) {
        Timeline& timeline = copy.timeline.edit();
        const double frame = 1 / std::max(timeline.settings.frames_per_second, 1.0);
        double length = timeline.settings.duration_seconds;
        std::map<CohortID, CohortID> new_cohorts;
        std::vector<AnimationClip> duplicates;
        for (const auto& [id, clip] : timeline.clips) {
            if (!chosen.contains(id)) continue;
            AnimationClip duplicate = clip;
            duplicate.start_seconds += frame;
            const double end = duplicate.start_seconds + duplicate.duration_seconds;
            if (!std::isfinite(end) || end > intent::max_timeline_seconds) return false;
            renew_track_ids(duplicate, edit.app.environment.ids);
            if (duplicate.cohort) {
                const auto [entry, fresh] = new_cohorts.try_emplace(duplicate.cohort->id);
                if (fresh) entry->second = edit.new_id<CohortID>();
                duplicate.cohort->id = entry->second;
            }
            length = std::max(length, end);
            duplicates.push_back(std::move(duplicate));
        }
        for (AnimationClip& duplicate : duplicates) timeline.clips.insert(edit.new_id<ClipID>(), std::move(duplicate));
        timeline.settings.duration_seconds = length;
        return true;
    });
}

void handle(const intent::RemoveAnimationClips& intent, EditContext& edit) {
    const auto resolved = resolve_clip_references(edit, intent.project, intent.animations);
    if (!resolved) return;
    rework_project(edit, resolved->project, [&](Project& copy) {
        ClipMap& clips = copy.timeline.edit().clips;
        for (const ClipID id : resolved->clips) clips.erase(id);
        return true;
    });
}

void handle(const intent::RemoveAnimationClip& intent, EditContext& edit) {
    const auto target = resolve_selected_clip_reference(edit, intent.project, intent.animation);
    if (!target) return;
    edit.record_separate(EditProject{target->project, RemoveClip{target->clip}});
}

} // namespace corvane::editor
