#pragma once

#include "corvane_ui/geometry.hpp"
#include "corvane_ui/rgba.hpp"
#include "corvane_ui/view/widget_id.hpp"

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace corvane::ui {

/// The family that selects the icon font. Every other family is the UI text font.
inline constexpr std::string_view icon_family = "icons";

struct UiTextStyle {
    std::string family = "ui";
    Rgba color = white;
    float size = 14;
    float line_height = 18;

    bool operator==(const UiTextStyle&) const = default;
};

inline UiTextStyle default_ui_text_style() { return {}; }

enum class Align : std::uint8_t { Start, Center, End, Stretch };
enum class Justify : std::uint8_t { Start, Center, End, Between };
enum class Edge : std::uint8_t { Start, Center, End };
enum class CursorIcon : std::uint8_t { Default, ResizeHorizontal, ResizeVertical, ResizeNwse, ResizeNesw };

/// Where a child of an overlay is pinned. Whatever its parent is, it also raises the child and its descendants above
/// the rest of what holds it (see `LayoutNode::paint_order`).
struct AbsolutePlacement {
    Edge horizontal = Edge::Start;
    Edge vertical = Edge::Start;
    float offset_x = 0;
    float offset_y = 0;

    bool operator==(const AbsolutePlacement&) const = default;
};

/// A band of `width` pixels inside a shape's edge.
struct Border {
    Rgba color;
    float width = 1;

    bool operator==(const Border&) const = default;
};

struct Shadow {
    Rgba color;
    float offset_x = 0;
    float offset_y = 0;
    float blur = 0;
    float spread = 0;

    bool operator==(const Shadow&) const = default;
};

/// How a window or a popup holds the keyboard.
enum class FocusScopeKind : std::uint8_t {
    /// Leaves the rest usable: it takes the focus as it opens, and Tab reaches its controls before any other.
    Window,
    /// Holds the rest back: it takes the focus as it opens, and Tab and Shift+Tab go round its own controls only.
    Modal,
    /// A menu or a drop-down list: it takes the focus as it opens, at its chosen item; the arrows and Tab go round
    /// its items.
    Menu,
};

/// A node that holds the controls of a window or popup. When it goes, the focus goes back to the control that had
/// it as the node came.
struct FocusScope {
    FocusScopeKind kind = FocusScopeKind::Window;
    /// What Escape within the scope clicks: its Cancel or close button, or the control that toggles a menu.
    std::optional<WidgetId> escape;
    /// What Enter that ends the edit of a field within the scope clicks while it can be pressed: the dialog's
    /// Create, Export or OK.
    std::optional<WidgetId> default_button;

    bool operator==(const FocusScope&) const = default;
};

/// Layout and appearance of one node. Sizes are outer sizes in logical pixels: they include the padding.
struct Style {
    std::optional<float> width;
    std::optional<float> height;
    /// The size along the parent's main axis before growing or shrinking; the measured size when absent.
    std::optional<float> basis;
    std::optional<AbsolutePlacement> absolute;
    float min_width = 0;
    float min_height = 0;
    float max_width = std::numeric_limits<float>::infinity();
    float max_height = std::numeric_limits<float>::infinity();
    Insets padding;
    float gap = 0;
    float grow = 0;
    float shrink = 1;
    bool clip = false;
    Align align = Align::Stretch;
    Justify justify = Justify::Start;
    /// Absent means "auto": the parent's `align`.
    std::optional<Align> align_self;
    CursorIcon cursor = CursorIcon::Default;

    std::optional<Rgba> background;
    /// The content colour, inherited by descendants that have none of their own.
    std::optional<Rgba> foreground;
    std::optional<CornerRadii> corner_radii;
    std::optional<Border> border;
    std::optional<Shadow> shadow;
    /// Multiplies with the opacity of the ancestors.
    float opacity = 1;

    std::optional<FocusScope> focus_scope;
    /// Tells what just happened, as an export's outcome or a failure: a screen reader speaks its text as it appears
    /// and whenever that changes, and not while it stays. The number counts its occasions: a new one is spoken again
    /// in the same words, as a second mask refused for the same reason.
    std::optional<std::uint64_t> notice;

    bool operator==(const Style&) const = default;
};

} // namespace corvane::ui
