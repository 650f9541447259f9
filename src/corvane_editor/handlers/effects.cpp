#include "corvane_editor/handlers/effects.hpp"

#include "corvane_editor/handlers/edit_target.hpp"
#include "corvane_intent/reference.hpp"

#include <algorithm>

namespace corvane::editor {
namespace {

using namespace document;

constexpr Color default_glow_color{0.2f, 0.7f, 1.0f, 1.0f};
constexpr float default_glow_radius = 24;
constexpr float default_glow_intensity = 1.5f;
constexpr float default_blur_radius = 8;
constexpr Color default_shadow_color{0, 0, 0, 0.35f};
constexpr Position default_shadow_offset{8, 8};
constexpr float default_shadow_blur = 12;

constexpr float revealed_blur_radius = 16;
constexpr float shadow_travel = 32;
constexpr float shadow_blur_growth = 16;
constexpr float shadow_spread_growth = 8;
constexpr double longest_effect_clip_seconds = 1;

/// Replaces the effect of kind `Kind` with the id that the intent names; `change` edits it.
template <class Kind, class Change>
void edit_effect(EditContext& edit, const auto& intent, Change change) {
    const auto id = intent::parse_reference<EffectID>(intent.effect);
    if (!id) return;
    const auto target = selected_entity(edit, intent.project, intent.entity);
    if (!target) return;
    std::vector<WireEffectInstance> effects = target->entity_record->effects;
    const auto found = std::ranges::find(effects, *id, &WireEffectInstance::id);
    Kind* effect = found == effects.end() ? nullptr : std::get_if<Kind>(&found->effect);
    if (!effect) return;
    change(*effect);
    edit.record(EditProject{target->project, SetEntityEffects{target->entity, std::move(effects)}});
}

bool animates_effect(const Project& project, EffectID effect) {
    return std::ranges::any_of(project.timeline->clips.values(), [&](const AnimationClip& clip) {
        return std::ranges::any_of(clip.tracks, [&](const PropertyTrack& track) {
            return track.property.kind == PropertyKind::Effect && track.property.effect.effect == effect;
        });
    });
}

struct ParameterAnimation {
    KeyframeValue from, to;
    std::string_view name;
};

/// The values between which a clip animates the parameter, and its name; none for a pairing that cannot animate.
std::optional<ParameterAnimation> parameter_animation(const Effect& effect, EffectParameter parameter) {
    using enum EffectParameter;
    if (const auto* blur = std::get_if<LayerBlurEffect>(&effect)) {
        if (parameter != LayerBlurRadius) return std::nullopt;
        return ParameterAnimation{blur->radius, blur->radius > 0 ? 0.0f : revealed_blur_radius, "Animate Layer Blur"};
    }
    const auto* shadow = std::get_if<DropShadowEffect>(&effect);
    if (!shadow) return std::nullopt;
    switch (parameter) {
    case LayerBlurRadius: return std::nullopt;
    case DropShadowOffsetX:
        return ParameterAnimation{shadow->offset.x, shadow->offset.x + shadow_travel, "Animate Shadow X"};
    case DropShadowOffsetY:
        return ParameterAnimation{shadow->offset.y, shadow->offset.y + shadow_travel, "Animate Shadow Y"};
    case DropShadowBlurRadius:
        return ParameterAnimation{shadow->blur_radius,
                                  std::min(shadow->blur_radius + shadow_blur_growth, max_blur_radius),
                                  "Animate Shadow Blur"};
    case DropShadowSpread:
        return ParameterAnimation{shadow->spread, std::min(shadow->spread + shadow_spread_growth, max_shadow_spread),
                                  "Animate Shadow Spread"};
    case DropShadowColor: {
        Color faded = shadow->color;
        faded.a = shadow->color.a > 0 ? 0 : 1;
        return ParameterAnimation{shadow->color, faded, "Animate Shadow Color"};
    }
    }
    return std::nullopt;
}

} // namespace

void handle(const intent::AddEntityEffect& intent, EditContext& edit) {
    const auto target = selected_entity(edit, intent.project, intent.entity);
    if (!target) return;
    Effect effect;
    switch (intent.kind) {
    case intent::EntityEffectKind::Glow:
        if (!target->entity_record->text()) return;
        effect = GlowEffect{default_glow_radius, default_glow_intensity, default_glow_color};
        break;
    case intent::EntityEffectKind::LayerBlur: effect = LayerBlurEffect{default_blur_radius}; break;
    case intent::EntityEffectKind::DropShadow:
        effect = DropShadowEffect{default_shadow_offset, default_shadow_blur, 0, default_shadow_color};
        break;
    }
    std::vector<WireEffectInstance> effects = target->entity_record->effects;
    effects.push_back({edit.new_id<EffectID>(), effect});
    edit.record_separate(EditProject{target->project, SetEntityEffects{target->entity, std::move(effects)}});
}

void handle(const intent::RemoveEntityEffect& intent, EditContext& edit) {
    const auto id = intent::parse_reference<EffectID>(intent.effect);
    const auto target = id ? selected_entity(edit, intent.project, intent.entity) : std::nullopt;
    if (!target || animates_effect(*target->project_record, *id)) return;
    std::vector<WireEffectInstance> effects = target->entity_record->effects;
    if (std::erase_if(effects, [&](const WireEffectInstance& effect) { return effect.id == *id; }) == 0) return;
    edit.record_separate(EditProject{target->project, SetEntityEffects{target->entity, std::move(effects)}});
}

void handle(const intent::SetLayerBlurEffect& intent, EditContext& edit) {
    if (!in_range(intent.radius, 0, max_blur_radius)) return;
    edit_effect<LayerBlurEffect>(edit, intent, [&](LayerBlurEffect& blur) { blur.radius = intent.radius; });
}

void handle(const intent::SetGlowEffect& intent, EditContext& edit) {
    const auto glow = new_glow_effect(intent.color, intent.radius, intent.intensity);
    if (!glow) return;
    edit_effect<GlowEffect>(edit, intent, [&](GlowEffect& effect) { effect = *glow; });
}

void handle(const intent::SetDropShadowEffect& intent, EditContext& edit) {
    const auto shadow =
        new_drop_shadow(intent.color, intent.offset_x, intent.offset_y, intent.blur_radius, intent.spread);
    if (!shadow) return;
    edit_effect<DropShadowEffect>(edit, intent, [&](DropShadowEffect& effect) { effect = *shadow; });
}

void handle(const intent::AnimateEffectParameter& intent, EditContext& edit) {
    const auto id = intent::parse_reference<EffectID>(intent.effect);
    const auto target = id ? selected_entity(edit, intent.project, intent.entity) : std::nullopt;
    const WireEffectInstance* effect = target ? target->entity_record->find_effect(*id) : nullptr;
    if (!effect) return;
    const auto animation = parameter_animation(effect->effect, intent.parameter);
    if (!animation) return;
    const double timeline = target->project_record->timeline->settings.duration_seconds;
    const double duration = std::min(timeline, longest_effect_clip_seconds);
    const double playhead = project_playhead_time(edit.app.playback, target->project);
    AnimationClip clip{.name = std::string(animation->name), .target = target->entity};
    clip.start_seconds = std::min(playhead, std::max(timeline - duration, 0.0));
    clip.duration_seconds = duration;
    PropertyTrack track{edit.new_id<TrackID>(), EffectProperty{*id, intent.parameter}};
    track.keyframes.push_back({edit.new_id<KeyframeID>(), 0, animation->from});
    track.keyframes.push_back({edit.new_id<KeyframeID>(), 1, animation->to});
    clip.tracks.push_back(std::move(track));
    edit.record_separate(EditProject{target->project, AddClip{edit.new_id<ClipID>(), std::move(clip)}});
}

} // namespace corvane::editor
