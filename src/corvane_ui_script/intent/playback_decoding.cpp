#include "corvane_ui_script/intent/intent_decoders.hpp"
#include "corvane_ui_script/intent/intent_fields.hpp"

#include <cmath>

// Intents that animate properties of the selection, and the timeline's transport.
namespace corvane::ui_script {
namespace {

using namespace intent;

constexpr double min_timeline_seconds = 1.0 / 240;

Stagger read_stagger(const LuaTable& table) {
    Stagger stagger;
    stagger.seconds = read_stagger_seconds(table);
    stagger.reverse = read_optional_flag(table, "reverse").value_or(false);
    stagger.distribute = read_optional_flag(table, "distribute").value_or(false);
    return stagger;
}

Intent decode_add_property_animation(const LuaTable& table) {
    AddPropertyAnimation add;
    add.property = parse_animation_property(read_required_string(table, "property"));
    add.stagger = read_stagger(table);
    return add;
}

Intent decode_add_visibility_cue(const LuaTable& table) {
    AddVisibilityCue add;
    add.visible = read_flag(table, "visible");
    add.stagger = read_stagger(table);
    return add;
}

Intent decode_set_playhead(const LuaTable& table) {
    const double seconds = read_f64(table, "seconds");
    if (!(std::isfinite(seconds) && seconds >= 0)) reject("playhead seconds must be finite and non-negative");
    return SetPlayhead{.seconds = seconds};
}

Intent decode_set_playback_rate(const LuaTable& table) {
    const double rate = read_f64(table, "rate");
    if (!is_valid_playback_rate(rate)) reject("playback rate must be finite and between 0.1 and 4");
    return SetPlaybackRate{.rate = rate};
}

Intent decode_set_looping(const LuaTable& table) { return SetLooping{.enabled = read_flag(table, "enabled")}; }

Intent decode_set_timeline_duration(const LuaTable& table) {
    SetTimelineDuration set;
    set.project = read_handle(table, "project");
    set.duration_seconds =
        read_ranged_f64(table, "duration_seconds", "timeline duration", min_timeline_seconds, max_timeline_seconds);
    return set;
}

constexpr IntentDecoder decoders[] = {
    decoded_intent<AddPropertyAnimation>(decode_add_property_animation),
    decoded_intent<AddVisibilityCue>(decode_add_visibility_cue),
    plain_intent<CreatePathMorph>(),
    plain_intent<CapturePathMorph>(),
    decoded_intent<SetPlayhead>(decode_set_playhead),
    plain_intent<TogglePlayback>(),
    decoded_intent<SetPlaybackRate>(decode_set_playback_rate),
    decoded_intent<SetLooping>(decode_set_looping),
    decoded_intent<SetTimelineDuration>(decode_set_timeline_duration),
};

} // namespace

editor_core::PropertyAnimationKind parse_animation_property(std::string_view name) {
    return parse_word(name, editor_core::property_animation_kind_words, "animation property");
}

std::span<const IntentDecoder> playback_intent_decoders() { return decoders; }

} // namespace corvane::ui_script
