#pragma once

#include "corvane_ui/layout/split_panes.hpp"
#include "corvane_ui/view/view_node.hpp"
#include "corvane_ui_script/command/render_command.hpp"

#include <span>
#include <string>
#include <unordered_map>
#include <vector>

// Turns the dock that `render` returned into toolkit input: the split-pane tree, one placed node per panel, the
// canvas rectangle and the regions to blur behind panels.
namespace corvane::editor {

/// How the dock's panels look, from the dock's style and the theme.
struct DockChrome {
    ui::Rgba background;
    ui::Rgba foreground;
    float corner_radius = 0;
    std::optional<ui::Border> border;
    std::optional<ui::Shadow> shadow;
    ui::Rgba divider_color;
};

struct BlurRegion {
    ui::UiRect rect;
    float blur_radius = 0;
    float corner_radius = 0;
};

/// What `layout_dock_panels` appends to.
struct DockPanelLayout {
    /// In tree order, first subtrees before second ones.
    std::vector<ui::ViewNode> panel_nodes;
    std::vector<BlurRegion> blur_regions;
    /// Where the native canvas is drawn, and the panel that holds it.
    std::optional<ui::UiRect> canvas_rect;
    std::optional<ui::UiRect> canvas_panel_rect;
};

/// The measured heights of the panels whose height follows their content.
using DockContentHeights = std::unordered_map<ui::WidgetId, float>;

/// A vertical split whose second child follows its content is given that content's height.
ui::SplitPaneTree build_dock_layout_tree(const ui_script::DockNode& node, const DockContentHeights& heights);

/// The content of panels already converted this frame, by panel id, such as those measured for their height.
using ConvertedPanels = std::unordered_map<ui::WidgetId, ui::ViewNode>;

/// Places every panel that has a rectangle. Fails at the first panel whose view is invalid; earlier panels stay. A
/// panel found in `converted` takes its content from there.
Result<> layout_dock_panels(ui_script::DockNode node, const std::unordered_map<ui::WidgetId, ui::UiRect>& panel_rects,
                            const DockChrome& chrome, bool floating, ui::UiRect floating_canvas_rect, float panel_inset,
                            DockPanelLayout& layout, ConvertedPanels* converted = nullptr);

ui::ViewNode build_panel_node(ui::WidgetId id, ui::UiRect rect, ui::ViewNode content, const DockChrome& chrome,
                              bool floating, ui_script::DockPanelHeight height, float minimum_height);

/// One button per row that shows: a collapsed row hides its children.
void build_tree_row_nodes(std::span<const ui_script::DockTreeRow> rows, int depth, std::vector<ui::ViewNode>& nodes);

/// The fixed button that leaves the 3D view.
ui::ViewNode build_exit_spatial_view_button(std::string label);
/// Its label in a UI language: 0 English, 1 Spanish, 2 French, 3 German; English for any other.
std::string_view exit_spatial_view_label(int language);

/// An interactive widget of a frame, with the script's names of its parts in the toolkit's order.
struct WidgetPartEntry {
    std::string id;
    ui::WidgetId widget;
    std::vector<std::string> parts;
};

/// Every widget of the frame, depth first, as the scripts name them.
std::vector<WidgetPartEntry> collect_widget_parts(std::span<const ui_script::RenderCommand> commands);

} // namespace corvane::editor
