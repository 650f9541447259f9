#pragma once

#include "corvane_ui_script/view/script_view.hpp"

#include <memory>

namespace corvane::ui_script {

enum class DockPanelKind : std::uint8_t { Canvas, Timeline, ComponentTree, Utility };
enum class DockPanelHeight : std::uint8_t { Fill, Content };
enum class DockTreeRowKind : std::uint8_t { Branch, Leaf };

struct DockTreeRow {
    std::string id;
    DockTreeRowKind kind = DockTreeRowKind::Leaf;
    std::string label;
    std::optional<std::string> icon;
    bool expanded = false;
    bool selected = false;
    bool enabled = true;
    std::vector<DockTreeRow> children;
};

struct DockTree {
    std::string id;
    std::vector<DockTreeRow> rows;
};

struct EmptyContent {};
/// The canvas, which the editor draws itself.
struct NativeCanvas {};

using DockContent = std::variant<EmptyContent, NativeCanvas, ScriptViewNode, DockTree>;

struct DockPanel {
    ui::UiVec2 minimum;
    std::string id;
    DockPanelKind kind = DockPanelKind::Utility;
    std::optional<std::string> title;
    std::optional<ui::Rgba> background;
    std::optional<float> backdrop_blur;
    DockPanelHeight height = DockPanelHeight::Fill;
    bool removable = true;
    DockContent content;
};

struct DockSplit;
using DockNode = std::variant<DockPanel, DockSplit>;

/// One side of a split, owned by it and copied with it.
class DockSubtree {
public:
    DockSubtree() = default;
    DockSubtree(std::unique_ptr<DockNode> node);
    DockSubtree(const DockSubtree& other);
    DockSubtree(DockSubtree&&) noexcept;
    DockSubtree& operator=(const DockSubtree& other);
    DockSubtree& operator=(DockSubtree&&) noexcept;
    ~DockSubtree();

    explicit operator bool() const { return static_cast<bool>(node_); }
    DockNode& operator*() const { return *get(); }
    DockNode* operator->() const { return get(); }
    DockNode* get() const { return node_.get(); }

private:
    std::unique_ptr<DockNode> node_;
};

struct DockSplit {
    std::string id;
    /// A horizontal split has its children side by side.
    ui::Axis axis = ui::Axis::Horizontal;
    float divider_width = 0;
    float preferred_second_extent = 0;
    DockSubtree first;
    DockSubtree second;
};

/// Makes the panels float above a canvas that fills the window.
struct DockFloating {
    float panel_inset = 0;
    float top_inset = 0;
};

struct DockFixedBar {
    std::string id;
    float extent = 0;
    ScriptViewNode child;
};

/// The workspace: a top bar, a tool rail, and a tree of splits whose leaves are panels.
struct DockCommand {
    ScriptStyle style;
    std::string id;
    std::optional<ui::Rgba> divider_color;
    std::optional<DockFloating> floating;
    DockFixedBar top_bar;
    DockFixedBar tool_rail;
    std::optional<DockNode> root;
};

/// Decodes a "dock" table, and checks it on its own.
DockCommand decode_dock_command(const LuaTable& table, NodeCounter& nodes);
Result<> validate_dock_command(const DockCommand& dock, ValidationPass& pass);

} // namespace corvane::ui_script
