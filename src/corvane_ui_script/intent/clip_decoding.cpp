#include "corvane_intent/script_words.hpp"
#include "corvane_ui_script/intent/intent_decoders.hpp"
#include "corvane_ui_script/intent/intent_fields.hpp"

#include <algorithm>
#include <cmath>

// Intents on animation clips: timing, properties, the Type On look, motion paths, tracks, grouping, the clipboard
// and removal.
namespace corvane::ui_script {
namespace {

using namespace intent;

template <class Kind>
Kind read_clip_texts(const LuaTable& table) {
    Kind kind;
    kind.project = read_required_string(table, "project");
    kind.animation = read_required_string(table, "animation");
    return kind;
}

template <class Kind>
Kind read_track_handles(const LuaTable& table) {
    auto kind = read_clip_handles<Kind>(table);
    kind.track = read_handle(table, "track");
    return kind;
}

std::vector<intent::Reference> read_animation_list(const LuaTable& table, const char* key) {
    return decode_animation_handle_list(read_table(table, key));
}

std::vector<AnimationTimingEdit> decode_animation_timing_edits(const LuaTable& list) {
    auto edits = list.decode_each([](const LuaTable& element) {
        AnimationTimingEdit edit;
        edit.animation = read_handle(element, "animation");
        edit.start_seconds = read_non_negative_f64(element, "start_seconds");
        edit.duration_seconds = read_positive_f64(element, "duration_seconds", "animation duration");
        return edit;
    });
    if (edits.empty()) reject("animation timing edits must not be empty");
    return edits;
}

std::optional<double> read_repeat_period_seconds(const LuaTable& table) {
    const auto period = table["repeat_period_seconds"].optional_f64();
    if (period && !(std::isfinite(*period) && *period > 0))
        reject("repeat_period_seconds must be finite and positive when provided");
    return period;
}

Intent decode_set_animation_clip_timing(const LuaTable& table) {
    const double start_seconds = read_non_negative_f64(table, "start_seconds");
    const double duration_seconds = read_f64(table, "duration_seconds");
    if (!(std::isfinite(duration_seconds) && duration_seconds > 0))
        reject("clip duration_seconds must be finite and positive");
    auto timing = read_clip_texts<SetAnimationClipTiming>(table);
    timing.start_seconds = start_seconds;
    timing.duration_seconds = duration_seconds;
    return timing;
}

Intent decode_split_animation_scale_axes(const LuaTable& table) {
    return read_clip_texts<SplitAnimationScaleAxes>(table);
}

Intent decode_set_animation_clips_timing(const LuaTable& table) {
    SetAnimationClipsTiming timing;
    timing.project = read_handle(table, "project");
    timing.edits = decode_animation_timing_edits(read_table(table, "edits"));
    return timing;
}

Intent decode_set_animation_clip_properties(const LuaTable& table) {
    auto clip = read_clip_handles<SetAnimationClipProperties>(table);
    clip.name = read_non_blank_text(table, "name", "animation name");
    clip.phase = read_word(table, "phase", document::clip_phase_words, "animation phase");
    clip.anchor = read_word(table, "anchor", document::clip_anchor_words, "animation anchor");
    clip.start_seconds = read_non_negative_f64(table, "start_seconds");
    clip.duration_seconds = read_positive_f64(table, "duration_seconds", "animation duration");
    clip.fill_before = read_flag(table, "fill_before");
    clip.fill_after = read_flag(table, "fill_after");
    // Any count of cycles that a document holds, since each row of the clip sends the others back as they stand.
    clip.repeat_count = read_integer_u32(table, "repeat_count", 1, UINT32_MAX);
    clip.repeat_infinite = read_optional_flag(table, "repeat_infinite").value_or(false);
    clip.alternate = read_optional_flag(table, "alternate").value_or(false);
    clip.repeat_period_seconds = read_repeat_period_seconds(table);
    return clip;
}

Intent decode_set_type_on_appearance(const LuaTable& table) {
    const std::string appearance = read_required_string(table, "appearance");
    auto set = read_clip_handles<SetTypeOnAppearance>(table);
    const auto known = text_motion::type_on_appearance_from_word(appearance);
    if (!known) reject_unknown("Type On appearance", appearance);
    set.appearance = *known;
    return set;
}

Intent decode_set_animation_motion_path(const LuaTable& table) {
    const auto positioning =
        read_word(table, "positioning", document::motion_path_positioning_words, "motion path positioning");
    const bool follow_tangent =
        read_word(table, "orientation", motion_path_orientation_words, "motion path orientation");
    auto path = read_clip_handles<SetAnimationMotionPath>(table);
    path.enabled = read_flag(table, "enabled");
    path.positioning = positioning;
    path.follow_tangent = follow_tangent;
    return path;
}

Intent decode_set_animation_track_blend(const LuaTable& table) {
    auto set = read_track_handles<SetAnimationTrackBlend>(table);
    set.blend = read_word(table, "blend", document::track_blend_words, "animation blend");
    return set;
}

Intent decode_reorder_animation_track(const LuaTable& table) {
    auto reorder = read_track_handles<ReorderAnimationTrack>(table);
    reorder.before = read_optional_string(table, "before");
    return reorder;
}

Intent decode_group_animation_clips(const LuaTable& table) {
    GroupAnimationClips group;
    group.project = read_handle(table, "project");
    group.source = read_animation_list(table, "source");
    group.target = read_animation_list(table, "target");
    return group;
}

Intent decode_rename_animation_group(const LuaTable& table) {
    RenameAnimationGroup rename;
    rename.project = read_handle(table, "project");
    rename.animations = read_animation_list(table, "animations");
    rename.name = read_required_string(table, "name");
    return rename;
}

/// The kinds that act on a list of clips and nothing else.
template <class Kind>
Intent decode_clip_list_intent(const LuaTable& table) {
    Kind kind;
    kind.project = read_handle(table, "project");
    kind.animations = read_animation_list(table, "animations");
    return kind;
}

Intent decode_paste_animation_clips(const LuaTable& table) {
    PasteAnimationClips paste;
    paste.project = read_handle(table, "project");
    // No upper bound: a paste may spread clips over a long timeline.
    paste.stagger.seconds = read_stagger_seconds(table);
    paste.stagger.reverse = read_optional_flag(table, "reverse").value_or(false);
    paste.stagger.distribute = read_optional_flag(table, "distribute").value_or(false);
    paste.mapping = read_optional_word(table, "mapping", clip_paste_mapping_words, "animation paste mapping",
                                       ClipPasteMapping::Auto);
    return paste;
}

Intent decode_remove_animation_clip(const LuaTable& table) { return read_clip_texts<RemoveAnimationClip>(table); }

constexpr IntentDecoder decoders[] = {
    decoded_intent<SetAnimationClipTiming>(decode_set_animation_clip_timing),
    decoded_intent<SplitAnimationScaleAxes>(decode_split_animation_scale_axes),
    decoded_intent<SetAnimationClipsTiming>(decode_set_animation_clips_timing),
    decoded_intent<SetAnimationClipProperties>(decode_set_animation_clip_properties),
    decoded_intent<SetTypeOnAppearance>(decode_set_type_on_appearance),
    decoded_intent<SetAnimationMotionPath>(decode_set_animation_motion_path),
    decoded_intent<SetAnimationTrackBlend>(decode_set_animation_track_blend),
    decoded_intent<ReorderAnimationTrack>(decode_reorder_animation_track),
    decoded_intent<GroupAnimationClips>(decode_group_animation_clips),
    decoded_intent<RenameAnimationGroup>(decode_rename_animation_group),
    decoded_intent<UngroupAnimationClips>(decode_clip_list_intent<UngroupAnimationClips>),
    decoded_intent<CopyAnimationClips>(decode_clip_list_intent<CopyAnimationClips>),
    decoded_intent<CutAnimationClips>(decode_clip_list_intent<CutAnimationClips>),
    decoded_intent<PasteAnimationClips>(decode_paste_animation_clips),
    decoded_intent<DuplicateAnimationClips>(decode_clip_list_intent<DuplicateAnimationClips>),
    decoded_intent<RemoveAnimationClips>(decode_clip_list_intent<RemoveAnimationClips>),
    decoded_intent<RemoveAnimationClip>(decode_remove_animation_clip),
};

} // namespace

std::vector<intent::Reference> decode_animation_handle_list(const LuaTable& list) {
    std::vector<intent::Reference> handles;
    list.for_each([&](const LuaValue& handle) { handles.push_back(handle.text()); });
    if (handles.empty() || std::ranges::any_of(handles, &std::string::empty))
        reject("animation handles must be a non-empty ordered array");
    return handles;
}

std::span<const IntentDecoder> clip_intent_decoders() { return decoders; }

} // namespace corvane::ui_script
