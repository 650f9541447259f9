#include "corvane_ui_script/command/dock_command.hpp"

#include "corvane_ui_script/view/value_checks.hpp"

namespace corvane::ui_script {
namespace {

Result<> validate_dock_tree_row(const DockTreeRow& row, int depth, ValidationPass& pass) {
    CORVANE_TRY(pass.nodes.count(depth, "dock tree"));
    CORVANE_TRY(pass.register_ui_id(row.id));
    if (row.label.empty()) return fail("dock tree row label must not be empty");
    if (row.kind == DockTreeRowKind::Leaf && (row.expanded || !row.children.empty()))
        return fail("leaf dock tree rows cannot be expanded or contain children");
    for (const DockTreeRow& child : row.children) CORVANE_TRY(validate_dock_tree_row(child, depth + 1, pass));
    return {};
}

Result<> validate_panel_content(const DockPanel& panel, int depth, ValidationPass& pass) {
    const bool mounts_canvas = std::holds_alternative<NativeCanvas>(panel.content);
    if (panel.kind == DockPanelKind::Canvas) {
        if (!mounts_canvas) return fail("canvas dock panel must mount native canvas content");
        if (std::exchange(pass.canvas_mounted, true)) return fail("native canvas mounted in more than one dock panel");
        return {};
    }
    if (mounts_canvas) return fail("native canvas content requires a canvas dock panel");
    if (panel.kind == DockPanelKind::ComponentTree && std::holds_alternative<EmptyContent>(panel.content))
        return fail("component_tree dock panel must contain a tree");

    if (const auto* view = std::get_if<ScriptViewNode>(&panel.content)) return validate_view_tree(*view, depth, pass);
    if (const auto* tree = std::get_if<DockTree>(&panel.content)) {
        CORVANE_TRY(pass.register_ui_id(tree->id));
        for (const DockTreeRow& row : tree->rows) CORVANE_TRY(validate_dock_tree_row(row, depth, pass));
    }
    return {};
}

Result<> validate_panel(const DockPanel& panel, int depth, ValidationPass& pass) {
    CORVANE_TRY(pass.register_ui_id(panel.id));
    CORVANE_TRY(check_colour_components(panel.background, "dock panel background"));
    CORVANE_TRY(check_non_negative({
        {"dock panel backdrop_blur", panel.backdrop_blur},
        {"dock panel minimum.width", panel.minimum.x},
        {"dock panel minimum.height", panel.minimum.y},
    }));
    if (panel.title && panel.title->empty()) return fail("dock panel title must not be empty");
    return validate_panel_content(panel, depth + 1, pass);
}

Result<> validate_dock_node(const DockNode& node, int depth, ValidationPass& pass) {
    CORVANE_TRY(pass.nodes.count(depth, "dock tree"));
    if (const auto* panel = std::get_if<DockPanel>(&node)) return validate_panel(*panel, depth, pass);

    const auto& split = std::get<DockSplit>(node);
    CORVANE_TRY(pass.register_ui_id(split.id));
    if (!is_finite_and_positive(split.divider_width)) return fail("dock divider_width must be finite and positive");
    CORVANE_TRY(check_non_negative({{"dock preferred_second_extent", split.preferred_second_extent}}));
    CORVANE_TRY(validate_dock_node(*split.first, depth + 1, pass));
    return validate_dock_node(*split.second, depth + 1, pass);
}

Result<> validate_fixed_bar(const DockFixedBar& bar, ValidationPass& pass) {
    CORVANE_TRY(pass.register_ui_id(bar.id));
    if (!is_finite_and_positive(bar.extent)) return fail("fixed dock panel extent must be finite and positive");
    return validate_view_tree(bar.child, 0, pass);
}

} // namespace

DockSubtree::DockSubtree(std::unique_ptr<DockNode> node) : node_(std::move(node)) {}
DockSubtree::DockSubtree(const DockSubtree& other)
    : node_(other.node_ ? std::make_unique<DockNode>(*other.node_) : nullptr) {}
DockSubtree::DockSubtree(DockSubtree&&) noexcept = default;
DockSubtree& DockSubtree::operator=(const DockSubtree& other) {
    if (this != &other) node_ = other.node_ ? std::make_unique<DockNode>(*other.node_) : nullptr;
    return *this;
}
DockSubtree& DockSubtree::operator=(DockSubtree&&) noexcept = default;
DockSubtree::~DockSubtree() = default;

Result<> validate_dock_command(const DockCommand& dock, ValidationPass& pass) {
    CORVANE_TRY(pass.register_ui_id(dock.id));
    CORVANE_TRY(validate_style(dock.style));
    CORVANE_TRY(check_colour_components(dock.divider_color, "dock divider_color"));
    const DockFloating floating = dock.floating.value_or(DockFloating{});
    CORVANE_TRY(check_non_negative({
        {"floating dock panel_inset", floating.panel_inset},
        {"floating dock top_inset", floating.top_inset},
    }));
    CORVANE_TRY(validate_fixed_bar(dock.top_bar, pass));
    CORVANE_TRY(validate_fixed_bar(dock.tool_rail, pass));
    return dock.root ? validate_dock_node(*dock.root, 0, pass) : Result<>();
}

} // namespace corvane::ui_script
