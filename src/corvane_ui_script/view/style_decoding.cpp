#include "corvane_ui_script/view/script_style.hpp"

#include <algorithm>
#include <array>

namespace corvane::ui_script {
namespace {

constexpr auto layout_words = word_table<StyleLayout>({
    {StyleLayout::Horizontal, "horizontal"},
    {StyleLayout::Vertical, "vertical"},
    {StyleLayout::Overlay, "overlay"},
});

constexpr auto align_words = word_table<ui::Align>({
    {ui::Align::Start, "start"},
    {ui::Align::Center, "center"},
    {ui::Align::End, "end"},
    {ui::Align::Stretch, "stretch"},
});

constexpr auto justify_words = word_table<ui::Justify>({
    {ui::Justify::Start, "start"},
    {ui::Justify::Center, "center"},
    {ui::Justify::End, "end"},
    {ui::Justify::Between, "between"},
    {ui::Justify::Between, "space_between"},
});

constexpr auto edge_words = word_table<ui::Edge>({
    {ui::Edge::Start, "start"},
    {ui::Edge::Center, "center"},
    {ui::Edge::End, "end"},
});

constexpr auto cursor_words = word_table<ui::CursorIcon>({
    {ui::CursorIcon::Default, "default"},
    {ui::CursorIcon::ResizeHorizontal, "resize_horizontal"},
    {ui::CursorIcon::ResizeVertical, "resize_vertical"},
    {ui::CursorIcon::ResizeNwse, "resize_nwse"},
    {ui::CursorIcon::ResizeNesw, "resize_nesw"},
});

constexpr auto role_words = word_table<StyleRole>({{StyleRole::Panel, "panel"}, {StyleRole::Spacer, "spacer"}});

constexpr auto focus_scope_words = word_table<ui::FocusScopeKind>({
    {ui::FocusScopeKind::Window, "window"},
    {ui::FocusScopeKind::Modal, "modal"},
    {ui::FocusScopeKind::Menu, "menu"},
});

std::optional<ui::WidgetId> optional_widget(const LuaValue& value) {
    const auto id = value.optional_text();
    return id ? std::optional(ui::WidgetId::named(*id)) : std::nullopt;
}

std::optional<ui::FocusScope> decode_focus_scope(const LuaValue& kind, const LuaValue& escape,
                                                 const LuaValue& default_button) {
    const auto scope_kind = kind.optional_word(focus_scope_words, "UI focus scope");
    const auto escape_id = optional_widget(escape);
    const auto default_id = optional_widget(default_button);
    if (!scope_kind) {
        if (escape_id) reject("style.escape needs a style.focus_scope");
        if (default_id) reject("style.default_button needs a style.focus_scope");
        return std::nullopt;
    }
    return ui::FocusScope{*scope_kind, escape_id, default_id};
}

/// True, or the number of the occasion that a notice tells, which changes with each new one; false or nil makes
/// no notice.
std::optional<std::uint64_t> decode_notice(const LuaValue& value) {
    if (value.is_nil() || value.is_boolean()) return value.flag() ? std::optional<std::uint64_t>(0) : std::nullopt;
    return value.unsigned_integer();
}

/// A number with two spellings, of which `key` wins; 0 when neither is there.
float either_number(const LuaTable& table, const char* key, const char* alias) {
    const auto number = table[key].optional_f32();
    return number.value_or(table[alias].f32_or(0));
}

std::optional<ui::Insets> decode_padding(const LuaValue& value) {
    if (value.is_nil()) return std::nullopt;
    if (value.is_number()) return ui::Insets::all(value.f32());
    if (!value.is_table()) reject("style.padding must be a number or an edge table");
    const LuaTable edges = value.table();
    const float horizontal = either_number(edges, "x", "horizontal");
    const float vertical = either_number(edges, "y", "vertical");
    return ui::Insets{
        .top = edges["top"].f32_or(vertical),
        .right = edges["right"].f32_or(horizontal),
        .bottom = edges["bottom"].f32_or(vertical),
        .left = edges["left"].f32_or(horizontal),
    };
}

StyleFrame decode_frame(const LuaTable& frame) {
    return {
        .width = frame["width"].optional_f32(),
        .height = frame["height"].optional_f32(),
        .min_width = frame["min_width"].optional_f32(),
        .min_height = frame["min_height"].optional_f32(),
        .max_width = frame["max_width"].optional_f32(),
        .max_height = frame["max_height"].optional_f32(),
    };
}

StyleFlex decode_flex(const LuaTable& flex) {
    return {flex["grow"].optional_f32(), flex["shrink"].optional_f32(), flex["basis"].optional_f32()};
}

ui::AbsolutePlacement decode_absolute(const LuaTable& absolute) {
    const auto edge = [&](const char* key) {
        return absolute[key].optional_word(edge_words, "UI absolute alignment").value_or(ui::Edge::Start);
    };
    return {
        .horizontal = edge("horizontal"),
        .vertical = edge("vertical"),
        .offset_x = either_number(absolute, "x", "offset_x"),
        .offset_y = either_number(absolute, "y", "offset_y"),
    };
}

ui::CornerRadii decode_corner_radii(const LuaTable& radii) {
    return {
        .top_left = radii["top_left"].f32_or(0),
        .top_right = radii["top_right"].f32_or(0),
        .bottom_right = radii["bottom_right"].f32_or(0),
        .bottom_left = radii["bottom_left"].f32_or(0),
    };
}

ui::Border decode_border(const LuaTable& border) {
    const float width = border["width"].f32();
    return {.color = decode_ui_color(border["color"]), .width = width};
}

ui::Shadow decode_shadow(const LuaTable& table) {
    ui::Shadow shadow{
        .offset_x = table["x"].f32_or(0),
        .offset_y = table["y"].f32_or(0),
        .blur = table["blur"].f32(),
        .spread = table["spread"].f32_or(0),
    };
    shadow.color = decode_ui_color(table["color"]);
    return shadow;
}

} // namespace

ui::Rgba decode_ui_color(const LuaValue& value) {
    const LuaTable color = value.table();
    return {color["r"].f32(), color["g"].f32(), color["b"].f32(), color["a"].f32_or(1)};
}

std::optional<ui::Rgba> decode_optional_ui_color(const LuaValue& value) {
    return value.is_nil() ? std::nullopt : std::optional(decode_ui_color(value));
}

ScriptStyle decode_style(const LuaValue& value) {
    if (value.is_nil()) return {};
    // Read in one walk over the table, since a style sets few of its keys; decoded in the order below, which
    // decides which fault is reported first.
    static constexpr std::array<std::string_view, 24> keys{
        "layout",        "padding",      "gap",         "frame",  "flex",           "align",
        "justify",       "absolute",     "cursor",      "clip",   "background",     "foreground",
        "corner_radius", "corner_radii", "border",      "shadow", "opacity",        "disabled",
        "tooltip",       "role",         "focus_scope", "escape", "default_button", "notice"};
    enum Key : std::size_t {
        Layout,
        Padding,
        Gap,
        Frame,
        Flex,
        Align,
        Justify,
        Absolute,
        Cursor,
        Clip,
        Background,
        Foreground,
        CornerRadius,
        CornerRadii,
        Border,
        Shadow,
        Opacity,
        Disabled,
        Tooltip,
        Role,
        FocusScopeKind,
        Escape,
        DefaultButton,
        Notice
    };
    std::array<std::optional<LuaValue>, keys.size()> fields;
    value.table().fields(keys, fields);
    const auto field = [&](Key key) -> const LuaValue& { return *fields[key]; };
    return {
        .layout = field(Layout).optional_word(layout_words, "UI layout"),
        .padding = decode_padding(field(Padding)),
        .gap = field(Gap).optional_f32(),
        .frame = field(Frame).decode_optional(decode_frame).value_or(StyleFrame{}),
        .flex = field(Flex).decode_optional(decode_flex).value_or(StyleFlex{}),
        .align = field(Align).optional_word(align_words, "UI alignment"),
        .justify = field(Justify).optional_word(justify_words, "UI justification"),
        .absolute = field(Absolute).decode_optional(decode_absolute),
        .cursor = field(Cursor).optional_word(cursor_words, "UI cursor icon"),
        .clip = field(Clip).flag(),
        .background = decode_optional_ui_color(field(Background)),
        .foreground = decode_optional_ui_color(field(Foreground)),
        .corner_radius = field(CornerRadius).optional_f32(),
        .corner_radii = field(CornerRadii).decode_optional(decode_corner_radii),
        .border = field(Border).decode_optional(decode_border),
        .shadow = field(Shadow).decode_optional(decode_shadow),
        .opacity = field(Opacity).optional_f32(),
        .disabled = field(Disabled).flag(),
        .tooltip = field(Tooltip).optional_text(),
        .role = field(Role).optional_word(role_words, "UI style role"),
        .focus_scope = decode_focus_scope(field(FocusScopeKind), field(Escape), field(DefaultButton)),
        .notice = decode_notice(field(Notice)),
    };
}

} // namespace corvane::ui_script
