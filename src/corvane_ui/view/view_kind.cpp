#include "corvane_ui/view/view_kind.hpp"

#include "corvane_ui/widgets/value_range.hpp"

namespace corvane::ui {
namespace {

template <class Kind, class... Candidates>
constexpr bool is_one_of = (std::is_same_v<Kind, Candidates> || ...);

template <class Kind>
bool takes_input(const Kind& payload) {
    if constexpr (is_one_of<Kind, TimelineRuler, AnimationRangeBar>) {
        return payload.enabled && range_of(payload).span() > 0;
    } else if constexpr (is_one_of<Kind, Slider>) {
        return payload.enabled && !payload.progress;
    } else if constexpr (is_one_of<Kind, KeyframeLane>) {
        return payload.enabled && !payload.handles.empty();
    } else if constexpr (requires { payload.enabled; }) {
        return payload.enabled;
    } else {
        return false;
    }
}

} // namespace

bool is_enabled_interactive(const ViewKind& kind) {
    return std::visit([](const auto& payload) { return takes_input(payload); }, kind);
}

bool is_value_widget(const ViewKind& kind) {
    return std::visit(
        []<class Kind>(const Kind&) {
            return is_one_of<Kind, Slider, TimelineRuler, ColorPicker, GradientEditor, AnimationRangeBar, KeyframeLane,
                             CubicBezierEditor>;
        },
        kind);
}

} // namespace corvane::ui
