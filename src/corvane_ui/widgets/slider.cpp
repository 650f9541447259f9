#include "corvane_ui/widgets/slider.hpp"

#include "corvane_ui/widgets/track.hpp"

namespace corvane::ui {

void sync_value(const Slider& slider, const WidgetContext& widget) {
    widget.state.value = range_of(slider).snap(slider.value);
}

void drag_to(const Slider& slider, const WidgetContext& widget, UiVec2 point) {
    const float value = Track::inside(widget.rect).knob_value_at(range_of(slider), point.x);
    widget.report(&WidgetState::value, value, std::nullopt);
}

void adjust_by_key(const Slider& slider, const WidgetContext& widget, KeyKind key, ModifierFlags) {
    const float value = stepped_by_key(range_of(slider), widget.state.value.value_or(slider.value), key);
    widget.commit(&WidgetState::value, value, std::nullopt);
}

void set_value(const Slider& slider, const WidgetContext& widget, float value) {
    widget.commit(&WidgetState::value, range_of(slider).snap(value), std::nullopt);
}

} // namespace corvane::ui
