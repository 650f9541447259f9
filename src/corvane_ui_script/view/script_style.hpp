#pragma once

#include "corvane_base/result.hpp"
#include "corvane_ui/view/style.hpp"
#include "corvane_ui_script/lua/value.hpp"

namespace corvane::ui_script {

enum class StyleLayout : std::uint8_t { Horizontal, Vertical, Overlay };
enum class StyleRole : std::uint8_t { Panel, Spacer };

struct StyleFrame {
    std::optional<float> width;
    std::optional<float> height;
    std::optional<float> min_width;
    std::optional<float> min_height;
    std::optional<float> max_width;
    std::optional<float> max_height;
};

struct StyleFlex {
    std::optional<float> grow;
    std::optional<float> shrink;
    std::optional<float> basis;
};

/// A script's style table. What it leaves unset keeps the default of the node it is applied to.
struct ScriptStyle {
    std::optional<StyleLayout> layout;
    std::optional<ui::Insets> padding;
    std::optional<float> gap;
    StyleFrame frame;
    StyleFlex flex;
    std::optional<ui::Align> align;
    std::optional<ui::Justify> justify;
    std::optional<ui::AbsolutePlacement> absolute;
    std::optional<ui::CursorIcon> cursor;
    bool clip = false;
    std::optional<ui::Rgba> background;
    std::optional<ui::Rgba> foreground;
    std::optional<float> corner_radius;
    std::optional<ui::CornerRadii> corner_radii;
    std::optional<ui::Border> border;
    std::optional<ui::Shadow> shadow;
    std::optional<float> opacity;
    bool disabled = false;
    std::optional<std::string> tooltip;
    std::optional<StyleRole> role;
    /// Makes the node a window or popup that holds the keyboard, with the widget that Escape clicks.
    std::optional<ui::FocusScope> focus_scope;
    /// Tells a screen reader what the node shows as it appears or changes: true, or the number of its occasion.
    std::optional<std::uint64_t> notice;
};

/// Takes a style table or nil. Ranges are left to `validate_style`.
ScriptStyle decode_style(const LuaValue& value);
/// Alpha defaults to 1.
ui::Rgba decode_ui_color(const LuaValue& value);
std::optional<ui::Rgba> decode_optional_ui_color(const LuaValue& value);

Result<> validate_style(const ScriptStyle& style);

/// Replaces each property of `target` that `style` sets.
void apply_style(const ScriptStyle& style, ui::Style& target);

} // namespace corvane::ui_script
