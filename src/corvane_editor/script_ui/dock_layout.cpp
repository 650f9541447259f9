#include "corvane_editor/script_ui/dock_layout.hpp"

#include "corvane_base/overloaded.hpp"

#include <algorithm>
#include <array>
#include <limits>

namespace corvane::editor {
namespace {

using ui_script::DockContent;
using ui_script::DockNode;
using ui_script::DockPanel;
using ui_script::DockPanelHeight;
using ui_script::DockSplit;
using ui_script::DockTree;
using ui_script::DockTreeRow;

constexpr float empty_title_height = 30;
constexpr float tree_row_height = 24;
constexpr float tree_indent_per_level = 14;
constexpr ui::WidgetId exit_spatial_view_id{0x3a31d4d7d1d37b59};
constexpr std::array<std::string_view, 4> exit_spatial_view_labels{
    "Exit 3D View",
    "Salir de la vista 3D",
    "Quitter la vue 3D",
    "3D-Ansicht verlassen",
};

/// Grow 0, shrink 1, stretched, from the start, with no padding or gap: the toolkit's defaults.
ui::ViewNode overlay_node(std::optional<ui::WidgetId> id = std::nullopt) {
    return {.id = id, .kind = ui::Overlay{}, .text_style = ui::default_ui_text_style()};
}

/// In floating mode a panel stands off its neighbours, but never by more than leaves it a pixel.
ui::UiRect inset_floating_rect(ui::UiRect rect, float panel_inset) {
    const float margin =
        std::min({panel_inset, std::max(0.0f, (rect.width() - 1) / 2), std::max(0.0f, (rect.height() - 1) / 2)});
    return {rect.x0 + margin, rect.y0 + margin, rect.x1 - margin, rect.y1 - margin};
}

ui::ViewNode tree_content_node(const DockTree& tree) {
    ui::ViewNode column{
        .id = ui::WidgetId::named(tree.id), .kind = ui::Column{}, .text_style = ui::default_ui_text_style()};
    column.style.gap = 1;
    column.style.clip = true;
    build_tree_row_nodes(tree.rows, 0, column.children);
    return column;
}

ui::ViewNode empty_panel_node(const DockPanel& panel) {
    if (!panel.title) return overlay_node();
    ui::ViewNode label{.kind = ui::Label{*panel.title}, .text_style = ui::default_ui_text_style()};
    label.style.height = empty_title_height;
    label.style.padding = {.top = 6, .right = 8, .bottom = 6, .left = 8};
    return label;
}

struct PanelPlacement {
    const std::unordered_map<ui::WidgetId, ui::UiRect>& panel_rects;
    const DockChrome& chrome;
    bool floating;
    ui::UiRect floating_canvas_rect;
    float panel_inset;
    DockPanelLayout& layout;
    ConvertedPanels* converted;

    Result<> place(DockNode& node) {
        if (auto* split = std::get_if<DockSplit>(&node)) {
            CORVANE_TRY(place(*split->first));
            return place(*split->second);
        }
        return place_panel(std::get<DockPanel>(node));
    }

    Result<> place_panel(DockPanel& panel) {
        const ui::WidgetId id = ui::WidgetId::named(panel.id);
        const auto found = panel_rects.find(id);
        if (found == panel_rects.end()) return {};
        const ui::UiRect panel_rect = found->second;
        const ui::UiRect rect = floating ? inset_floating_rect(panel_rect, panel_inset) : panel_rect;
        if (panel.backdrop_blur && *panel.backdrop_blur > 0)
            layout.blur_regions.push_back({rect, *panel.backdrop_blur, floating ? chrome.corner_radius : 0});

        DockChrome own = chrome;
        own.background = panel.background.value_or(chrome.background);
        const auto add = [&](ui::ViewNode content, ui::UiRect at, bool floats) {
            layout.panel_nodes.push_back(
                build_panel_node(id, at, std::move(content), own, floats, panel.height, panel.minimum.y));
        };
        return match(
            panel.content,
            [&](const ui_script::NativeCanvas&) -> Result<> {
                layout.canvas_rect = floating ? floating_canvas_rect : panel_rect;
                layout.canvas_panel_rect = panel_rect;
                return {};
            },
            [&](const ui_script::ScriptViewNode& view) -> Result<> {
                if (converted) {
                    if (const auto found = converted->find(id); found != converted->end()) {
                        add(std::move(found->second), rect, floating);
                        converted->erase(found);
                        return {};
                    }
                }
                add(CORVANE_TRY(ui_script::validate_and_convert_view(view)), rect, floating);
                return {};
            },
            [&](const DockTree& tree) -> Result<> {
                add(tree_content_node(tree), rect, floating);
                return {};
            },
            [&](const ui_script::EmptyContent&) -> Result<> {
                if (!floating) add(empty_panel_node(panel), panel_rect, false);
                return {};
            });
    }
};

void collect_view_parts(const ui_script::ScriptViewNode& node, std::vector<WidgetPartEntry>& entries) {
    // Scroll views carry an id but take no input of their own.
    if (node.id && !std::holds_alternative<ui::Scroll>(node.kind))
        entries.push_back({*node.id, ui::WidgetId::named(*node.id), node.parts});
    for (const auto& child : node.children) collect_view_parts(child, entries);
}

void collect_row_parts(const std::vector<DockTreeRow>& rows, std::vector<WidgetPartEntry>& entries) {
    for (const DockTreeRow& row : rows) {
        entries.push_back({row.id, ui::WidgetId::named(row.id), {}});
        collect_row_parts(row.children, entries);
    }
}

void collect_dock_parts(const DockNode& node, std::vector<WidgetPartEntry>& entries) {
    if (const auto* split = std::get_if<DockSplit>(&node)) {
        collect_dock_parts(*split->first, entries);
        collect_dock_parts(*split->second, entries);
        return;
    }
    const DockContent& content = std::get<DockPanel>(node).content;
    if (const auto* view = std::get_if<ui_script::ScriptViewNode>(&content)) collect_view_parts(*view, entries);
    if (const auto* tree = std::get_if<DockTree>(&content)) collect_row_parts(tree->rows, entries);
}

} // namespace

ui::SplitPaneTree build_dock_layout_tree(const DockNode& node, const DockContentHeights& heights) {
    if (const auto* panel = std::get_if<DockPanel>(&node))
        return ui::SplitPaneTree::leaf(ui::WidgetId::named(panel->id), panel->minimum);
    const auto& split = std::get<DockSplit>(node);
    float second_extent = split.preferred_second_extent;
    if (const auto* second = std::get_if<DockPanel>(split.second.get()); second && split.axis == ui::Axis::Vertical)
        if (const auto measured = heights.find(ui::WidgetId::named(second->id)); measured != heights.end())
            second_extent = measured->second;
    return ui::SplitPaneTree::split(ui::WidgetId::named(split.id), split.axis, split.divider_width, second_extent,
                                    build_dock_layout_tree(*split.first, heights),
                                    build_dock_layout_tree(*split.second, heights));
}

Result<> layout_dock_panels(DockNode node, const std::unordered_map<ui::WidgetId, ui::UiRect>& panel_rects,
                            const DockChrome& chrome, bool floating, ui::UiRect floating_canvas_rect, float panel_inset,
                            DockPanelLayout& layout, ConvertedPanels* converted) {
    return PanelPlacement{panel_rects, chrome, floating, floating_canvas_rect, panel_inset, layout, converted}.place(
        node);
}

ui::ViewNode build_panel_node(ui::WidgetId id, ui::UiRect rect, ui::ViewNode content, const DockChrome& chrome,
                              bool floating, DockPanelHeight height, float minimum_height) {
    const float width = rect.width();
    const float panel_height = rect.height();
    const bool follows_content = floating && height == DockPanelHeight::Content;
    const auto follow_content = [&](ui::Style& style) {
        style.height.reset();
        style.min_width = width;
        style.min_height = std::min(minimum_height, panel_height);
        style.max_width = width;
        style.max_height = panel_height;
    };

    ui::ViewNode panel = overlay_node(id);
    if (floating) {
        ui::ViewNode wrapper = overlay_node();
        wrapper.style.clip = true;
        wrapper.style.width = width;
        if (follows_content) {
            follow_content(wrapper.style);
        } else {
            wrapper.style.height = panel_height;
        }
        wrapper.children.push_back(std::move(content));
        panel.children.push_back(std::move(wrapper));
    } else {
        panel.children.push_back(std::move(content));
    }

    ui::Style& style = panel.style;
    style.absolute = ui::AbsolutePlacement{ui::Edge::Start, ui::Edge::Start, rect.x0, rect.y0};
    style.width = width;
    style.background = chrome.background;
    style.foreground = chrome.foreground;
    if (follows_content) {
        follow_content(style);
    } else {
        style.height = panel_height;
    }
    style.clip = !floating;
    if (floating) {
        style.corner_radii = ui::CornerRadii::all(chrome.corner_radius);
        style.border = chrome.border;
        style.shadow = chrome.shadow;
    }
    return panel;
}

void build_tree_row_nodes(std::span<const DockTreeRow> rows, int depth, std::vector<ui::ViewNode>& nodes) {
    for (const DockTreeRow& row : rows) {
        std::string text = row.label;
        if (!row.children.empty()) text = (row.expanded ? "v " : "> ") + row.label;
        ui::ViewNode button = ui::new_button_node(ui::WidgetId::named(row.id), std::nullopt, std::move(text));
        auto& kind = std::get<ui::Button>(button.kind);
        kind.enabled = row.enabled;
        kind.selected = row.selected;
        kind.selected_means = ui::SelectedMeans::Selected;
        button.style.height = tree_row_height;
        button.style.padding = {.top = 3, .right = 8, .bottom = 3, .left = 8 + tree_indent_per_level * depth};
        button.style.justify = ui::Justify::Start;
        nodes.push_back(std::move(button));
        if (row.expanded) build_tree_row_nodes(row.children, depth + 1, nodes);
    }
}

ui::ViewNode build_exit_spatial_view_button(std::string label) {
    ui::ViewNode button = ui::new_button_node(exit_spatial_view_id, std::nullopt, label);
    button.tooltip = std::move(label);
    button.style.width = 142;
    button.style.height = 32;
    button.style.absolute = ui::AbsolutePlacement{ui::Edge::Center, ui::Edge::Start, 0, 14};
    button.style.padding = {.top = 7, .right = 12, .bottom = 7, .left = 12};
    button.style.justify = ui::Justify::Start;
    return button;
}

std::string_view exit_spatial_view_label(int language) {
    if (language < 0 || language >= static_cast<int>(exit_spatial_view_labels.size()))
        return exit_spatial_view_labels[0];
    return exit_spatial_view_labels[static_cast<std::size_t>(language)];
}

std::vector<WidgetPartEntry> collect_widget_parts(std::span<const ui_script::RenderCommand> commands) {
    std::vector<WidgetPartEntry> entries;
    for (const auto& command : commands) {
        if (const auto* area = std::get_if<ui_script::AreaCommand>(&command)) collect_view_parts(area->child, entries);
        if (const auto* dock = std::get_if<ui_script::DockCommand>(&command)) {
            collect_view_parts(dock->top_bar.child, entries);
            collect_view_parts(dock->tool_rail.child, entries);
            if (dock->root) collect_dock_parts(*dock->root, entries);
        }
    }
    return entries;
}

} // namespace corvane::editor
