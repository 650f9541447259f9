#include "corvane_ui/interaction/window_stack.hpp"

#include <algorithm>
#include <utility>

namespace corvane::ui {
namespace {

bool is_window(const ViewNode& node) {
    const auto& scope = node.style.focus_scope;
    return node.id && scope && scope->kind != FocusScopeKind::Menu;
}

} // namespace

void stack_windows(std::vector<ViewNode>& layers, const UiInteractionState& state) {
    std::vector<std::size_t> places;
    for (std::size_t index = 0; index < layers.size(); ++index)
        if (is_window(layers[index])) places.push_back(index);
    if (places.size() < 2) return;

    // A window that is not open yet has only now come, after all that are.
    const auto rank = [&](const ViewNode& window) {
        const auto opened = std::ranges::find(state.focus_scopes, *window.id, &OpenFocusScope::scope);
        const bool modal = window.style.focus_scope->kind == FocusScopeKind::Modal;
        return std::pair(modal, opened - state.focus_scopes.begin());
    };
    std::vector<ViewNode> windows;
    windows.reserve(places.size());
    for (const std::size_t place : places) windows.push_back(std::move(layers[place]));
    std::ranges::stable_sort(windows, {}, rank);
    for (std::size_t index = 0; index < places.size(); ++index) layers[places[index]] = std::move(windows[index]);
}

} // namespace corvane::ui
