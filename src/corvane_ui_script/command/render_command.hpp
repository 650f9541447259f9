#pragma once

#include "corvane_ui_script/command/dock_command.hpp"

namespace corvane::ui_script {

/// The corner or edge centre of the window that an area hangs from.
struct AreaAnchor {
    ui::Edge horizontal = ui::Edge::Start;
    ui::Edge vertical = ui::Edge::Start;
};

/// A view that floats above the dock and the canvas.
struct AreaCommand {
    std::string id;
    AreaAnchor anchor;
    /// The offset from the anchor.
    ui::UiVec2 margin;
    std::optional<float> min_width;
    ScriptStyle style;
    ScriptViewNode child;
};

struct NativeToolbarContent {};

/// One element of what `render` returns. It holds nothing of the Lua state.
using RenderCommand = std::variant<NativeCanvas, NativeToolbarContent, AreaCommand, DockCommand>;

std::vector<RenderCommand> decode_render_commands(const LuaTable& sequence);

/// Checks a frame as a whole: unique ids, the node limit, and one of each native target and of the dock.
Result<> validate_render_commands(const std::vector<RenderCommand>& commands);

/// An overlay pinned to the area's anchor, holding its view. Fails only if the area is invalid on its own.
Result<ui::ViewNode> build_area_node(const AreaCommand& area);

} // namespace corvane::ui_script
