#include "corvane_ui_script/command/dock_command.hpp"
#include "corvane_ui_script/view/axis_words.hpp"

namespace corvane::ui_script {
namespace {

constexpr float default_divider_width = 6;

constexpr auto panel_kind_words = word_table<DockPanelKind>({
    {DockPanelKind::Canvas, "canvas"},
    {DockPanelKind::Timeline, "timeline"},
    {DockPanelKind::ComponentTree, "component_tree"},
    {DockPanelKind::Utility, "utility"},
});

constexpr auto panel_height_words = word_table<DockPanelHeight>({
    {DockPanelHeight::Fill, "fill"},
    {DockPanelHeight::Content, "content"},
});

constexpr auto row_kind_words = word_table<DockTreeRowKind>({
    {DockTreeRowKind::Branch, "branch"},
    {DockTreeRowKind::Leaf, "leaf"},
});

std::vector<DockTreeRow> decode_dock_tree_rows(const LuaTable& rows, int depth, NodeCounter& nodes) {
    return rows.decode_each([&](const LuaTable& row) {
        nodes.count_or_reject(depth, "dock tree");
        std::vector<DockTreeRow> children;
        if (const auto nested = row["children"].optional_table())
            children = decode_dock_tree_rows(*nested, depth + 1, nodes);
        return DockTreeRow{
            .id = row["id"].text(),
            .kind = row["kind"].word(row_kind_words, "dock tree row kind"),
            .label = row["label"].text(),
            .icon = row["icon"].optional_text(),
            .expanded = row["expanded"].flag(),
            .selected = row["selected"].flag(),
            .enabled = row["enabled"].flag(true),
            .children = std::move(children),
        };
    });
}

DockContent decode_dock_content(const LuaTable& content, int depth, NodeCounter& nodes) {
    const std::string type = content["type"].text();
    if (type == "ui") return decode_view_node(content["child"].table(), depth, nodes);
    if (type == "tree")
        return DockTree{content["id"].text(), decode_dock_tree_rows(content["rows"].table(), depth, nodes)};
    if (type == "empty") return EmptyContent{};
    if (type != "native") reject_unknown("dock panel content", type);
    if (const std::string target = content["target"].text(); target != "canvas")
        reject_unknown("native dock target", target);
    return NativeCanvas{};
}

ui::UiVec2 decode_minimum(const LuaTable& size) { return {size["width"].f32_or(0), size["height"].f32_or(0)}; }

DockPanel decode_dock_panel(const LuaTable& panel, int depth, NodeCounter& nodes) {
    return {
        .minimum = panel["minimum"].decode_optional(decode_minimum).value_or(ui::UiVec2{}),
        .id = panel["id"].text(),
        .kind = panel["kind"].word(panel_kind_words, "dock panel kind"),
        .title = panel["title"].optional_text(),
        .background = decode_optional_ui_color(panel["background"]),
        .backdrop_blur = panel["backdrop_blur"].optional_f32(),
        .height =
            panel["height"].optional_word(panel_height_words, "dock panel height").value_or(DockPanelHeight::Fill),
        .removable = panel["removable"].flag(true),
        .content = decode_dock_content(panel["content"].table(), depth + 1, nodes),
    };
}

DockNode decode_dock_node(const LuaTable& node, int depth, NodeCounter& nodes) {
    nodes.count_or_reject(depth, "dock tree");
    const std::string type = node["type"].text();
    if (type == "panel") return decode_dock_panel(node, depth, nodes);
    if (type != "split") reject_unknown("dock node", type);

    const auto subtree = [&](const char* key) {
        return std::make_unique<DockNode>(decode_dock_node(node[key].table(), depth + 1, nodes));
    };
    return DockSplit{
        .id = node["id"].text(),
        .axis = node["axis"].word(axis_words, "dock axis"),
        .divider_width = node["divider_width"].f32_or(default_divider_width),
        .preferred_second_extent = node["preferred_second_extent"].f32(),
        .first = subtree("first"),
        .second = subtree("second"),
    };
}

DockFloating decode_dock_floating(const LuaTable& floating) {
    return {floating["panel_inset"].f32_or(0), floating["top_inset"].f32_or(0)};
}

DockFixedBar decode_dock_fixed(const LuaTable& bar, NodeCounter& nodes) {
    return {bar["id"].text(), bar["extent"].f32(), decode_view_node(bar["child"].table(), 0, nodes)};
}

} // namespace

DockCommand decode_dock_command(const LuaTable& table, NodeCounter& nodes) {
    if (table["type"].text() != "dock") reject("expected a dock command");
    DockCommand dock{
        .style = decode_style(table["style"]),
        .id = table["id"].text(),
        .divider_color = decode_optional_ui_color(table["divider_color"]),
        .floating = table["floating"].decode_optional(decode_dock_floating),
        .top_bar = decode_dock_fixed(table["top_bar"].table(), nodes),
        .tool_rail = decode_dock_fixed(table["tool_rail"].table(), nodes),
    };
    if (const auto root = table["root"].optional_table()) dock.root = decode_dock_node(*root, 0, nodes);

    ValidationPass alone;
    if (const auto checked = validate_dock_command(dock, alone); !checked) reject(checked.error());
    return dock;
}

} // namespace corvane::ui_script
