#include "corvane_ui_script/intent/intent_decoding.hpp"

#include "corvane_base/invariant.hpp"
#include "corvane_ui_script/intent/intent_decoders.hpp"
#include "corvane_ui_script/intent/intent_fields.hpp"

#include <algorithm>
#include <fmt/format.h>
#include <tuple>

namespace corvane::ui_script {
namespace {

// Names are ordered by length first, so that a lookup mostly compares lengths.
bool comes_before(std::string_view a, std::string_view b) { return std::tuple(a.size(), a) < std::tuple(b.size(), b); }

std::vector<IntentDecoder> gather_decoders() {
    std::vector<IntentDecoder> decoders;
    for (const auto family : {
             application_intent_decoders(),
             project_intent_decoders(),
             arrangement_intent_decoders(),
             text_intent_decoders(),
             entity_intent_decoders(),
             effect_intent_decoders(),
             three_d_intent_decoders(),
             preset_intent_decoders(),
             playback_intent_decoders(),
             keyframe_intent_decoders(),
             clip_intent_decoders(),
             mask_intent_decoders(),
             easing_intent_decoders(),
         })
        decoders.insert(decoders.end(), family.begin(), family.end());
    std::ranges::sort(decoders, comes_before, &IntentDecoder::type);
    const auto repeated = std::ranges::adjacent_find(decoders, {}, &IntentDecoder::type);
    if (repeated != decoders.end()) broken_invariant("every intent type has one decoder");
    return decoders;
}

const IntentDecoder* find_decoder(std::string_view type) {
    static const std::vector<IntentDecoder> decoders = gather_decoders();
    const auto found = std::ranges::lower_bound(decoders, type, comes_before, &IntentDecoder::type);
    return found != decoders.end() && found->type == type ? &*found : nullptr;
}

} // namespace

DecodedIntents decode_intent_list(const LuaTable& actions) {
    DecodedIntents decoded;
    actions.for_each([&](const LuaValue& element) {
        try {
            decoded.intents.push_back(decode_intent(element.table()));
        } catch (const ScriptError& refusal) {
            if (!decoded.error) decoded.error = refusal.what();
        }
    });
    return decoded;
}

intent::Intent decode_intent(const LuaTable& table) {
    const std::string type = read_required_string(table, "type");
    const IntentDecoder* decoder = find_decoder(type);
    if (!decoder) reject(fmt::format("unknown response action '{}'", type));
    return decoder->decode(table);
}

} // namespace corvane::ui_script
