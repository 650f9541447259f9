#pragma once

#include "corvane_ui/widgets/widget_context.hpp"

// The interaction pass's way in to the value widgets. Each function calls the like-named overload in the widget's own
// file, and does nothing for a node that has none.

namespace corvane::ui {

/// Copies the node's own value into this frame's state, before any event is handled.
void sync_value_widget(const LayoutNode& node, const WidgetContext& widget);

/// The press that begins at `point`. Nothing when it lands between the parts of a widget that has only parts.
std::optional<Press> begin_press(const LayoutNode& node, UiVec2 point);

/// How many parts can be dragged.
std::size_t count_parts(const LayoutNode& node);

/// Makes the pressed widget follow the pointer. Called on the press, on every move, and on the release.
void drag_value_widget(const LayoutNode& node, const WidgetContext& widget, UiVec2 point);

/// Only the arrows, Home and End act.
void adjust_value_by_key(const LayoutNode& node, const WidgetContext& widget, KeyKind key, ModifierFlags modifiers);

/// Takes a finite value from a screen reader.
void set_numeric_value(const LayoutNode& node, const WidgetContext& widget, float value);

} // namespace corvane::ui
