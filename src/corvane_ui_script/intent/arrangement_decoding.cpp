#include "corvane_ui_script/intent/intent_decoders.hpp"
#include "corvane_ui_script/intent/intent_fields.hpp"

// Intents on the selected layers: grouping, layer order, the clipboard, alignment and distribution.
namespace corvane::ui_script {
namespace {

using namespace intent;

Intent decode_move_selection_in_layer_order(const LuaTable& table) {
    return MoveSelectionInLayerOrder{
        .direction = read_word(table, "direction", layer_order_direction_words, "layer order command")};
}

Intent decode_align_selection(const LuaTable& table) {
    AlignSelection align;
    align.alignment = read_word(table, "alignment", editor_core::alignment_words, "alignment");
    align.reference = read_word(table, "reference", editor_core::alignment_reference_words, "alignment reference");
    return align;
}

Intent decode_distribute_selection(const LuaTable& table) {
    return DistributeSelection{.axis =
                                   read_word(table, "axis", editor_core::distribution_axis_words, "distribution axis")};
}

constexpr IntentDecoder decoders[] = {
    plain_intent<GroupSelection>(),
    plain_intent<UngroupSelection>(),
    plain_intent<CopySelection>(),
    plain_intent<CutSelection>(),
    plain_intent<PasteSelection>(),
    plain_intent<DuplicateSelection>(),
    plain_intent<DeleteSelection>(),
    decoded_intent<MoveSelectionInLayerOrder>(decode_move_selection_in_layer_order),
    decoded_intent<AlignSelection>(decode_align_selection),
    decoded_intent<DistributeSelection>(decode_distribute_selection),
};

} // namespace

std::span<const IntentDecoder> arrangement_intent_decoders() { return decoders; }

} // namespace corvane::ui_script
