#include "corvane_text_motion/text_motion_application.hpp"

#include <algorithm>
#include <limits>

#include "corvane_text_layout/grapheme_ranges.hpp"
#include "corvane_text_motion/generation.hpp"
#include "corvane_text_motion/stable_ids.hpp"
#include "corvane_text_motion/type_on_appearance.hpp"

namespace corvane::text_motion {
namespace {

using document::AnimationClip;
using document::EffectParameter;
using document::Entity;
using document::Project;
using document::PropertyKind;
using document::PropertyTrack;
using document::TextMotionGranularity;
using enum TextMotionError::Kind;
using Preset = TextMotionPreset;

constexpr float neon_glow_radius = 14;
constexpr float neon_glow_intensity = 1.25f;

// The reveal that a Type On clip gets when it has none yet.
constexpr document::TextRevealParameters default_type_on_reveal{
    .unit_duration = 0.6f, .stagger = 0.06f, .distance = 24, .blur_radius = 18};

bool is_layer_blur_track(const PropertyTrack& track) {
    return track.property.kind == PropertyKind::Effect &&
           track.property.effect.parameter == EffectParameter::LayerBlurRadius;
}

std::size_t grapheme_count(std::string_view text) {
    return std::max<std::size_t>(text_layout::grapheme_ranges(text).size(), 1);
}

TextMotionResult<const Entity*> source_text_entity(const Project& project, document::EntityID id) {
    const Entity* entity = project.entities.find(id);
    if (!entity) return fail(error_about(MissingEntity, id.uuid));
    const document::TextEntity* text = entity->text();
    if (!text) return fail(error_about(NotTextEntity, id.uuid));
    if (text->content.empty()) return fail(error_of(EmptyText));
    if (!document::validate_text_entity(*text)) return fail(error_of(Unsupported, message::invalid_source_text));
    return entity;
}

/// The blur effect whose radius the generated clips animate, added at radius 0.
TextMotionResult<> add_animated_blur(Entity& entity, const GenerationResult& generated) {
    for (const GeneratedClip& clip : generated.clips) {
        const auto blur = std::ranges::find_if(clip.clip.tracks, is_layer_blur_track);
        if (blur == clip.clip.tracks.end()) continue;
        const document::EffectID id = blur->property.effect.effect;
        if (entity.find_effect(id)) return fail(error_of(IdCollision));
        entity.effects.push_back({id, document::LayerBlurEffect{.radius = 0}});
        return {};
    }
    return {};
}

TextMotionResult<> add_neon_glow(Entity& entity, const GenerationResult& generated) {
    const bool has_glow = std::ranges::any_of(entity.effects, [](const document::WireEffectInstance& instance) {
        return document::kind_of(instance.effect) == document::EffectKind::Glow;
    });
    if (has_glow) return {};
    const auto glow = document::new_glow_effect(entity.text()->style.fill, neon_glow_radius, neon_glow_intensity);
    if (!glow) return fail(error_of(GenerationFailed, message::neon_glow_failed));
    entity.effects.push_back({generated_effect_id(generated.attempt, GeneratedEffect::NeonGlow), *glow});
    return {};
}

std::vector<document::ClipID> clip_ids_of(const GenerationResult& generated) {
    std::vector<document::ClipID> ids;
    for (const GeneratedClip& clip : generated.clips) ids.push_back(clip.id);
    return ids;
}

TextMotionResult<> check_group_options(const TextMotionOptions& options) {
    const bool is_tracking = options.preset == Preset::TrackingExpand || options.preset == Preset::TrackingContract;
    if (is_tracking && options.target != TextMotionTarget::Grapheme) {
        return fail(error_of(Unsupported, message::tracking_requires_graphemes));
    }
    const bool is_blur = options.preset == Preset::BlurReveal || options.preset == Preset::BlurSlide ||
                         options.preset == Preset::ZoomBlur || options.appearance == TypeOnAppearance::Blur ||
                         options.appearance == TypeOnAppearance::FadeInBlur;
    if (is_blur) return fail(error_of(Unsupported, message::blur_requires_text_layer));
    return {};
}

std::optional<TextMotionGranularity> granularity_of(TextMotionTarget target) {
    switch (target) {
    case TextMotionTarget::Layer: return std::nullopt;
    case TextMotionTarget::Line: return TextMotionGranularity::Line;
    case TextMotionTarget::Word: return TextMotionGranularity::Word;
    case TextMotionTarget::Grapheme: return TextMotionGranularity::Grapheme;
    }
    return std::nullopt;
}

TextMotionResult<std::vector<AnimatedUnit>> unit_children(const Project& project, const document::Group& group,
                                                          TextMotionOrder order) {
    if (group.children.empty()) return fail(error_of(EmptyText));
    std::vector<AnimatedUnit> units;
    const std::size_t count = group.children.size();
    for (std::size_t index = 0; index < count; ++index) {
        const auto child = group.children[index].entity();
        if (!child) return fail(error_of(Unsupported, message::unit_children_must_be_text));
        const Entity* entity = project.entities.find(*child);
        if (!entity) return fail(error_of(GenerationFailed, message::unit_entity_missing));
        if (!entity->text()) return fail(error_of(Unsupported, message::unit_children_must_be_text));
        const std::size_t turn = order == TextMotionOrder::Forward ? index : count - 1 - index;
        units.push_back({*child, index, turn, entity->text()->content.size()});
    }
    return units;
}

/// The effects that the removed tracks animated, unless a track of some clip still does.
void remove_unanimated_effects(Project& project, document::EntityID entity_id,
                               const std::vector<document::EffectID>& candidates) {
    Entity* entity = project.entities.find(entity_id);
    const auto still_animated = [&](const document::EffectID& id) {
        return std::ranges::any_of(project.timeline->clips, [&](const auto& entry) {
            return std::ranges::any_of(entry.second.tracks, [&](const PropertyTrack& track) {
                return track.property.kind == PropertyKind::Effect && track.property.effect.effect == id;
            });
        });
    };
    for (const document::EffectID& id : candidates) {
        if (still_animated(id)) continue;
        std::erase_if(entity->effects, [&](const document::WireEffectInstance& effect) { return effect.id == id; });
    }
}

} // namespace

TextMotionResult<TextMotionApplication> apply_text_motion_to_entity(const Project& project, document::EntityID entity,
                                                                    const TextMotionOptions& options) {
    CORVANE_TRY(check_text_motion_options(options));
    const Entity* source = CORVANE_TRY(source_text_entity(project, entity));

    Project changed = project;
    const std::string prefix = text_motion_id_prefix(entity.uuid, options);
    const TextMotionUnit unit{.start_seconds = options.start_seconds,
                              .unit_index = 0,
                              .target = entity,
                              .unit_count = grapheme_count(source->text()->content)};
    const GenerationResult generated =
        CORVANE_TRY(generate_text_motion_clips(changed, options, {&unit, 1}, prefix, /*owns_effects=*/true));

    Entity& target = *changed.entities.find(entity);
    CORVANE_TRY(add_animated_blur(target, generated));
    if (options.preset == Preset::NeonPulse) CORVANE_TRY(add_neon_glow(target, generated));
    CORVANE_TRY(commit_generated_clips(changed, generated, options.preset, CohortRule::NotForSingleTypeOn));

    const std::size_t text_bytes = target.text()->content.size();
    return TextMotionApplication{
        .project = std::move(changed),
        .units = {{entity, 0, 0, text_bytes}},
        .clip_ids = clip_ids_of(generated),
        .source_entity = entity,
    };
}

TextMotionResult<TextMotionApplication> apply_text_motion_to_group(const Project& project, document::GroupID group_id,
                                                                   const TextMotionOptions& options) {
    CORVANE_TRY(check_text_motion_options(options));
    CORVANE_TRY(check_group_options(options));
    const document::Group* group = project.groups.find(group_id);
    if (!group) return fail(error_about(MissingGroup, group_id.uuid));
    const auto* role = std::get_if<document::TextMotionUnits>(&group->role);
    if (!role) return fail(error_about(NotTextUnitGroup, group_id.uuid));
    const auto granularity = granularity_of(options.target);
    if (granularity && *granularity != role->granularity) {
        return fail(error_of(Unsupported, message::segmentation_is_fixed));
    }
    std::vector<AnimatedUnit> animated = CORVANE_TRY(unit_children(project, *group, options.order));

    const std::string prefix = text_motion_id_prefix(role->source_entity.uuid, options);
    std::vector<TextMotionUnit> units;
    if (!granularity) {
        units.push_back({.start_seconds = options.start_seconds, .unit_index = 0, .target = group_id, .unit_count = 1});
        for (AnimatedUnit& unit : animated) unit.start_order = 0;
    } else {
        for (const AnimatedUnit& unit : animated) {
            units.push_back({
                .start_seconds =
                    options.start_seconds + options.stagger_seconds * static_cast<double>(unit.start_order),
                .unit_index = unit.unit_index,
                .target = unit.entity,
                .unit_count = animated.size(),
            });
        }
    }

    Project changed = project;
    const GenerationResult generated =
        CORVANE_TRY(generate_text_motion_clips(changed, options, units, prefix, /*owns_effects=*/false));
    CORVANE_TRY(commit_generated_clips(changed, generated, options.preset, CohortRule::Always));
    return TextMotionApplication{
        .project = std::move(changed),
        .units = std::move(animated),
        .clip_ids = clip_ids_of(generated),
        .source_entity = role->source_entity,
        .group = group_id,
    };
}

TextMotionResult<Project> set_type_on_appearance(const Project& project, document::ClipID clip_id,
                                                 TypeOnAppearance appearance) {
    const AnimationClip* clip = project.timeline->clips.find(clip_id);
    if (!clip) return fail(error_about(MissingClip, clip_id.uuid));
    if (!type_on_appearance_of_clip(*clip)) return fail(error_about(NotTypeOnClip, clip_id.uuid));
    const auto entity_id = clip->target.entity();
    if (!entity_id) return fail(error_of(Unsupported, message::type_on_requires_text_entity));
    std::vector<document::EffectID> blurs;
    for (const PropertyTrack& track : clip->tracks) {
        if (is_layer_blur_track(track)) blurs.push_back(track.property.effect.effect);
    }
    const Entity* entity = project.entities.find(*entity_id);
    if (!entity) return fail(error_about(MissingEntity, entity_id->uuid));
    if (!entity->text()) return fail(error_about(NotTextEntity, entity_id->uuid));
    const std::size_t graphemes = grapheme_count(entity->text()->content);

    Project changed = project;
    AnimationClip& edited = *changed.timeline.edit().clips.find(clip_id);
    std::erase_if(edited.tracks, [](const PropertyTrack& track) {
        const PropertyKind kind = track.property.kind;
        return kind == PropertyKind::PositionX || kind == PropertyKind::PositionY || kind == PropertyKind::Opacity ||
               is_layer_blur_track(track);
    });
    document::TextRevealParameters reveal = edited.text_reveal.value_or(default_type_on_reveal);
    reveal.appearance = static_cast<document::TextRevealStyle>(appearance);
    edited.text_reveal = reveal;

    const auto reveal_track = std::ranges::find_if(
        edited.tracks, [](const PropertyTrack& track) { return track.property.kind == PropertyKind::TextReveal; });
    if (reveal_track != edited.tracks.end() && !reveal_track->keyframes.empty()) {
        const auto steps =
            static_cast<std::uint32_t>(std::min<std::size_t>(graphemes, std::numeric_limits<std::uint32_t>::max()));
        reveal_track->keyframes.front().easing =
            appearance == TypeOnAppearance::Normal
                ? document::Easing{document::StepsEasing{steps, document::StepPosition::End}}
                : document::Easing{document::LinearEasing{}};
    }
    remove_unanimated_effects(changed, *entity_id, blurs);
    return changed;
}

document::SceneOperation replace_project_operation(Project project, document::ProjectID id) {
    return document::ReplaceProject{id, std::move(project)};
}

} // namespace corvane::text_motion
