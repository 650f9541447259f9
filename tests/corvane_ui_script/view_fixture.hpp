#pragma once

#include "corvane_ui_script/command/render_command.hpp"
#include "corvane_ui_script/lua/state.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace corvane::ui_script {

/// Builders of view tables and render commands, valid as they stand; `extra` overrides or adds keys.
inline constexpr std::string_view view_builders = R"lua(
function with(base, extra)
    for key, value in pairs(extra or {}) do base[key] = value end
    return base
end
function label(text) return { type = "label", text = text or "Label" } end
function button(id, extra) return with({ type = "button", id = id, text = "Go" }, extra) end
function column(children, extra) return with({ type = "column", children = children or {} }, extra) end
function nested(levels)
    local node = label("leaf")
    for _ = 1, levels do node = column({ node }) end
    return node
end
function labels(count)
    local children = {}
    for index = 1, count do children[index] = label() end
    return column(children)
end
function widget(kind, id, extra) return with({ type = kind, id = id, label = "Name" }, extra) end
grey = { r = 0.5, g = 0.5, b = 0.5, a = 0.5 }
indicator = { width = 4, inset = 3, min_thumb_length = 24, color = grey }
-- Stops "s1", "s2", ... at the given offsets; `second_id` renames the second.
function gradient(offsets, selected, second_id)
    local stops = {}
    for index, offset in ipairs(offsets) do
        stops[index] = { id = "s" .. index, offset = offset, color = grey }
    end
    if second_id ~= nil then stops[2].id = second_id end
    return widget("gradient_editor", "g", { stops = stops, selected = selected })
end
function range_bar(extra)
    return widget("animation_range_bar", "b", with({ start = 2, ["end"] = 3, min = 0, max = 10, step = 1 }, extra))
end
function lane(handles, extra)
    return widget("keyframe_lane", "l", with({ handles = handles, min = 0, max = 1, step = 0.1 }, extra))
end
-- The first handle, selected, at (x, y); the second at (0.5, 0.5) unless `second` says otherwise.
function bezier(x, y, second, extra)
    local handles = { { id = "a", x = x, y = y, selected = true }, with({ id = "b", x = 0.5, y = 0.5 }, second) }
    return widget("cubic_bezier_editor", "c", with({ handles = handles, x_step = 0.1, y_step = 0.1 }, extra))
end
function list(extra)
    return with({ type = "virtual_list", id = "v", axis = "vertical", indicator = indicator, item_count = 10,
        item_extent = 20, first_item = 0, children = { label() } }, extra)
end
function connector(guides)
    local flags = {}
    for index = 1, guides do flags[index] = true end
    return { type = "tree_connector", guides = flags }
end

function area(id, child, extra)
    return with({ type = "area", id = id, anchor = "left_top", margin = { x = 0, y = 0 }, child = child or label() },
        extra)
end
function bar(id) return { id = id, extent = 40, child = label() } end
function dock(root, extra)
    return with({ type = "dock", id = "dock", top_bar = bar("top"), tool_rail = bar("rail"), root = root }, extra)
end
function panel(id, kind, content, extra)
    return with({ type = "panel", id = id, kind = kind or "utility", content = content or { type = "empty" } }, extra)
end
function split(id, first, second, extra)
    return with({ type = "split", id = id, axis = "horizontal", preferred_second_extent = 0, first = first,
        second = second }, extra)
end
function canvas_panel(id) return panel(id or "canvas", "canvas", { type = "native", target = "canvas" }) end
function ui_content(child) return { type = "ui", child = child } end
function tree_row(id, extra) return with({ id = id, kind = "leaf", label = id }, extra) end
-- A chain of `levels` rows, each the only child of the one before.
function nested_rows(levels)
    local row = tree_row("row" .. levels)
    for level = levels - 1, 1, -1 do row = tree_row("row" .. level, { kind = "branch", children = { row } }) end
    return { row }
end
canvas = { type = "native", target = "canvas" }
toolbar_content = { type = "native", target = "toolbar_content" }
)lua";

/// A sandboxed state with `view_builders` loaded, and the decoders run on what a Lua expression gives.
class ViewScripts : public testing::Test {
protected:
    ViewScripts() {
        if (const auto loaded = lua.protect([&] { lua.run(view_builders); }); !loaded) ADD_FAILURE() << loaded.error();
    }

    Result<ScriptViewNode> decode_view(std::string_view expression) {
        return lua.protect([&] {
            NodeCounter nodes;
            return decode_view_node(lua.run("return " + std::string(expression)).table(), 0, nodes);
        });
    }

    /// The view decoded and validated on its own: "ok" or the first message.
    std::string view_error(std::string_view expression) {
        const auto view = decode_view(expression);
        if (!view) return view.error();
        ValidationPass pass;
        const auto checked = validate_view_tree(*view, 0, pass);
        return checked ? "ok" : checked.error();
    }

    /// A view that must decode and pass validation.
    ScriptViewNode valid_view(std::string_view expression) {
        auto view = decode_view(expression);
        if (!view) {
            ADD_FAILURE() << expression << ": " << view.error();
            return {};
        }
        ValidationPass pass;
        if (const auto checked = validate_view_tree(*view, 0, pass); !checked)
            ADD_FAILURE() << expression << ": " << checked.error();
        return std::move(*view);
    }

    Result<std::vector<RenderCommand>> decode_frame(std::string_view expression) {
        return lua.protect(
            [&] { return decode_render_commands(lua.run("return " + std::string(expression)).table()); });
    }

    /// What `render` would be told of a frame: "ok" or the first message of decoding or of the frame check.
    std::string frame_error(std::string_view expression) {
        const auto commands = decode_frame(expression);
        if (!commands) return commands.error();
        const auto checked = validate_render_commands(*commands);
        return checked ? "ok" : checked.error();
    }

    LuaState lua = LuaState::create().value();
};

} // namespace corvane::ui_script
