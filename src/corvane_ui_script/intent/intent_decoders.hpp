#pragma once

#include "corvane_intent/intent.hpp"
#include "corvane_ui_script/lua/value.hpp"

#include <span>
#include <string>
#include <string_view>
#include <vector>

// The decoders of each family of intents, as rows for the dispatch on `type`.
namespace corvane::ui_script {

struct IntentDecoder {
    std::string_view type;
    intent::Intent (*decode)(const LuaTable& table);
};

/// The row of a kind whose table carries nothing but its `type`.
template <class Kind>
constexpr IntentDecoder plain_intent() {
    return {Kind::type.name, [](const LuaTable&) -> intent::Intent { return Kind{}; }};
}

/// The row of a kind decoded by `decode`, under the kind's own name.
template <class Kind>
constexpr IntentDecoder decoded_intent(intent::Intent (*decode)(const LuaTable& table)) {
    return {Kind::type.name, decode};
}

std::span<const IntentDecoder> application_intent_decoders();
std::span<const IntentDecoder> project_intent_decoders();
std::span<const IntentDecoder> arrangement_intent_decoders();
std::span<const IntentDecoder> text_intent_decoders();
std::span<const IntentDecoder> entity_intent_decoders();
std::span<const IntentDecoder> effect_intent_decoders();
std::span<const IntentDecoder> three_d_intent_decoders();
std::span<const IntentDecoder> preset_intent_decoders();
std::span<const IntentDecoder> playback_intent_decoders();
std::span<const IntentDecoder> keyframe_intent_decoders();
std::span<const IntentDecoder> clip_intent_decoders();
std::span<const IntentDecoder> mask_intent_decoders();
std::span<const IntentDecoder> easing_intent_decoders();

/// A list of clip references in the script's order, duplicates kept. Empty, or with an empty reference, it fails
/// with "animation handles must be a non-empty ordered array".
std::vector<intent::Reference> decode_animation_handle_list(const LuaTable& list);

/// One of the animatable properties: "unknown animation property '<name>'" for any other name.
editor_core::PropertyAnimationKind parse_animation_property(std::string_view name);

} // namespace corvane::ui_script
