#include "corvane_ui/interaction/interaction_state.hpp"

namespace corvane::ui {
namespace {

constexpr std::uint64_t frames_remembered = 600;

template <class Kind>
Kind& as_kind(auto& value) {
    return std::holds_alternative<Kind>(value) ? std::get<Kind>(value) : value.template emplace<Kind>();
}

} // namespace

void WidgetMemory::begin_frame() {
    ++frame_;
    std::erase_if(entries_, [&](const auto& entry) { return frame_ - entry.second.last_used > frames_remembered; });
}

WidgetMemory::Entry& WidgetMemory::touch(WidgetId id) {
    Entry& entry = entries_[id];
    entry.last_used = frame_;
    return entry;
}

TextFieldState& WidgetMemory::text_field_memory(WidgetId id, std::string_view value) {
    auto& stored = touch(id).value;
    if (!std::holds_alternative<TextFieldState>(stored)) stored.emplace<TextFieldState>().reset(value);
    return std::get<TextFieldState>(stored);
}

float& WidgetMemory::scroll_offset_memory(WidgetId id) { return as_kind<ScrollOffset>(touch(id).value).offset; }

float& WidgetMemory::hue_memory(WidgetId id) { return as_kind<Hue>(touch(id).value).turns; }

float WidgetMemory::stored_scroll_offset(WidgetId id) const {
    const auto found = entries_.find(id);
    const auto* stored = found == entries_.end() ? nullptr : std::get_if<ScrollOffset>(&found->second.value);
    return stored ? stored->offset : 0;
}

std::optional<WidgetId> UiInteractionState::pressed() const {
    return press ? std::optional(press->widget) : std::nullopt;
}

std::optional<WidgetId> UiInteractionState::dragging() const {
    return press && press->dragging ? pressed() : std::nullopt;
}

ScrollOffsetSource stored_scroll_offsets(const UiInteractionState& state) {
    return [&state](WidgetId id) { return state.memory.stored_scroll_offset(id); };
}

std::optional<HoverDuration> hover_duration(const UiInteractionState& state, double now) {
    if (!state.hover_start || state.hover_start->first != state.hovered) return std::nullopt;
    return HoverDuration{*state.hovered, std::max(now - state.hover_start->second, 0.0)};
}

} // namespace corvane::ui
