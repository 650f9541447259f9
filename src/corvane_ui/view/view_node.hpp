#pragma once

#include "corvane_ui/view/style.hpp"
#include "corvane_ui/view/view_kind.hpp"
#include "corvane_ui/view/widget_id.hpp"

#include <optional>
#include <string>
#include <vector>

namespace corvane::ui {

/// One node of the tree that describes a frame. The tree is built anew every frame; only ids carry over.
struct ViewNode {
    /// An explicit id, unique in the tree. Without one, the id follows from the parent's id and the node's position.
    std::optional<WidgetId> id;
    ViewKind kind;
    Style style;
    UiTextStyle text_style;
    std::optional<std::string> tooltip;
    std::vector<ViewNode> children;
};

/// The accessible name that a button's icon and text make when it is given none of its own.
std::string button_name(const std::optional<std::string>& icon, const std::optional<std::string>& text);

/// An enabled, padded, centred button whose accessible name is its icon and text.
ViewNode new_button_node(WidgetId id, std::optional<std::string> icon, std::optional<std::string> text);

} // namespace corvane::ui
