#include "panel_fixture.hpp"

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>

namespace corvane::editor::test {
namespace {

/// Lua that shows the whole workspace in the mode `mode` as a new editor does, after the uses `uses` (each a
/// control's id and type), and holds what the last use sent against the editor's mode table. It returns a line for
/// each intent sent ("S type"), each refused one and each drag the mode refuses ("R what"), and each control that
/// can be used next ("C id<tab>type").
constexpr std::string_view workspace_sweep = R"lua(
    local gates = require("intent.gates")
    local function verdict(action)
        local gate = action.type == "set_tool" and gates["set_tool:" .. tostring(action.tool)] or gates[action.type]
        return gate == nil or gate == mode
    end
    local widgets = { button = true, menu_button = true, checkbox = true, text_field = true, slider = true,
        segmented = true }
    local function response_for(node)
        if node.type == "text_field" then return { changed = true, committed = true, text = "7" } end
        if node.type == "checkbox" then return { clicked = true, changed = true, checked = not node.checked } end
        if node.type == "slider" then return { changed = true, value = ((node.min or 0) + (node.max or 1)) / 2 } end
        return { clicked = true }
    end
    local function state()
        return { editor_mode = mode, viewport = { width = 1280, height = 800 },
            scene = { projects = { { id = "project:p", name = "Poster",
                frame = { min_x = 0, min_y = 0, max_x = 800, max_y = 600 }, background_color = color(1, 1, 1),
                lights_3d = {}, fonts = {},
                entities = { { id = "entity:e", name = "Box", visible = true, locked = false, z = 0, effects = {},
                    transform = { x = 0, y = 0, scale = 1, rotation = 0, opacity = 1 },
                    kind = { type = "shape", geometry = { type = "rectangle", size = { width = 10, height = 10 },
                        corner_radius = 0 }, fill = { r = 1, g = 0, b = 0, a = 1, kind = "solid", stops = {} } } },
                } } } },
            selection = { kind = "entity", project = "project:p", entity = "entity:e",
                items = { { kind = "entity", project = "project:p", entity = "entity:e" } } },
            timeline = { available = true, project = "project:p", duration_seconds = 4, frames_per_second = 30,
                time_seconds = 1, playing = false, playback = "once", playback_rate = 1, media_tracks = {},
                clips = { { animation = "animation:a", name = "Fade", phase = "in", anchor = "center",
                    start_seconds = 0, end_seconds = 2, duration_seconds = 2, target = "entity:e",
                    target_name = "Box", target_kind = "entity", stack = "entity:e", stack_name = "Box",
                    fill = { before = false, after = false }, ["repeat"] = { type = "once", count = 1 },
                    tracks = { { track = "track:t", property = "opacity", blend = "replace", keyframes = {
                        { keyframe = "keyframe:k", time_seconds = 0, position = 0, value = scalar(0),
                            easing = { type = "linear" } } } } } } } } }
    end
    -- The interface as a new editor shows it, after the uses in `path`; and what the last of them sent.
    local function replay(path)
        for _, use in ipairs(path) do use.fields = response_for(use) end
        for name in pairs(package.loaded) do
            if name == "ui" or name:match("^ui%.") or name == "toolbar" or name:match("^toolbar%.") then
                package.loaded[name] = nil
            end
        end
        local ui, toolbar = require("ui"), require("toolbar")
        local controls = require("ui.components")
        local current = state()
        local function build()
            ui.begin_frame(current)
            return { children = { toolbar.view(current), controls.overlay() } }
        end
        local view, actions = build(), {}
        for _, use in ipairs(path) do
            actions = ui.dispatch(current, { response(use.id, use.fields) }) or {}
            view = build()
        end
        return view, actions
    end
    local view, actions = replay(uses)
    local out = {}
    for _, action in ipairs(actions) do
        out[#out + 1] = "S " .. action.type .. (action.type == "set_tool" and ":" .. tostring(action.tool) or "")
        if not verdict(action) then out[#out + 1] = "R " .. uses[#uses].id .. " sends " .. action.type end
    end
    each_node(view, function(node)
        if widgets[node.type] and node.enabled ~= false and node.id ~= nil then
            out[#out + 1] = "C " .. node.id .. "\t" .. node.type
            -- A layer's row moves it when dragged.
            local layer_row = node.id:match("^tree%.components%.") ~= nil
            if layer_row and node.draggable and not verdict({ type = "move_component_tree_items" }) then
                out[#out + 1] = "R " .. node.id .. " offers a move"
            end
        end
    end)
    return table.concat(out, "\n")
)lua";

/// Lua helpers of the sweep's snapshot.
constexpr std::string_view sweep_prelude = R"lua(
    local function color(r, g, b) return { r = r, g = g, b = b, a = 1 } end
    local function scalar(v) return { type = "scalar", value = v } end
)lua";

// The menu, the layers panel, the top bar, the tools and the timeline offer a control only where the editor runs
// what it sends in the mode: none sends an intent that the mode table refuses, and what each mode runs is offered
// there (the table's own verdict, so that no panel keeps a rule of its own).
TEST(PanelModes, EveryControlOfTheWorkspaceSendsOnlyWhatTheModeRuns) {
    const std::vector<std::pair<std::string_view, std::vector<std::string_view>>> offered = {
        {"edit",
         {"add_primitive", "create_mark", "import_image", "import_svg", "copy_selection", "group_selection",
          "move_selection_in_layer_order", "set_component_tree_item_locked", "set_component_tree_item_visibility",
          "set_tool:pen", "set_tool:hand", "set_editor_mode", "undo", "save_document"}},
        {"animate",
         {"toggle_playback", "set_looping", "set_playback_rate", "set_tool:hand", "set_editor_mode", "undo",
          "select_entity", "save_document"}},
    };
    for (const auto& [mode, expected] : offered) {
        ScriptRuntime runtime = loaded_runtime();
        // Each control once, from the interface that the fewest uses show it in, up to three uses deep.
        std::vector<std::vector<std::pair<std::string, std::string>>> queue{{}};
        std::set<std::string> seen, sent;
        std::vector<std::string> refused;
        for (std::size_t head = 0; head < queue.size(); ++head) {
            const auto uses = queue[head];
            std::string source = fmt::format("local mode = '{}'\nlocal uses = {{\n", mode);
            for (const auto& [id, type] : uses)
                source += fmt::format("    {{ id = [==[{}]==], type = '{}' }},\n", id, type);
            const std::string found =
                run_panel_lua(runtime, source + "}\n" + std::string(sweep_prelude) + std::string(workspace_sweep));
            std::istringstream lines(found);
            for (std::string line; std::getline(lines, line);) {
                if (line.starts_with("S "))
                    sent.insert(line.substr(2));
                else if (line.starts_with("R "))
                    refused.push_back(line.substr(2));
                else if (line.starts_with("C ") && uses.size() < 3) {
                    const std::size_t tab = line.find('\t');
                    ASSERT_NE(tab, std::string::npos) << line;
                    const std::string id = line.substr(2, tab - 2);
                    if (!seen.insert(id).second) continue;
                    auto next = uses;
                    next.emplace_back(id, line.substr(tab + 1));
                    queue.push_back(std::move(next));
                } else if (!line.starts_with("C ")) {
                    FAIL() << mode << ": " << found;
                }
            }
        }
        std::ranges::sort(refused);
        refused.erase(std::ranges::unique(refused).begin(), refused.end());
        EXPECT_THAT(refused, testing::IsEmpty()) << mode;
        for (const std::string_view type : expected)
            EXPECT_TRUE(sent.contains(std::string(type))) << mode << " offers no " << type;
    }
}

} // namespace
} // namespace corvane::editor::test
