#include "corvane_text_motion/generation.hpp"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "corvane_document/project/hierarchy.hpp"
#include "corvane_document/project/project_validation.hpp"
#include "corvane_text_motion/stable_ids.hpp"

namespace corvane::text_motion {
namespace {

using document::AnimationClip;
using document::HierarchyNode;
using document::Project;
using document::PropertyKind;
using document::PropertyTrack;
using enum TextMotionError::Kind;

/// Asks the model's own rule, so that nothing is generated that it would refuse: a 3D turn on a flat text, or
/// letter spacing on a whole unit group, would make the clip one that copies, pastes and clip edits all refuse.
bool target_can_take(const Project& project, HierarchyNode target, const PropertyTrack& track) {
    const AnimationClip probe{.target = target, .tracks = {track}};
    return document::validate_animation_clip(project, probe);
}

TextMotionResult<GeneratedClip> identify(const Project& project, std::string_view unit, RecipeClip recipe) {
    const std::string clip_text = clip_id_text(unit, recipe.key);
    std::vector<PropertyTrack> kept;
    for (std::size_t track_index = 0; track_index < recipe.clip.tracks.size(); ++track_index) {
        PropertyTrack& track = recipe.clip.tracks[track_index];
        if (recipe.keyframe_ids_skip_track) {
            track.id = document::TrackID{stable_uuid_from_name(clip_text + ":track:0")};
        } else {
            track.id = generated_track_id(clip_text, track_index);
        }
        for (std::size_t key = 0; key < track.keyframes.size(); ++key) {
            track.keyframes[key].id =
                recipe.keyframe_ids_skip_track
                    ? document::KeyframeID{stable_uuid_from_name(clip_text + ":key:" + std::to_string(key))}
                    : generated_keyframe_id(clip_text, track_index, key);
        }
        if (target_can_take(project, recipe.clip.target, track)) kept.push_back(std::move(track));
    }
    if (kept.empty() && !recipe.clip.tracks.empty()) return fail(error_of(Unsupported, message::nothing_to_animate));
    recipe.clip.tracks = std::move(kept);
    return GeneratedClip{document::ClipID{stable_uuid_from_name(clip_text)}, std::move(recipe.clip)};
}

/// The ids that a new attempt must not take, gathered once for all the attempts.
struct TakenIds {
    std::unordered_set<Uuid> cohorts;
    std::unordered_set<Uuid> effects; ///< Only when the attempt adds effects.
    /// The text already glows, so the neon preset adds no glow of its own.
    bool has_glow = false;

    TakenIds(const Project& project, std::span<const TextMotionUnit> units, bool owns_effects) {
        for (const auto& [id, clip] : project.timeline->clips) {
            if (clip.cohort) cohorts.insert(clip.cohort->id.uuid);
        }
        if (!owns_effects) return;
        for (const auto& [id, entity] : project.entities) {
            for (const auto& effect : entity.effects) effects.insert(effect.id.uuid);
        }
        for (const TextMotionUnit& unit : units) {
            const auto entity_id = unit.target.entity();
            const document::Entity* entity = entity_id ? project.entities.find(*entity_id) : nullptr;
            if (entity && std::ranges::any_of(entity->effects, [](const document::WireEffectInstance& instance) {
                    return document::kind_of(instance.effect) == document::EffectKind::Glow;
                })) {
                has_glow = true;
            }
        }
    }
};

/// The effects that this attempt would add to a text entity: the ones that its tracks animate, and the glow.
std::vector<Uuid> added_effect_ids(const GenerationResult& result, TextMotionPreset preset, const TakenIds& taken) {
    std::vector<Uuid> ids;
    for (const GeneratedClip& generated : result.clips) {
        for (const PropertyTrack& track : generated.clip.tracks) {
            if (track.property.kind == PropertyKind::Effect) ids.push_back(track.property.effect.effect.uuid);
        }
    }
    if (preset == TextMotionPreset::NeonPulse && !taken.has_glow) {
        ids.push_back(generated_effect_id(result.attempt, GeneratedEffect::NeonGlow).uuid);
    }
    return ids;
}

// Effect ids are unique within a project: one that is already taken elsewhere would be renamed on the way in, and
// the new track would animate nothing. Such an attempt is skipped like one whose clip ids are taken.
bool is_free(const Project& project, const GenerationResult& result, TextMotionPreset preset, const TakenIds& taken) {
    const auto& clips = project.timeline->clips;
    const bool clip_taken =
        std::ranges::any_of(result.clips, [&](const GeneratedClip& generated) { return clips.contains(generated.id); });
    const bool effect_taken =
        !taken.effects.empty() && std::ranges::any_of(added_effect_ids(result, preset, taken),
                                                      [&](const Uuid& id) { return taken.effects.contains(id); });
    return !clip_taken && !taken.cohorts.contains(result.cohort_id.uuid) && !effect_taken;
}

bool animates_same_object(const Project& project, HierarchyNode earlier, HierarchyNode added) {
    if (earlier == added) return true;
    if (!added.is_group() || !earlier.is_entity()) return false;
    const auto below = document::collect_group_entities(project, *added.group());
    return std::ranges::find(below, *earlier.entity()) != below.end();
}

/// An entrance that follows an earlier clip on the same object must not show its first pose over that one.
void apply_fill_rule(const Project& project, AnimationClip& added) {
    if (added.phase != document::ClipPhase::In || !added.fill.before) return;
    const bool follows = std::ranges::any_of(project.timeline->clips, [&](const auto& entry) {
        const AnimationClip& existing = entry.second;
        return existing.start_seconds < added.start_seconds &&
               animates_same_object(project, existing.target, added.target);
    });
    if (follows) added.fill = {.before = false, .after = true};
}

TextMotionResult<> check_committed(const Project& project, const document::ClipID& id) {
    const AnimationClip* clip = project.timeline->clips.find(id);
    if (!clip) return fail(error_of(GenerationFailed, message::generated_clip_missing));
    if (!document::is_valid_clip_timing(clip->start_seconds, clip->duration_seconds) || clip->tracks.empty()) {
        return fail(error_of(GenerationFailed, message::generated_clip_invalid));
    }
    if (!document::project_contains_node(project, clip->target)) {
        return fail(error_of(GenerationFailed, message::generated_clip_target_missing));
    }
    return {};
}

} // namespace

TextMotionResult<GenerationResult> generate_text_motion_clips(const Project& project, const TextMotionOptions& options,
                                                              std::span<const TextMotionUnit> units,
                                                              std::string_view prefix, bool owns_effects) {
    const std::size_t existing = project.timeline->clips.size();
    const TakenIds taken(project, units, owns_effects);
    for (std::size_t attempt = 0; attempt <= existing + 1; ++attempt) {
        GenerationResult result{.cohort_name = std::string(text_motion_preset_label(options.preset)),
                                .attempt = attempt_name(prefix, static_cast<std::uint32_t>(attempt))};
        for (const TextMotionUnit& unit : units) {
            const std::string unit_text = unit_name(result.attempt, unit.unit_index);
            const RecipeInput input{unit, options, owns_effects, result.attempt};
            for (RecipeClip& recipe : recipe_clips(input)) {
                result.clips.push_back(CORVANE_TRY(identify(project, unit_text, std::move(recipe))));
            }
        }
        result.cohort_id = generated_cohort_id(result.attempt);
        if (is_free(project, result, options.preset, taken)) return result;
    }
    return fail(error_of(IdCollision));
}

TextMotionResult<> commit_generated_clips(Project& project, const GenerationResult& generated, TextMotionPreset preset,
                                          CohortRule cohort_rule) {
    const bool has_cohort = !(cohort_rule == CohortRule::NotForSingleTypeOn && generated.clips.size() == 1 &&
                              preset == TextMotionPreset::TypeOn);
    double latest_end = project.timeline->settings.duration_seconds;
    for (const GeneratedClip& generated_clip : generated.clips) {
        AnimationClip clip = generated_clip.clip;
        if (has_cohort) clip.cohort = document::AnimationCohort{generated.cohort_id, generated.cohort_name};
        apply_fill_rule(project, clip);
        const double end = clip.start_seconds + clip.duration_seconds;
        if (std::isfinite(end)) latest_end = std::max(latest_end, end);
        project.timeline.edit().clips.insert(generated_clip.id, std::move(clip));
    }
    project.timeline.edit().settings.duration_seconds = latest_end;
    for (const GeneratedClip& generated_clip : generated.clips)
        CORVANE_TRY(check_committed(project, generated_clip.id));
    return {};
}

} // namespace corvane::text_motion
