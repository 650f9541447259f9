#include "corvane_editor/operations/paste.hpp"

#include "corvane_document/format/clipboard_text.hpp"
#include "corvane_document/fragment/fragment_import.hpp"
#include "corvane_document/project/hierarchy.hpp"
#include "corvane_document/project/project_validation.hpp"
#include "corvane_editor/dispatch/editor_frame.hpp"
#include "corvane_editor/dispatch/project_rework.hpp"
#include "corvane_editor/handlers/edit_target.hpp"
#include "corvane_editor/references/references.hpp"

#include <algorithm>
#include <cmath>
#include <map>

namespace corvane::editor {
namespace {

using namespace document;
using intent::ClipPasteMapping;

constexpr double longest_clip_end_seconds = 3600;

/// The clips of the clipboard that go onto one node, by their places in the clipboard.
struct PastePair {
    HierarchyNode target;
    std::vector<std::size_t> clips;
};

/// The clips grouped by the node that each animated when it was copied, in order of first appearance.
std::vector<PastePair> source_groups(const std::vector<AnimationClip>& clips) {
    std::vector<PastePair> groups;
    for (std::size_t i = 0; i < clips.size(); ++i) {
        auto group = std::ranges::find(groups, clips[i].target, &PastePair::target);
        if (group == groups.end()) group = groups.insert(groups.end(), PastePair{clips[i].target, {}});
        group->clips.push_back(i);
    }
    return groups;
}

std::vector<PastePair> paste_pairs(const std::vector<HierarchyNode>& targets, const std::vector<PastePair>& groups,
                                   ClipPasteMapping mapping) {
    if (targets.empty()) return groups;
    const bool everything_everywhere =
        mapping == ClipPasteMapping::Broadcast ||
        (mapping == ClipPasteMapping::Auto && (targets.size() == 1 || groups.size() == 1));
    std::vector<PastePair> pairs;
    if (everything_everywhere) {
        std::vector<std::size_t> all;
        for (const PastePair& group : groups) all.insert(all.end(), group.clips.begin(), group.clips.end());
        for (const HierarchyNode& target : targets) pairs.push_back({target, all});
        return pairs;
    }
    for (std::size_t i = 0; i < std::min(targets.size(), groups.size()); ++i)
        pairs.push_back({targets[i], groups[i].clips});
    return pairs;
}

/// The entity and group items of the selection in that project, in selection order.
std::vector<HierarchyNode> selected_targets(const editor_core::Selection& selection, ProjectID project) {
    std::vector<HierarchyNode> targets;
    for (const editor_core::SelectionItem& item : selection) {
        const auto* layer = std::get_if<editor_core::LayerItem>(&item);
        if (layer && layer->project == project) targets.push_back(layer->node);
    }
    return targets;
}

struct ClipPasteOptions {
    ProjectID project;
    PendingClipPaste options;
};

std::optional<ClipPasteOptions> clip_paste_target(const EditorApplication& app,
                                                  std::optional<PendingClipPaste> pending) {
    if (pending) return ClipPasteOptions{pending->project, *pending};
    const auto project = selected_project(app, app.scene());
    if (!project) return std::nullopt;
    return ClipPasteOptions{*project, PendingClipPaste{.project = *project}};
}

/// Places the pairs' clips into the project at the playhead; false abandons the whole paste.
bool place_clips(Project& project, const std::vector<AnimationClip>& clips, const std::vector<PastePair>& pairs,
                 double offset, double stagger, IdSource& ids) {
    std::map<std::pair<Uuid, Uuid>, CohortID> cohorts;
    double latest_end = project.timeline->settings.duration_seconds;
    ClipMap& timeline = project.timeline.edit().clips;
    for (std::size_t k = 0; k < pairs.size(); ++k) {
        const PastePair& pair = pairs[k];
        for (const std::size_t index : pair.clips) {
            const AnimationClip& source = clips[index];
            if (!project_contains_node(project, pair.target)) continue;
            if (!clip_target_accepts_tracks(project, pair.target, source.tracks)) continue;
            AnimationClip clip = source;
            clip.target = pair.target;
            for (PropertyTrack& track : clip.tracks) {
                track.id = ids.next<TrackID>();
                for (Keyframe& keyframe : track.keyframes) keyframe.id = ids.next<KeyframeID>();
            }
            if (clip.cohort) {
                const auto key = std::pair(clip.cohort->id.uuid, pair.target.uuid());
                const auto [entry, fresh] = cohorts.try_emplace(key, CohortID{});
                if (fresh) entry->second = ids.next<CohortID>();
                clip.cohort->id = entry->second;
            }
            clip.start_seconds = source.start_seconds + offset + stagger * static_cast<double>(k);
            const double end = clip.start_seconds + clip.duration_seconds;
            if (!std::isfinite(clip.start_seconds) || clip.start_seconds < 0) return false;
            if (!std::isfinite(end) || end > longest_clip_end_seconds) return false;
            latest_end = std::max(latest_end, end);
            timeline.insert(ids.next<ClipID>(), std::move(clip));
        }
    }
    project.timeline.edit().settings.duration_seconds = latest_end;
    return true;
}

void paste_clips(EditorApplication& app, std::string_view text, std::optional<PendingClipPaste> pending) {
    auto fragment = parse_animation_fragment_json(text);
    if (!fragment) return;
    app.clip_clipboard = std::move(fragment->clips);
    const auto target = clip_paste_target(app, pending);
    if (!target) return;
    const PendingClipPaste& options = target->options;
    const Project* project = app.scene().projects.find(target->project);
    const double stagger_seconds = options.stagger_seconds == 0 ? 0 : options.stagger_seconds;
    if (app.clip_clipboard.empty() || !std::isfinite(stagger_seconds) || stagger_seconds < 0 || !project) return;

    std::vector<HierarchyNode> targets = selected_targets(app.selection, target->project);
    if (options.reverse && targets.size() >= 2) std::ranges::reverse(targets);
    const std::vector<PastePair> pairs = paste_pairs(targets, source_groups(app.clip_clipboard), options.mapping);
    if (pairs.empty()) return;

    const std::vector<AnimationClip>& clips = app.clip_clipboard;
    const double earliest = std::ranges::min(clips, {}, &AnimationClip::start_seconds).start_seconds;
    double latest = 0;
    for (const AnimationClip& clip : clips) latest = std::max(latest, clip.start_seconds + clip.duration_seconds);
    const double playhead = project_playhead_time(app.playback, target->project);
    double stagger = stagger_seconds;
    if (options.distribute && pairs.size() >= 2) {
        const TimelineSettings& timeline = project->timeline->settings;
        const double room = std::max(timeline.duration_seconds - playhead - std::max(latest - earliest, 0.0), 0.0);
        stagger = std::max(room / static_cast<double>(pairs.size() - 1), 1 / std::max(timeline.frames_per_second, 1.0));
    }
    if (!std::isfinite(stagger)) return;

    rework_project_now(app, target->project, [&](Project& copy) {
        return place_clips(copy, clips, pairs, playhead - earliest, stagger, app.environment.ids);
    });
}

/// Where a paste puts its roots: after the primary layer, or at the end of the group or project.
std::optional<FragmentDestination> paste_destination(const Project& project,
                                                     const editor_core::SelectionItem& primary) {
    FragmentDestination destination{std::nullopt, project.hierarchy.size()};
    if (const auto* layer = std::get_if<editor_core::LayerItem>(&primary)) {
        if (layer->node.is_entity()) {
            if (const auto location = locate_hierarchy_node(project, layer->node))
                destination = {location->parent, location->index + 1};
        } else if (const auto group = layer->node.group(); project.groups.contains(*group)) {
            destination = {group, project.groups.at(*group).children.size()};
        }
    }
    if (destination.parent && is_node_locked(project, *destination.parent)) return std::nullopt;
    return destination;
}

} // namespace

void handle(const intent::PasteSelection&, EditContext& edit) { edit.queue(effect::PasteFromPasteboard{}); }

void handle(const intent::PasteAnimationClips& intent, EditContext& edit) {
    const auto project = parse_project_reference(intent.project);
    if (!project) return;
    edit.app.pending_clip_paste = PendingClipPaste{*project, intent.stagger.seconds, intent.mapping,
                                                   intent.stagger.reverse, intent.stagger.distribute};
    edit.queue(effect::PasteFromPasteboard{});
}

void paste_animation_clips(EditorApplication& app, std::string_view text) {
    if (app.canvas.gesture) return;
    if (app.settings.mode == editor_core::EditorMode::Edit) {
        FrameCommands commands;
        paste_document_fragment(app, text, commands);
        for (history::HistoryCommand& command : commands) apply_history_command(app, std::move(command));
        return;
    }
    paste_clips(app, text, std::exchange(app.pending_clip_paste, std::nullopt));
}

void paste_document_fragment(EditorApplication& app, std::string_view text, FrameCommands& commands) {
    const auto fragment = parse_fragment_json(text);
    if (!fragment) return;
    EditContext edit(app, commands);
    const auto id = selected_or_last_project(app, edit.projected_scene());
    if (!id) return;
    const auto destination = paste_destination(*edit.projected_project(*id), editor_core::primary_item(app.selection));
    if (!destination) return;
    std::vector<HierarchyNode> inserted;
    const auto outcome = rework_project(edit, *id, [&](Project& copy) {
        auto import = import_document_fragment(copy, *fragment, *destination, app.environment.ids);
        if (!import) return false;
        inserted = std::move(import->roots);
        // Fragments carry no meshes or textures: their 3D states must find them in the project.
        return validate_project_3d(copy).has_value();
    });
    if (outcome != ReworkOutcome::Recorded) return;
    app.selection.clear();
    for (const HierarchyNode& root : inserted)
        editor_core::select_item(app.selection, editor_core::LayerItem{*id, root});
    // With nothing selected the layers go into the last project, which may lie anywhere on the board.
    bring_project_into_view(app, *id);
}

} // namespace corvane::editor
