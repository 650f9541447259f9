#include "corvane_ui_script/view/axis_words.hpp"
#include "corvane_ui_script/view/script_view.hpp"
#include "corvane_ui_script/view/widget_decoding.hpp"

namespace corvane::ui_script {
namespace {

constexpr std::uint64_t default_overscan = 2;

std::vector<ScriptViewNode> decode_view_children(const LuaTable& parent, int depth, NodeCounter& nodes) {
    return parent["children"].table().decode_each(
        [&](const LuaTable& child) { return decode_view_node(child, depth + 1, nodes); });
}

ui::ViewKind container_kind(StyleLayout layout) {
    if (layout == StyleLayout::Horizontal) return ui::Row{};
    if (layout == StyleLayout::Vertical) return ui::Column{};
    return ui::Overlay{};
}

ui::Scroll decode_scrolling(const LuaTable& table) {
    const ui::Axis axis = table["axis"].word(axis_words, "scroll axis");
    const LuaTable indicator = table["indicator"].table();
    return {
        .axis = axis,
        .indicator{
            .width = indicator["width"].f32(),
            .inset = indicator["inset"].f32(),
            .min_thumb_length = indicator["min_thumb_length"].f32(),
            .color = decode_ui_color(indicator["color"]),
        },
    };
}

ui::VirtualList decode_virtual_list(const LuaTable& table) {
    const auto [axis, indicator] = decode_scrolling(table);
    const LuaValue overscan = table["overscan"];
    return {
        .axis = axis,
        .indicator = indicator,
        .item_count = table["item_count"].unsigned_integer(),
        .item_extent = table["item_extent"].f32(),
        .first_item = table["first_item"].unsigned_integer(),
        .overscan = overscan.is_nil() ? default_overscan : overscan.unsigned_integer(),
    };
}

ui::TreeConnector decode_tree_connector(const LuaTable& table) {
    ui::TreeConnector connector;
    table["guides"].table().for_each([&](const LuaValue& guide) { connector.guides.push_back(guide.flag()); });
    connector.is_last = table["is_last"].flag();
    return connector;
}

} // namespace

ScriptViewNode decode_view_node(const LuaTable& table, int depth, NodeCounter& nodes) {
    nodes.count_or_reject(depth, "UI tree");
    ScriptViewNode node{.style = decode_style(table["style"])};
    // Raw, because a view's metatable has a `tooltip` method.
    if (!node.style.tooltip) node.style.tooltip = table.raw("tooltip").optional_text();

    const std::string type = table["type"].text();
    if (type == "row" || type == "column") {
        const StyleLayout natural = type == "row" ? StyleLayout::Horizontal : StyleLayout::Vertical;
        node.kind = container_kind(node.style.layout.value_or(natural));
        node.children = decode_view_children(table, depth, nodes);
    } else if (type == "label" && node.style.role == StyleRole::Spacer) {
        node.kind = ui::Spacer{};
    } else if (type == "label") {
        // Raw, as for the tooltip: the metatable has a `decoration` method.
        node.kind = ui::Label{table["text"].text(), table.raw("decoration").flag()};
    } else if (type == "separator") {
        node.kind = ui::Separator{};
    } else if (type == "tree_connector") {
        node.kind = decode_tree_connector(table);
    } else if (type == "scroll") {
        node.id = table["id"].text();
        node.kind = decode_scrolling(table);
        node.children.push_back(decode_view_node(table["child"].table(), depth + 1, nodes));
    } else if (type == "virtual_list") {
        node.id = table["id"].text();
        node.kind = decode_virtual_list(table);
        node.children = decode_view_children(table, depth, nodes);
    } else if (!decode_widget(type, table, node)) {
        reject_unknown("UI node", type);
    }
    return node;
}

} // namespace corvane::ui_script
