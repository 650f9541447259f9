#include "corvane_ui_script/command/render_command.hpp"

#include "corvane_base/overloaded.hpp"
#include "corvane_ui_script/view/value_checks.hpp"

namespace corvane::ui_script {
namespace {

constexpr auto anchor_words = word_table<AreaAnchor>({
    {{ui::Edge::Start, ui::Edge::Start}, "left_top"},
    {{ui::Edge::Center, ui::Edge::Start}, "center_top"},
    {{ui::Edge::End, ui::Edge::Start}, "right_top"},
    {{ui::Edge::Start, ui::Edge::End}, "left_bottom"},
    {{ui::Edge::Center, ui::Edge::End}, "center_bottom"},
    {{ui::Edge::End, ui::Edge::End}, "right_bottom"},
});

AreaCommand decode_area(const LuaTable& area, NodeCounter& nodes) {
    const LuaTable margin = area["margin"].table();
    return {
        .id = area["id"].text(),
        .anchor = area["anchor"].word(anchor_words, "anchor"),
        .margin = {margin["x"].f32(), margin["y"].f32()},
        .min_width = area["min_width"].optional_f32(),
        .style = decode_style(area["style"]),
        .child = decode_view_node(area["child"].table(), 0, nodes),
    };
}

RenderCommand decode_render_command(const LuaTable& command, NodeCounter& nodes) {
    const std::string type = command["type"].text();
    if (type == "area") return decode_area(command, nodes);
    if (type == "dock") return decode_dock_command(command, nodes);
    if (type != "native") reject_unknown("render command", type);

    const std::string target = command["target"].text();
    if (target == "canvas") return NativeCanvas{};
    if (target == "toolbar_content") return NativeToolbarContent{};
    reject_unknown("native UI target", target);
}

Result<> validate_area(const AreaCommand& area, ValidationPass& pass) {
    CORVANE_TRY(pass.register_ui_id(area.id));
    if (!area.margin.is_finite()) return fail("area offset must be finite");
    CORVANE_TRY(check_non_negative({{"area min_width", area.min_width}}));
    CORVANE_TRY(validate_style(area.style));
    return validate_view_tree(area.child, 0, pass);
}

Result<> render_once(bool& rendered, const char* complaint) {
    if (std::exchange(rendered, true)) return fail(complaint);
    return {};
}

} // namespace

std::vector<RenderCommand> decode_render_commands(const LuaTable& sequence) {
    NodeCounter nodes;
    return sequence.decode_each([&](const LuaTable& command) { return decode_render_command(command, nodes); });
}

Result<> validate_render_commands(const std::vector<RenderCommand>& commands) {
    ValidationPass pass;
    bool toolbar_rendered = false;
    bool dock_rendered = false;
    const Overloaded validate{
        [&](NativeCanvas) { return render_once(pass.canvas_mounted, "native canvas rendered twice"); },
        [&](NativeToolbarContent) { return render_once(toolbar_rendered, "native toolbar content rendered twice"); },
        [&](const AreaCommand& area) { return validate_area(area, pass); },
        [&](const DockCommand& dock) -> Result<> {
            CORVANE_TRY(render_once(dock_rendered, "dock shell rendered twice"));
            return validate_dock_command(dock, pass);
        },
    };
    for (const RenderCommand& command : commands) CORVANE_TRY(std::visit(validate, command));
    return {};
}

Result<ui::ViewNode> build_area_node(const AreaCommand& area) {
    ValidationPass alone;
    CORVANE_TRY(validate_area(area, alone));

    ui::ViewNode node{.id = ui::WidgetId::named(area.id), .kind = ui::Overlay{}};
    apply_style(area.style, node.style);
    node.style.absolute = {area.anchor.horizontal, area.anchor.vertical, area.margin.x, area.margin.y};
    node.style.min_width = std::max(node.style.min_width, area.min_width.value_or(0));
    node.children.push_back(convert_view_node(area.child));
    return node;
}

} // namespace corvane::ui_script
