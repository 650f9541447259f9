#include "corvane_editor/handlers/text_motion.hpp"

#include "corvane_base/overloaded.hpp"
#include "corvane_document/project/hierarchy.hpp"
#include "corvane_editor/dispatch/project_rework.hpp"
#include "corvane_editor/references/clip_references.hpp"
#include "corvane_text_motion/text_motion_application.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <variant>

namespace corvane::editor {
namespace {

using namespace document;

// Passed unchanged to the text motion builder: the hold of the coordinated preset and the travel of sliding units.
constexpr double text_motion_hold_seconds = 1.0;
constexpr float text_motion_distance = 24.0f;

constexpr std::size_t max_interpolated_text_bytes = 1'048'576;
constexpr std::string_view counter_clip_name = "Counter";

Keyframe linear_keyframe(IdSource& ids, float position, KeyframeValue value) {
    return {ids.next<KeyframeID>(), position, std::move(value), LinearEasing{}};
}

PropertyTrack new_track(IdSource& ids, PropertyKind property, std::vector<Keyframe> keyframes) {
    return {ids.next<TrackID>(), property, TrackBlend::Replace, std::move(keyframes)};
}

AnimationClip text_clip_frame(std::string_view name, EntityID target, double start, double duration, ClipFill fill) {
    return AnimationClip{
        .name = std::string(name),
        .target = target,
        .phase = ClipPhase::Custom,
        .anchor = ClipAnchor::Center,
        .start_seconds = start,
        .duration_seconds = duration,
        .fill = fill,
        .repeat = {RepeatOnce{}, false},
    };
}

struct TextMotionSubject {
    ProjectID project;
    std::variant<EntityID, GroupID> node;
};

/// The primary item, when it is a text entity or a text-unit group of an existing project.
std::optional<TextMotionSubject> text_motion_target(EditContext& edit) {
    const editor_core::SelectionItem primary = editor_core::primary_item(edit.app.selection);
    const auto* item = std::get_if<editor_core::LayerItem>(&primary);
    const Project* project = item ? edit.projected_project(item->project) : nullptr;
    if (!project) return std::nullopt;
    if (const auto entity = item->node.entity()) {
        const Entity* record = project->entities.find(*entity);
        if (!record || !record->text()) return std::nullopt;
        return TextMotionSubject{item->project, *entity};
    }
    const Group* group = project->groups.find(*item->node.group());
    if (!group || !std::holds_alternative<TextMotionUnits>(group->role)) return std::nullopt;
    return TextMotionSubject{item->project, *item->node.group()};
}

using ClipBuilder = std::function<AnimationClip(EntityID, double start, double duration)>;

/// One clip from the playhead on every selected, unlocked text entity of one project, lasting the requested time
/// but at least a frame and, where there is room, no longer than the rest of the timeline.
void add_text_clips(EditContext& edit, double requested_seconds, std::string_view name, const ClipBuilder& build) {
    if (!std::isfinite(requested_seconds) || !(requested_seconds > 0)) return;
    const auto layers = editor_core::selection_items_in_one_project(edit.app.selection);
    const Project* project = layers ? edit.projected_project(layers->project) : nullptr;
    if (!project) return;
    std::vector<EntityID> targets;
    for (const HierarchyNode node : layers->nodes) {
        const auto entity = node.entity();
        const Entity* record = entity ? project->entities.find(*entity) : nullptr;
        if (record && record->text() && !is_node_locked(*project, node)) targets.push_back(*entity);
    }
    if (targets.empty()) return;
    const double start = project_playhead_time(edit.app.playback, layers->project);
    const TimelineSettings& settings = project->timeline->settings;
    const double frame = 1 / std::max(settings.frames_per_second, 1.0);
    const double duration =
        std::min(std::max(requested_seconds, frame), std::max(settings.duration_seconds - start, frame));
    std::optional<AnimationCohort> cohort;
    if (targets.size() >= 2) cohort = AnimationCohort{edit.new_id<CohortID>(), edit.app.program_names(name)};
    rework_project(edit, layers->project, [&](Project& copy) {
        for (const EntityID target : targets) {
            AnimationClip clip = build(target, start, duration);
            clip.cohort = cohort;
            copy.timeline.edit().clips.insert(edit.new_id<ClipID>(), std::move(clip));
        }
        return true;
    });
}

constexpr std::string_view text_motion_notice = "text_motion";

/// Why a preset was refused, in words for the user: the builder's own where it has them.
std::string refusal_reason(const text_motion::TextMotionError& error) {
    if (!error.message.empty()) return std::string(error.message);
    switch (error.kind) {
        using enum text_motion::TextMotionError::Kind;
    case MissingEntity:
    case MissingGroup:
    case MissingClip: return "the selected layer no longer exists";
    case NotTextEntity: return "the selected layer is not a text layer";
    case NotTextUnitGroup: return "the selected group is not split into text units";
    case NotTypeOnClip: return "the animation is not a Type On animation";
    case EmptyText: return "the text is empty";
    case InvalidTiming: return "its timing is out of range";
    case InvalidDistance: return "its distance is out of range";
    case IdCollision: return "it was applied to this text too often; undo one of them first";
    case AppearanceRequiresTypeOn:
    case Unsupported:
    case GenerationFailed: break;
    }
    return "it could not be built for this text";
}

bool is_valid_counter(const intent::AddTextCounterAnimation& intent) {
    return std::isfinite(intent.from) && std::isfinite(intent.to) && intent.from != intent.to &&
           intent.prefix.size() <= max_counter_affix_bytes && intent.suffix.size() <= max_counter_affix_bytes &&
           intent.decimals <= max_counter_decimals && intent.minimum_integer_digits <= max_counter_integer_digits;
}

/// Names the clips that a preset added, and their group, as the interface's language calls the preset.
void name_added_clips(const ProgramNames& names, const Project& before, Project& after) {
    for (auto& [id, clip] : after.timeline.edit().clips) {
        if (before.timeline->clips.contains(id)) continue;
        clip.name = names(clip.name);
        if (clip.cohort) clip.cohort->name = names(clip.cohort->name);
    }
}

} // namespace

AnimationClip text_interpolation_clip(IdSource& ids, const ProgramNames& names, EntityID target, double start_seconds,
                                      double duration_seconds, std::string from, std::string to,
                                      TextTransitionKind transition) {
    AnimationClip clip =
        text_clip_frame(names(text_interpolation_clip_name), target, start_seconds, duration_seconds, {false, true});
    clip.text_transition = TextTransitionParameters{};
    clip.tracks.push_back(
        new_track(ids, PropertyKind::TextContent,
                  {linear_keyframe(ids, 0, std::move(from)), linear_keyframe(ids, 1, std::move(to))}));
    clip.tracks.push_back(new_track(ids, PropertyKind::TextTransition, {linear_keyframe(ids, 0, transition)}));
    clip.tracks.push_back(new_track(ids, PropertyKind::TextTransitionDisplacement,
                                    {linear_keyframe(ids, 0, TextDisplacementSide::Both)}));
    return clip;
}

void handle(const intent::ApplyTextMotionPreset& intent, EditContext& edit) {
    const auto target = text_motion_target(edit);
    if (!target) return;
    const text_motion::TextMotionOptions options{
        .start_seconds = project_playhead_time(edit.app.playback, target->project),
        .duration_seconds = text_motion::default_duration_seconds(intent.preset),
        .stagger_seconds = intent.stagger_seconds,
        .hold_seconds = text_motion_hold_seconds,
        .distance = text_motion_distance,
        .preset = intent.preset,
        .appearance = intent.preset == text_motion::TextMotionPreset::TypeOn ? intent.appearance
                                                                             : text_motion::TypeOnAppearance::Normal,
        .target = intent.target,
        .order = intent.order,
    };
    const Project& project = *edit.projected_project(target->project);
    auto applied = match(
        target->node,
        [&](EntityID entity) { return text_motion::apply_text_motion_to_entity(project, entity, options); },
        [&](GroupID group) { return text_motion::apply_text_motion_to_group(project, group, options); });
    // The presets panel shows why a press did nothing, until the next one that works.
    if (!applied) {
        return edit.notice(text_motion_notice, notice_error,
                           fmt::format("Cannot apply {}: {}", text_motion::text_motion_preset_label(intent.preset),
                                       refusal_reason(applied.error())));
    }
    if (edit.app.authoring_notice.kind == text_motion_notice) edit.notice(text_motion_notice, notice_success, {});
    name_added_clips(edit.app.program_names, project, applied->project);
    const HierarchyNode selected =
        applied->group ? HierarchyNode(*applied->group) : HierarchyNode(applied->source_entity);
    edit.record_separate(ReplaceProject{target->project, std::move(applied->project)});
    edit.app.pending_selection = editor_core::LayerItem{target->project, selected};
}

void handle(const intent::SetTypeOnAppearance& intent, EditContext& edit) {
    const auto target = resolve_selected_clip_reference(edit, intent.project, intent.animation);
    if (!target) return;
    auto rebuilt = text_motion::set_type_on_appearance(*target->project_record, target->clip, intent.appearance);
    if (!rebuilt || *rebuilt == *target->project_record) return;
    edit.record_separate(ReplaceProject{target->project, std::move(*rebuilt)});
}

void handle(const intent::AddTextContentAnimation& intent, EditContext& edit) {
    if (intent.from.size() > max_interpolated_text_bytes || intent.to.size() > max_interpolated_text_bytes) return;
    add_text_clips(edit, intent.duration_seconds, text_interpolation_clip_name,
                   [&](EntityID target, double start, double duration) {
                       return text_interpolation_clip(edit.app.environment.ids, edit.app.program_names, target, start,
                                                      duration, intent.from, intent.to, intent.transition);
                   });
}

void handle(const intent::AddTextCounterAnimation& intent, EditContext& edit) {
    if (!is_valid_counter(intent)) return;
    const CounterFormat format{intent.prefix, intent.suffix, intent.decimals, intent.use_grouping,
                               intent.minimum_integer_digits};
    add_text_clips(
        edit, intent.duration_seconds, counter_clip_name, [&](EntityID target, double start, double duration) {
            IdSource& ids = edit.app.environment.ids;
            AnimationClip clip =
                text_clip_frame(edit.app.program_names(counter_clip_name), target, start, duration, {true, true});
            clip.tracks.push_back(new_track(ids, PropertyKind::TextCounter,
                                            {linear_keyframe(ids, 0, CounterValue{intent.from, format}),
                                             linear_keyframe(ids, 1, CounterValue{intent.to, format})}));
            return clip;
        });
}

} // namespace corvane::editor
