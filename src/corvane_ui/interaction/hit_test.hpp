#pragma once

#include "corvane_ui/interaction/widget_state.hpp"
#include "corvane_ui/layout/ui_layout.hpp"

#include <span>

namespace corvane::ui {

/// The topmost widget at `point` that takes input. Disabled widgets shield nothing.
std::optional<WidgetId> hit_test(const UiLayout& layout, UiVec2 point);

struct DropLocation {
    WidgetId target;
    /// Never `DropPlacement::None`.
    DropPlacement placement = DropPlacement::Inside;
};

/// Where `dragged` would land at `point`; nothing unless a droppable button other than itself is there.
std::optional<DropLocation> drop_placement_at(const UiLayout& layout, WidgetId dragged, UiVec2 point);

/// Whether `point` belongs to a divider, a widget or a panel, so that no canvas gesture may start there.
/// `claimed` says that a divider took the pointer in this frame.
bool pointer_over_ui(const UiLayout& layout, bool claimed, std::span<const UiRect> divider_bands, UiVec2 point);

} // namespace corvane::ui
