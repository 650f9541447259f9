#include "corvane_editor/script_ui/widget_response.hpp"

#include "corvane_ui_script/lua/table_writer.hpp"

namespace corvane::editor {
namespace {

using ui_script::TableWriter;

std::string_view placement_word(ResponseDropPlacement placement) {
    switch (placement) {
    case ResponseDropPlacement::Before: return "before";
    case ResponseDropPlacement::Inside: return "inside";
    case ResponseDropPlacement::After: break;
    }
    return "after";
}

void write_point(TableWriter& table, ui::UiVec2 point) {
    table.set("x", point.x);
    table.set("y", point.y);
}

void write_bounds(TableWriter& table, const ui::UiRect& rect) {
    table.set("x", rect.x0);
    table.set("y", rect.y0);
    table.set("width", rect.width());
    table.set("height", rect.height());
}

void write_color(TableWriter& table, const ui::Rgba& color) {
    table.set("r", color.r);
    table.set("g", color.g);
    table.set("b", color.b);
    table.set("a", color.a);
}

void write_range(TableWriter& table, const ui::ValueSpan& range) {
    table.set("start", range.start);
    table.set("end", range.end);
}

void write_modifiers(TableWriter& table, const ui::ModifierFlags& modifiers) {
    table.set("alt", modifiers.alt);
    table.set("control", modifiers.control);
    table.set("shift", modifiers.shift);
    table.set("command", modifiers.command);
}

} // namespace

WidgetResponse pointer_response(std::optional<ui::UiVec2> pointer) {
    return {.id = std::string(pointer_response_id), .point = pointer};
}

void write_respond_event(TableWriter& event, const WidgetResponse& response) {
    event.set("id", response.id);
    event.set("clicked", response.clicked);
    event.set("double_clicked", response.double_clicked);
    if (response.rename_requested) event.set("rename_requested", true);
    event.set("checked", response.checked);
    event.set_table("modifiers", response.modifiers, write_modifiers);
    event.set("hovered", response.hovered);
    event.set("pressed", response.pressed);
    event.set("focus_lost", response.focus_lost);
    // Only where it holds: a popup tells by it whether the focus left it or moved within it.
    if (response.focused) event.set("focused", true);
    event.set_table("bounds", response.bounds, write_bounds);
    event.set("value", response.value);
    event.set_table("color", response.color, write_color);
    event.set_table("point", response.point, write_point);
    event.set_table("range", response.range, write_range);
    event.set("text", response.text);
    event.set("changed", response.changed);
    event.set("drag_started", response.drag_started);
    event.set_table("drag_delta", response.drag_delta, write_point);
    event.set_table("scroll_delta", response.scroll_delta, write_point);
    event.set("zoom_factor", response.zoom_factor);
    event.set_table("drag_position", response.drag_position, write_point);
    event.set("drop_target", response.drop_target);
    if (response.drop_placement) event.set("drop_placement", placement_word(*response.drop_placement));
    event.set("committed", response.committed);
    event.set("item", response.item);
    event.set("inserted", response.inserted);
    event.set("removed", response.removed);
    event.set("visible_start", response.visible_start);
    event.set("visible_end", response.visible_end);
}

} // namespace corvane::editor
