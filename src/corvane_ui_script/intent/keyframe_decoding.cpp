#include "corvane_intent/script_words.hpp"
#include "corvane_ui_script/intent/intent_decoders.hpp"
#include "corvane_ui_script/intent/intent_fields.hpp"

#include <cmath>
#include <fmt/format.h>

// Intents on keyframes, their easing and the text interpolation of a clip. A keyframe is named by four references,
// read as texts that may be empty or as handles that may not, as each kind says.
namespace corvane::ui_script {
namespace {

using namespace intent;

constexpr std::size_t max_keyframe_text_bytes = 16384;

enum class RefRule { Text, Handle };

intent::Reference read_reference(const LuaTable& table, const char* key, RefRule rule) {
    return rule == RefRule::Handle ? read_handle(table, key) : read_required_string(table, key);
}

/// Reads `project`, `animation`, `track` and `keyframe` into `kind`.
template <class Kind>
Kind read_keyframe(const LuaTable& table, RefRule rule) {
    Kind kind;
    kind.project = read_reference(table, "project", rule);
    kind.target.animation = read_reference(table, "animation", rule);
    kind.target.track = read_reference(table, "track", rule);
    kind.target.keyframe = read_reference(table, "keyframe", rule);
    return kind;
}

KeyframeHandleRef read_keyframe_handles(const LuaTable& table) {
    KeyframeHandleRef handle;
    handle.animation = read_handle(table, "animation");
    handle.track = read_handle(table, "track");
    handle.keyframe = read_handle(table, "keyframe");
    return handle;
}

std::vector<KeyframeTimingEdit> decode_keyframe_timing_edits(const LuaTable& list) {
    auto edits = list.decode_each([](const LuaTable& element) {
        KeyframeTimingEdit edit{.target = read_keyframe_handles(element)};
        edit.time_seconds = read_non_negative_f64(element, "time_seconds");
        return edit;
    });
    if (edits.empty()) reject("keyframe timing edits must not be empty");
    return edits;
}

std::vector<KeyframeHandleRef> decode_keyframe_handle_refs(const LuaTable& list) {
    auto handles = list.decode_each(read_keyframe_handles);
    if (handles.empty()) reject("keyframe handle references must not be empty");
    return handles;
}

Intent decode_add_keyframe(const LuaTable& table) {
    AddKeyframe add;
    add.project = read_required_string(table, "project");
    add.animation = read_required_string(table, "animation");
    add.track = read_required_string(table, "track");
    add.time_seconds = read_non_negative_f64(table, "time_seconds");
    return add;
}

Intent decode_remove_keyframe(const LuaTable& table) { return read_keyframe<RemoveKeyframe>(table, RefRule::Text); }

Intent decode_set_keyframe_time(const LuaTable& table) {
    auto set = read_keyframe<SetKeyframeTime>(table, RefRule::Text);
    set.time_seconds = read_non_negative_f64(table, "time_seconds");
    return set;
}

Intent decode_set_keyframes_time(const LuaTable& table) {
    SetKeyframesTime set;
    set.project = read_handle(table, "project");
    set.edits = decode_keyframe_timing_edits(read_table(table, "edits"));
    return set;
}

Intent decode_remove_keyframes(const LuaTable& table) {
    RemoveKeyframes remove;
    remove.project = read_handle(table, "project");
    remove.keyframes = decode_keyframe_handle_refs(read_table(table, "keyframes"));
    return remove;
}

Intent decode_set_keyframe_scalar(const LuaTable& table) {
    const float value = read_f32(table, "value");
    if (!std::isfinite(value)) reject("keyframe scalar value must be finite");
    auto set = read_keyframe<SetKeyframeScalar>(table, RefRule::Text);
    set.value = value;
    return set;
}

Intent decode_set_keyframe_visibility(const LuaTable& table) {
    auto set = read_keyframe<SetKeyframeVisibility>(table, RefRule::Handle);
    set.visible = read_flag(table, "visible");
    return set;
}

Intent decode_set_keyframe_text(const LuaTable& table) {
    auto set = read_keyframe<SetKeyframeText>(table, RefRule::Text);
    set.value = read_bounded_text(table, "value", "keyframe text", max_keyframe_text_bytes);
    return set;
}

Intent decode_set_keyframe_text_transition(const LuaTable& table) {
    auto set = read_keyframe<SetKeyframeTextTransition>(table, RefRule::Handle);
    set.transition = read_word(table, "transition", script_text_transition_words, "text change transition");
    return set;
}

Intent decode_set_text_interpolation_displacement(const LuaTable& table) {
    const std::string displacement = read_required_string(table, "displacement");
    auto set = read_clip_handles<SetTextInterpolationDisplacement>(table);
    set.displacement = parse_word(displacement, document::text_displacement_side_words, "text displacement");
    return set;
}

Intent decode_set_text_interpolation_parameters(const LuaTable& table) {
    auto set = read_clip_handles<SetTextInterpolationParameters>(table);
    document::TextTransitionParameters& parameters = set.parameters;
    parameters.blur_radius = read_ranged_f32(table, "blur_radius", "text transition blur radius", 0, 64);
    parameters.motion_scale = read_ranged_f32(table, "motion_scale", "text transition motion scale", 0, 4);
    parameters.delay = read_ranged_f32(table, "delay", "text transition delay", 0, 0.95f);
    parameters.settle_start = read_ranged_f32(table, "settle_start", "text transition settle start", 0, 0.999f);
    return set;
}

Intent decode_chain_text_interpolation(const LuaTable& table) {
    return read_clip_handles<ChainTextInterpolation>(table);
}

Intent decode_set_keyframe_counter(const LuaTable& table) {
    auto set = read_keyframe<SetKeyframeCounter>(table, RefRule::Text);
    set.value = read_finite_f64(table, "value", "keyframe counter");
    return set;
}

Intent decode_set_keyframe_color(const LuaTable& table) {
    auto set = read_keyframe<SetKeyframeColor>(table, RefRule::Text);
    set.color = read_colour_channels(table, "keyframe color channel");
    return set;
}

/// The easings that a keyframe menu offers by name.
std::optional<document::Easing> parse_keyframe_easing_name(std::string_view name) {
    using document::CubicBezierEasing, document::StepsEasing, document::StepPosition;
    if (name == "linear") return document::LinearEasing{};
    if (name == "ease_in") return CubicBezierEasing{.x1 = 0.42f, .y1 = 0, .x2 = 1, .y2 = 1};
    if (name == "ease_out") return CubicBezierEasing{.x1 = 0, .y1 = 0, .x2 = 0.58f, .y2 = 1};
    if (name == "ease_in_out") return CubicBezierEasing{.x1 = 0.42f, .y1 = 0, .x2 = 0.58f, .y2 = 1};
    if (name == "step_start") return StepsEasing{.count = 1, .position = StepPosition::Start};
    if (name == "step_end") return StepsEasing{.count = 1, .position = StepPosition::End};
    return std::nullopt;
}

Intent decode_set_keyframe_easing(const LuaTable& table) {
    auto set = read_keyframe<SetKeyframeEasing>(table, RefRule::Text);
    const std::string name = read_required_string(table, "easing");
    const auto easing = parse_keyframe_easing_name(name);
    if (!easing) reject_unknown("keyframe easing", name);
    set.easing = *easing;
    return set;
}

Intent decode_set_keyframe_cubic_bezier(const LuaTable& table) {
    const document::CubicBezierEasing curve{.x1 = read_f32(table, "x1"),
                                            .y1 = read_f32(table, "y1"),
                                            .x2 = read_f32(table, "x2"),
                                            .y2 = read_f32(table, "y2")};
    if (!is_valid_easing(curve)) reject("keyframe cubic Bezier controls require finite x in [0, 1] and y in [-4, 4]");
    auto set = read_keyframe<SetKeyframeEasing>(table, RefRule::Text);
    set.easing = curve;
    return set;
}

std::uint32_t read_keyframe_step_count(const LuaTable& table) {
    const double count = read_f64(table, "count");
    if (!(std::isfinite(count) && std::trunc(count) == count && count >= 1 && count <= max_easing_steps))
        reject(fmt::format("keyframe step count must be an integer between 1 and {}", max_easing_steps));
    return static_cast<std::uint32_t>(count);
}

Intent decode_set_keyframe_steps(const LuaTable& table) {
    document::StepsEasing steps{.count = read_keyframe_step_count(table)};
    steps.position = read_word(table, "position", document::step_position_words, "keyframe step position");
    auto set = read_keyframe<SetKeyframeEasing>(table, RefRule::Text);
    set.easing = steps;
    return set;
}

constexpr IntentDecoder decoders[] = {
    decoded_intent<AddKeyframe>(decode_add_keyframe),
    decoded_intent<RemoveKeyframe>(decode_remove_keyframe),
    decoded_intent<SetKeyframeTime>(decode_set_keyframe_time),
    decoded_intent<SetKeyframesTime>(decode_set_keyframes_time),
    decoded_intent<RemoveKeyframes>(decode_remove_keyframes),
    decoded_intent<SetKeyframeScalar>(decode_set_keyframe_scalar),
    decoded_intent<SetKeyframeVisibility>(decode_set_keyframe_visibility),
    decoded_intent<SetKeyframeText>(decode_set_keyframe_text),
    decoded_intent<SetKeyframeTextTransition>(decode_set_keyframe_text_transition),
    decoded_intent<SetTextInterpolationDisplacement>(decode_set_text_interpolation_displacement),
    decoded_intent<SetTextInterpolationParameters>(decode_set_text_interpolation_parameters),
    decoded_intent<ChainTextInterpolation>(decode_chain_text_interpolation),
    decoded_intent<SetKeyframeCounter>(decode_set_keyframe_counter),
    decoded_intent<SetKeyframeColor>(decode_set_keyframe_color),
    decoded_intent<SetKeyframeEasing>(decode_set_keyframe_easing),
    // Both build the easing of `set_keyframe_easing` from numbers rather than from a name.
    {"set_keyframe_cubic_bezier", decode_set_keyframe_cubic_bezier},
    {"set_keyframe_steps", decode_set_keyframe_steps},
};

} // namespace

std::span<const IntentDecoder> keyframe_intent_decoders() { return decoders; }

} // namespace corvane::ui_script
