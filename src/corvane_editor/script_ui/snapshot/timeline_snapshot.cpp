#include "corvane_editor/script_ui/snapshot/timeline_snapshot.hpp"

#include "corvane_document/evaluation/visibility_overlap.hpp"
#include "corvane_editor/script_ui/snapshot/animation_values.hpp"
#include "corvane_editor/script_ui/snapshot/reference_text.hpp"
#include "corvane_editor/script_ui/snapshot/scene_snapshot.hpp"
#include "corvane_intent/reference.hpp"
#include "corvane_intent/script_words.hpp"
#include "corvane_text_motion/type_on_appearance.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <unordered_set>

namespace corvane::editor::snapshot {
namespace {

using namespace document;
using intent::reference_string;
using ui_script::LuaValue;

constexpr double default_frames_per_second = 60;
constexpr double largest_time = std::numeric_limits<double>::max();

double saturating_sum(double a, double b) {
    const double sum = a + b;
    return std::isfinite(sum) ? sum : largest_time;
}

double frames_per_second(const TimelineSettings& settings) {
    const double fps = settings.frames_per_second;
    return std::isfinite(fps) && fps > 0 ? fps : default_frames_per_second;
}

/// Tables that many clip rows of one list show alike. They live on the Lua stack above the list, so they are made
/// before the first row is opened.
class SharedTables {
public:
    explicit SharedTables(lua_State* lua) {
        TableWriter linear(lua);
        write_easing(linear, LinearEasing{});
        linear_easing_ = linear.value();
        for (int before = 0; before < 2; ++before)
            for (int after = 0; after < 2; ++after) {
                TableWriter fill(lua, 0, 2);
                fill.set("before", before == 1);
                fill.set("after", after == 1);
                fills_[before * 2 + after] = fill.value();
            }
        for (int alternate = 0; alternate < 2; ++alternate) {
            TableWriter once(lua, 0, 3);
            write_clip_repeat(once, {RepeatOnce{}, alternate == 1});
            repeats_once_[alternate] = once.value();
        }
    }

    const LuaValue& linear_easing() const { return *linear_easing_; }
    const LuaValue& fill(const ClipFill& fill) const { return *fills_[(fill.before ? 2 : 0) + (fill.after ? 1 : 0)]; }
    /// None for a repeat that rows seldom share.
    const LuaValue* repeat(const ClipRepeat& repeat) const {
        if (!std::holds_alternative<RepeatOnce>(repeat.count)) return nullptr;
        return &*repeats_once_[repeat.alternate ? 1 : 0];
    }

private:
    std::optional<LuaValue> linear_easing_;
    std::array<std::optional<LuaValue>, 4> fills_;
    std::array<std::optional<LuaValue>, 2> repeats_once_;
};

/// Where a clip's keyframes fall on the timeline shown: its sanitised start and duration, and the offset of its
/// project in a composition.
struct TrackPlacement {
    double start = 0;
    double duration = 0;
    std::optional<double> member_offset;

    double shifted(double local) const { return member_offset ? saturating_sum(*member_offset, local) : local; }
};

void write_track(TableWriter& row, const PropertyTrack& track, std::int64_t index, const TrackPlacement& at,
                 const LuaValue& linear_easing) {
    const LuaValue reference = row.held_text(ReferenceText(track.id));
    row.set("track", reference);
    row.set("id", reference);
    row.set("track_index", index);
    const std::string property = animated_property_name(track.property);
    row.set("property", property);
    if (track.property.kind == PropertyKind::Effect) {
        row.set("effect", ReferenceText(track.property.effect.effect));
        row.set("effect_parameter", property);
    }
    row.set("blend", track_blend_words.text(track.blend));
    row.set_rows("keyframes", track.keyframes, [&](TableWriter& key, const Keyframe& keyframe) {
        const LuaValue keyframe_reference = key.held_text(ReferenceText(keyframe.id));
        key.set("keyframe", keyframe_reference);
        key.set("id", keyframe_reference);
        const float position = std::isfinite(keyframe.position) ? std::clamp(keyframe.position, 0.0f, 1.0f) : 0.0f;
        key.set("position", position);
        const double local = saturating_sum(at.start, at.duration * position);
        key.set("time_seconds", at.shifted(local));
        key.set_table("value", keyframe.value, write_keyframe_value);
        if (std::holds_alternative<LinearEasing>(keyframe.easing)) {
            key.set("easing", linear_easing);
        } else {
            key.set_table("easing", keyframe.easing, write_easing);
        }
        if (at.member_offset) key.set("local_time_seconds", local);
    });
}

void append_tracks(TableWriter& list, const AnimationClip& clip, const TrackPlacement& at,
                   const LuaValue& linear_easing) {
    std::int64_t index = 0;
    for (const PropertyTrack& track : clip.tracks)
        list.append([&](TableWriter& row) { write_track(row, track, ++index, at, linear_easing); });
}

/// Where a member of a composition sits; none for a single project.
struct MemberPlacement {
    std::string reference;
    std::string name;
    std::int64_t index = 0;
    double offset = 0;
};

void write_member_keys(TableWriter& row, const MemberPlacement& member) {
    row.set("project", member.reference);
    row.set("project_name", member.name);
    row.set("project_index", member.index);
    row.set("project_offset_seconds", member.offset);
}

/// What a clip's row shows: the clip, held with the timeline it belongs to, which stays as it is while shared, and
/// what the row shows of the rest of the project, taken when the list is written.
struct ClipRowFacts {
    Cow<Timeline> timeline;
    const AnimationClip* clip;
    ClipID id;
    bool conflict;
    HierarchyNode target;
    std::string target_name;
    HierarchyNode stack;
    std::string stack_name;
    std::shared_ptr<const MemberPlacement> member;
};

/// `shared` holds the fill, repeat and easing tables that rows share, or is null.
void write_clip_row(TableWriter& row, const ClipRowFacts& facts, const SharedTables* shared, DeferredTables* deferred) {
    const AnimationClip& clip = *facts.clip;
    const MemberPlacement* member = facts.member.get();
    const auto shifted = [&](double local) { return member ? saturating_sum(member->offset, local) : local; };
    const LuaValue reference = row.held_text(ReferenceText(facts.id));
    row.set("animation", reference);
    row.set("id", reference);
    row.set("name", clip.name);
    if (const auto appearance = text_motion::type_on_appearance_of_clip(clip))
        row.set("type_on_appearance", text_motion::word_of(*appearance));
    row.set("lifecycle_conflict", facts.conflict);
    if (clip.cohort) {
        row.set("preset_group", ReferenceText(clip.cohort->id));
        row.set("preset_group_name", clip.cohort->name);
    }
    row.set("anchor", clip_anchor_words.text(clip.anchor));
    row.set("phase", clip_phase_words.text(clip.phase));
    const double start = sanitized_duration(clip.start_seconds);
    const double duration = sanitized_duration(clip.duration_seconds);
    const double end = saturating_sum(start, duration);
    row.set("start_seconds", shifted(start));
    row.set("duration_seconds", duration);
    row.set("end_seconds", shifted(end));
    if (shared) {
        row.set("fill", shared->fill(clip.fill));
    } else {
        row.set("fill", [&](TableWriter& fill) {
            fill.set("before", clip.fill.before);
            fill.set("after", clip.fill.after);
        });
    }
    if (const LuaValue* repeat = shared ? shared->repeat(clip.repeat) : nullptr) {
        row.set("repeat", *repeat);
    } else {
        row.set_table("repeat", clip.repeat, write_clip_repeat);
    }
    row.set("repeat_period_seconds", clip.repeat_period_seconds);
    if (clip.motion_path)
        row.set("motion_path", [&](TableWriter& path) {
            path.set("enabled", true);
            path.set("positioning", motion_path_positioning_words.text(clip.motion_path->positioning));
            path.set("orientation", intent::motion_path_orientation_words.text(
                                        std::holds_alternative<FollowOrientation>(clip.motion_path->orientation)));
            path.set_table("easing", clip.motion_path->easing, write_easing);
        });
    if (std::ranges::any_of(clip.tracks, [](const PropertyTrack& track) {
            return track.property.kind == PropertyKind::TextTransition;
        })) {
        const TextTransitionParameters parameters = clip.text_transition.value_or(TextTransitionParameters{});
        row.set("text_transition", [&](TableWriter& transition) {
            transition.set("blur_radius", parameters.blur_radius);
            transition.set("motion_scale", parameters.motion_scale);
            transition.set("delay", parameters.delay);
            transition.set("settle_start", parameters.settle_start);
        });
    }
    const LuaValue target_reference = row.held_text(ReferenceText(facts.target));
    row.set("target", target_reference);
    row.set("target_name", facts.target_name);
    row.set("target_kind", clip.target.is_group() ? "group" : "entity");
    if (facts.stack == facts.target) {
        row.set("stack", target_reference);
    } else {
        row.set("stack", ReferenceText(facts.stack));
    }
    row.set("stack_name", facts.stack_name);
    const TrackPlacement at{start, duration, member ? std::optional(member->offset) : std::nullopt};
    if (deferred && !clip.tracks.empty()) {
        deferred->set(row, "tracks", [timeline = facts.timeline, &clip, at](TableWriter& list, DeferredTables&) {
            TableWriter linear(list.value().state(), 0, 1);
            write_easing(linear, LinearEasing{});
            append_tracks(list, clip, at, linear.value());
        });
    } else if (shared) {
        row.set("tracks", [&](TableWriter& list) { append_tracks(list, clip, at, shared->linear_easing()); });
    } else {
        row.set("tracks", [&](TableWriter& list) {
            TableWriter linear(list.value().state(), 0, 1);
            write_easing(linear, LinearEasing{});
            append_tracks(list, clip, at, linear.value());
        });
    }
    if (member) {
        write_member_keys(row, *member);
        row.set("local_start_seconds", start);
        row.set("local_end_seconds", end);
    }
}

/// The clips of a timeline, found by reference. Shares the timeline, which is copied on write.
class ClipFinder final : public ui_script::RowFinder {
public:
    explicit ClipFinder(Cow<Timeline> timeline) : timeline_(std::move(timeline)) {}
    std::optional<std::size_t> find(std::string_view id) const override {
        const auto clip = intent::parse_reference<ClipID>(id);
        return clip ? timeline_->clips.index_of(*clip) : std::nullopt;
    }

private:
    Cow<Timeline> timeline_;
};

class ClipStackRows final : public ui_script::LazyRows {
public:
    explicit ClipStackRows(const Project& project) {
        const ClipStacks stacks(project);
        std::uint32_t position = 0;
        for (const auto& entry : project.timeline->clips) {
            ++position;
            const HierarchyNode node = stacks.of(entry.second.target).node;
            const auto next = static_cast<std::uint32_t>(stacks_.size());
            const std::uint32_t stack = node.is_entity() ? entities_.try_emplace(*node.entity(), next).first->second
                                                         : groups_.try_emplace(*node.group(), next).first->second;
            if (stack == next) stacks_.push_back({node, {}});
            stacks_[stack].clips.push_back(position);
        }
    }
    std::size_t size() const override { return stacks_.size(); }
    void write(TableWriter& row, std::size_t index) const override {
        row.set("id", ReferenceText(stacks_[index].node));
        row.set_list("clips", stacks_[index].clips);
    }
    std::optional<std::size_t> find(std::string_view id) const override {
        if (const auto entity = intent::parse_reference<EntityID>(id)) return place(entities_, *entity);
        if (const auto group = intent::parse_reference<GroupID>(id)) return place(groups_, *group);
        return std::nullopt;
    }

private:
    struct Stack {
        HierarchyNode node;
        std::vector<std::uint32_t> clips;
    };
    template <class Places, class Key>
    static std::optional<std::size_t> place(const Places& places, const Key& key) {
        const auto found = places.find(key);
        return found == places.end() ? std::nullopt : std::optional<std::size_t>(found->second);
    }
    std::vector<Stack> stacks_;
    std::unordered_map<EntityID, std::uint32_t> entities_;
    std::unordered_map<GroupID, std::uint32_t> groups_;
};

class ProjectTimelineWriter {
public:
    ProjectTimelineWriter(ProjectID id, const Project& project, std::span<const WaveformSummary> waveforms,
                          const MemberPlacement* member, DeferredTables* deferred)
        : id_(id), project_(project), waveforms_(waveforms),
          member_(member ? std::make_shared<const MemberPlacement>(*member) : nullptr), deferred_(deferred),
          stacks_(project), conflicts_(lifecycle_conflicts(project)) {}

    /// The small tables that most rows hold alike (a linear easing, the fill flags, a repeat once) are made once for
    /// the list and shared by the rows written at once. With `deferred`, each row fills itself when first read:
    /// only the timeline panel reads them, and it keeps what it made of them while they stay the same.
    void append_clips(TableWriter& list, const ClipRowWriter& rows = {}) const {
        std::optional<SharedTables> shared;
        if (!deferred_) shared.emplace(list.value().state());
        for (const auto& [clip_id, clip] : project_.timeline->clips) {
            const auto place = [&](TableWriter& table, const char* key) {
                store_clip_row(table, key, clip_id, clip, shared ? &*shared : nullptr);
            };
            if (rows) {
                rows(list, clip_id, clip, place);
            } else if (deferred_) {
                deferred_->append(list, [facts = facts_of(clip_id, clip)](TableWriter& row, DeferredTables& nested) {
                    write_clip_row(row, facts, nullptr, &nested);
                });
            } else {
                list.append([&](TableWriter& row) { write_clip_row(row, facts_of(clip_id, clip), &*shared, nullptr); });
            }
        }
        list.drop_values_above();
    }

    void append_media_tracks(TableWriter& list) const {
        for (const auto& [track_id, track] : project_.media_tracks)
            list.append([&](TableWriter& row) { write_media_track(row, track_id, track); });
    }

private:
    double shifted(double local) const { return member_ ? saturating_sum(member_->offset, local) : local; }

    ClipRowFacts facts_of(ClipID clip_id, const AnimationClip& clip) const {
        const NamedNode stack = stacks_.of(clip.target);
        return {project_.timeline,
                &clip,
                clip_id,
                conflicts_.contains(clip_id),
                clip.target,
                std::string(target_name(project_, clip.target)),
                stack.node,
                std::string(stack.name),
                member_};
    }

    void store_clip_row(TableWriter& table, const char* key, ClipID clip_id, const AnimationClip& clip,
                        const SharedTables* shared) const {
        // The key is the clip's own, made at run time.
        if (deferred_) {
            deferred_->set(table, TableWriter::Key::text(key),
                           [facts = facts_of(clip_id, clip)](TableWriter& row, DeferredTables& nested) {
                               write_clip_row(row, facts, nullptr, &nested);
                           });
        } else {
            table.set(TableWriter::Key::text(key),
                      [&](TableWriter& row) { write_clip_row(row, facts_of(clip_id, clip), shared, nullptr); });
        }
    }

    void write_media_track(TableWriter& row, MediaTrackID track_id, const MediaTrack& track) const {
        const std::string reference = reference_string(track_id);
        row.set("id", reference);
        row.set("media_track", reference);
        row.set("name", track.name);
        const std::string asset = intent::format_content_id(track.asset);
        row.set("asset", asset);
        if (track.entity) {
            const NamedReference target = describe_target(project_, *track.entity);
            row.set("target", target.reference);
            row.set("target_name", target.name);
        }
        const auto media = std::ranges::find(project_.media, track.asset, &MediaAsset::id);
        if (media != project_.media.end()) {
            row.set("kind", media_kind_words.text(media->metadata.kind));
            row.set("source_duration_seconds", media->metadata.duration_seconds);
            row.set("codec", media->metadata.codec);
            row.set("container", media->metadata.container);
            const auto waveform = std::ranges::find(waveforms_, asset, &WaveformSummary::asset);
            if (waveform != waveforms_.end())
                row.set_rows("waveform", waveform->peaks, [](TableWriter& peak, const std::pair<float, float>& pair) {
                    peak.set("minimum", pair.first);
                    peak.set("maximum", pair.second);
                });
        }
        const MediaPlayback& playback = track.playback;
        row.set("start_seconds", shifted(playback.start_seconds));
        row.set("trim_start_seconds", playback.trim_start_seconds);
        row.set("trim_end_seconds", playback.trim_end_seconds);
        row.set("duration_seconds", (playback.trim_end_seconds - playback.trim_start_seconds) / playback.playback_rate);
        row.set("playback_rate", playback.playback_rate);
        row.set("end_behavior", media_end_behavior_words.text(playback.end_behavior));
        row.set("muted", playback.muted);
        row.set("volume", playback.volume);
        row.set("solo", track.solo);
        if (member_) {
            write_member_keys(row, *member_);
            row.set("local_start_seconds", playback.start_seconds);
        }
    }

    ProjectID id_;
    const Project& project_;
    std::span<const WaveformSummary> waveforms_;
    std::shared_ptr<const MemberPlacement> member_;
    DeferredTables* deferred_;
    ClipStacks stacks_;
    std::unordered_set<ClipID> conflicts_;
};

void write_unavailable(TableWriter& table, bool composition) {
    table.set("available", false);
    table.set("clips", [](TableWriter&) {});
    table.set("media_tracks", [](TableWriter&) {});
    if (composition) table.set("projects", [](TableWriter&) {});
}

void write_single(TableWriter& table, ProjectID id, const Project& project, const TimelineSnapshotInput& input,
                  std::span<const WaveformSummary> waveforms, const ClipListWriter& clips, DeferredTables* deferred) {
    const TimelineSettings& settings = project.timeline->settings;
    const double duration = sanitized_duration(settings.duration_seconds);
    table.set("available", true);
    table.set("project", reference_string(id));
    table.set("project_name", project.name);
    table.set("duration_seconds", duration);
    table.set("frames_per_second", frames_per_second(settings));
    table.set("time_seconds", std::clamp(input.time, 0.0, duration));
    table.set("playing", input.playing);
    table.set("playback_rate", input.rate);
    table.set("playback", timeline_playback_words.text(settings.playback));
    // The least duration its handle may take reads this, and not every clip's row.
    double clips_end = 0;
    for (const auto& entry : project.timeline->clips)
        clips_end = std::max(clips_end, saturating_sum(sanitized_duration(entry.second.start_seconds),
                                                       sanitized_duration(entry.second.duration_seconds)));
    table.set("clips_end_seconds", clips_end);
    const ProjectTimelineWriter writer(id, project, waveforms, nullptr, deferred);
    if (clips) {
        clips(table, id, project);
    } else {
        table.set("clips", [&](TableWriter& list) {
            writer.append_clips(list);
            ui_script::attach_finder(list.value(), clip_finder(project));
        });
        table.set("stacks", ui_script::push_lazy_list(table.value().state(), clip_stack_rows(project)));
        table.drop_values_above();
    }
    table.set("media_tracks", [&](TableWriter& list) { writer.append_media_tracks(list); });
}

struct ChainMember {
    ProjectID id;
    const Project* project;
    MemberPlacement placement;
    double duration;
};

std::vector<ChainMember> walk_chain(const ProjectMap& projects, ProjectID root) {
    std::vector<ChainMember> members;
    std::unordered_set<ProjectID> visited;
    double offset = 0;
    std::optional<ProjectID> current = root;
    while (current && visited.insert(*current).second) {
        const Project* project = projects.find(*current);
        if (!project) break;
        const double duration = sanitized_duration(project->timeline->settings.duration_seconds);
        members.push_back({*current,
                           project,
                           {reference_string(*current), project->name, std::int64_t(members.size() + 1), offset},
                           duration});
        offset = saturating_sum(offset, duration);
        current = project->next_project;
    }
    return members;
}

void write_composition(TableWriter& table, const ProjectMap& projects, ProjectID root_id,
                       const TimelineSnapshotInput& input, std::span<const WaveformSummary> waveforms,
                       DeferredTables* deferred) {
    const std::vector<ChainMember> members = walk_chain(projects, root_id);
    const Project& root = *members.front().project;
    const double total = members.empty() ? 0 : saturating_sum(members.back().placement.offset, members.back().duration);
    table.set("available", true);
    table.set("composition", true);
    table.set("has_3d", std::ranges::any_of(members, [](const ChainMember& m) { return project_has_3d(*m.project); }));
    table.set("read_only", true);
    table.set("project", reference_string(root_id));
    table.set("project_name", root.name + " composition");
    table.set("duration_seconds", total);
    table.set("frames_per_second", frames_per_second(root.timeline->settings));
    table.set("time_seconds", std::clamp(input.time, 0.0, total));
    table.set("playing", input.playing);
    table.set("playback_rate", 1.0);
    table.set("playback", "once");
    table.set_rows("projects", members, [](TableWriter& row, const ChainMember& member) {
        row.set("id", member.placement.reference);
        row.set("name", member.placement.name);
        row.set("offset_seconds", member.placement.offset);
        row.set("duration_seconds", member.duration);
        row.set("end_seconds", saturating_sum(member.placement.offset, member.duration));
    });
    table.set("clips", [&](TableWriter& list) {
        for (const ChainMember& member : members)
            ProjectTimelineWriter(member.id, *member.project, waveforms, &member.placement, deferred)
                .append_clips(list);
    });
    table.set("media_tracks", [&](TableWriter& list) {
        for (const ChainMember& member : members)
            ProjectTimelineWriter(member.id, *member.project, waveforms, &member.placement, deferred)
                .append_media_tracks(list);
    });
}

} // namespace

std::shared_ptr<const ui_script::RowFinder> clip_finder(const Project& project) {
    return std::make_shared<const ClipFinder>(project.timeline);
}

std::shared_ptr<const ui_script::LazyRows> clip_stack_rows(const Project& project) {
    return std::make_shared<const ClipStackRows>(project);
}

double sanitized_duration(double seconds) { return std::isfinite(seconds) && seconds > 0 ? seconds : 0.0; }

void append_clip_rows(TableWriter& list, ProjectID id, const Project& project, const ClipRowWriter& rows,
                      DeferredTables* deferred) {
    ProjectTimelineWriter(id, project, {}, nullptr, deferred).append_clips(list, rows);
}

std::unordered_set<ClipID> lifecycle_conflicts(const Project& project) {
    std::unordered_set<ClipID> conflicts;
    for (const VisibilityClipOverlap& overlap : overlapping_visibility_clips(project.timeline->clips)) {
        conflicts.insert(overlap.first);
        conflicts.insert(overlap.second);
    }
    return conflicts;
}

void write_timeline(TableWriter& table, const ProjectMap& projects, const TimelineSnapshotInput& input,
                    std::span<const WaveformSummary> waveforms, const ClipListWriter& clips, DeferredTables* deferred) {
    if (input.composition_root) {
        if (!projects.contains(*input.composition_root)) return write_unavailable(table, true);
        return write_composition(table, projects, *input.composition_root, input, waveforms, deferred);
    }
    const Project* project = input.project ? projects.find(*input.project) : nullptr;
    if (!project) return write_unavailable(table, false);
    write_single(table, *input.project, *project, input, waveforms, clips, deferred);
}

} // namespace corvane::editor::snapshot
