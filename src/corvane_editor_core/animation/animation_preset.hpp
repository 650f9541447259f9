#pragma once

#include "corvane_base/word_table.hpp"
#include "corvane_document/types/animation_clip.hpp"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace corvane::editor_core {

/// The built-in animations of the presets panel, and the ids by which the scripts name them.
enum class AnimationPreset : std::uint8_t {
    FadeIn,
    FadeOut,
    SlideUp,
    Pop,
    RotateIn,
    Pulse,
    SlideDown,
    SlideLeft,
    SlideRight,
    GrowIn,
    ShrinkIn,
    SpinIn,
    TwistIn,
    MoveScaleIn,
    SlideOutUp,
    SlideOutDown,
    SlideOutLeft,
    SlideOutRight,
    GrowOut,
    ShrinkOut,
    SpinOut,
    TwistOut,
    MoveScaleOut,
    Shake,
    Wobble,
    Breathe,
    TracePath,
    ShowScaleHide,
    FadeAndScale,
    RiseHoldFade,
    SlideHoldSlide,
    PopHoldFade,
    BounceHoldFade,
    ZoomHoldFade,
    SpinHoldFade,
    DriftHoldFade,
    PulseHoldFade,
    SwingHoldFade,
    TadaHoldFade,
    CartoonBounceIn,
    DropBounceIn,
    ElasticIn,
    RubberBandIn,
    WhipIn,
    CartoonBounce,
    SquashStretch,
    Jelly,
    Swing,
    Float,
    Heartbeat,
    Tada,
    CartoonBounceOut,
    DropOut,
    ElasticOut,
    WhipOut,
};
inline constexpr auto animation_preset_words = word_table<AnimationPreset>({
    {AnimationPreset::FadeIn, "fade_in"},
    {AnimationPreset::FadeOut, "fade_out"},
    {AnimationPreset::SlideUp, "slide_up"},
    {AnimationPreset::Pop, "pop"},
    {AnimationPreset::RotateIn, "rotate_in"},
    {AnimationPreset::Pulse, "pulse"},
    {AnimationPreset::SlideDown, "slide_down"},
    {AnimationPreset::SlideLeft, "slide_left"},
    {AnimationPreset::SlideRight, "slide_right"},
    {AnimationPreset::GrowIn, "grow_in"},
    {AnimationPreset::ShrinkIn, "shrink_in"},
    {AnimationPreset::SpinIn, "spin_in"},
    {AnimationPreset::TwistIn, "twist_in"},
    {AnimationPreset::MoveScaleIn, "move_scale_in"},
    {AnimationPreset::SlideOutUp, "slide_out_up"},
    {AnimationPreset::SlideOutDown, "slide_out_down"},
    {AnimationPreset::SlideOutLeft, "slide_out_left"},
    {AnimationPreset::SlideOutRight, "slide_out_right"},
    {AnimationPreset::GrowOut, "grow_out"},
    {AnimationPreset::ShrinkOut, "shrink_out"},
    {AnimationPreset::SpinOut, "spin_out"},
    {AnimationPreset::TwistOut, "twist_out"},
    {AnimationPreset::MoveScaleOut, "move_scale_out"},
    {AnimationPreset::Shake, "shake"},
    {AnimationPreset::Wobble, "wobble"},
    {AnimationPreset::Breathe, "breathe"},
    {AnimationPreset::TracePath, "trace_path"},
    {AnimationPreset::ShowScaleHide, "show_scale_hide"},
    {AnimationPreset::FadeAndScale, "fade_and_scale"},
    {AnimationPreset::RiseHoldFade, "rise_hold_fade"},
    {AnimationPreset::SlideHoldSlide, "slide_hold_slide"},
    {AnimationPreset::PopHoldFade, "pop_hold_fade"},
    {AnimationPreset::BounceHoldFade, "bounce_hold_fade"},
    {AnimationPreset::ZoomHoldFade, "zoom_hold_fade"},
    {AnimationPreset::SpinHoldFade, "spin_hold_fade"},
    {AnimationPreset::DriftHoldFade, "drift_hold_fade"},
    {AnimationPreset::PulseHoldFade, "pulse_hold_fade"},
    {AnimationPreset::SwingHoldFade, "swing_hold_fade"},
    {AnimationPreset::TadaHoldFade, "tada_hold_fade"},
    {AnimationPreset::CartoonBounceIn, "cartoon_bounce_in"},
    {AnimationPreset::DropBounceIn, "drop_bounce_in"},
    {AnimationPreset::ElasticIn, "elastic_in"},
    {AnimationPreset::RubberBandIn, "rubber_band_in"},
    {AnimationPreset::WhipIn, "whip_in"},
    {AnimationPreset::CartoonBounce, "cartoon_bounce"},
    {AnimationPreset::SquashStretch, "squash_stretch"},
    {AnimationPreset::Jelly, "jelly"},
    {AnimationPreset::Swing, "swing"},
    {AnimationPreset::Float, "float"},
    {AnimationPreset::Heartbeat, "heartbeat"},
    {AnimationPreset::Tada, "tada"},
    {AnimationPreset::CartoonBounceOut, "cartoon_bounce_out"},
    {AnimationPreset::DropOut, "drop_out"},
    {AnimationPreset::ElasticOut, "elastic_out"},
    {AnimationPreset::WhipOut, "whip_out"},
});

inline constexpr std::size_t animation_preset_count = animation_preset_words.size();

/// The name that the presets panel shows and that a new clip of the preset takes.
std::string_view animation_preset_name(AnimationPreset preset);
/// How long a clip of the preset lasts unless the caller asks otherwise; a looping preset repeats at this period.
double animation_preset_default_seconds(AnimationPreset preset);

/// A complete clip of the preset for `target`, not yet in any project. Keyframes sit at fixed fractions of the clip.
/// A start that is negative or not finite becomes 0; a duration below 0.05 s is raised to it, and one that is not
/// finite becomes the preset's default. Track and keyframe ids are the same for every clip of one preset, and some
/// presets share them: a caller that puts the clip in a document gives it ids of its own.
document::AnimationClip build_animation_preset(AnimationPreset preset, document::HierarchyNode target, double start,
                                               double duration);

} // namespace corvane::editor_core
