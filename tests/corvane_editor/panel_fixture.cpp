#include "panel_fixture.hpp"

#include "corvane_ui_script/lua/table_writer.hpp"

namespace corvane::editor::test {

void LuaSnapshot::write(ui_script::TableWriter& state) const {
    SmallSnapshot::write(state);
    if (fixture.empty()) return;
    ui_script::LuaState& lua = runtime->loaded->lua;
    lua.set_global("fixture_state", state.value());
    lua.run("local state = fixture_state\nfixture_state = nil\n" + fixture, "=fixture");
}

namespace {

constexpr std::string_view prelude = R"lua(
    local ui = require("ui")
    local function response(id, fields)
        local r = { id = id, clicked = false, double_clicked = false, hovered = false, pressed = false,
            focus_lost = false, changed = false, drag_started = false, committed = false,
            drag_delta = { x = 0, y = 0 }, scroll_delta = { x = 0, y = 0 }, modifiers = {} }
        for key, value in pairs(fields or {}) do r[key] = value end
        return r
    end
    local function types(actions)
        local names = {}
        for _, action in ipairs(actions) do names[#names + 1] = action.type end
        return table.concat(names, ",")
    end
    local function each_node(view, visit)
        if type(view) ~= "table" then return end
        visit(view)
        for _, child in ipairs(view.children or {}) do each_node(child, visit) end
        if view.child ~= nil then each_node(view.child, visit) end
        if view.root ~= nil then each_node(view.root, visit) end
        if view.first ~= nil then each_node(view.first, visit) end
        if view.second ~= nil then each_node(view.second, visit) end
        if view.content ~= nil then each_node(view.content, visit) end
        if view.type == nil then for _, item in ipairs(view) do each_node(item, visit) end end
    end
    local function find(view, id)
        local found
        each_node(view, function(node) if found == nil and node.id == id then found = node end end)
        return found
    end
    local function texts(view)
        local list = {}
        each_node(view, function(node)
            local text = node.text or (node.type == "text_field" and node.value) or nil
            if text ~= nil and text ~= "" and text ~= " " then list[#list + 1] = text end
        end)
        return table.concat(list, "|")
    end
    local function frame(state, build)
        ui.begin_frame(state)
        local view = build(state)
        return view, function(id, fields)
            local actions = ui.dispatch(state, { response(id, fields or { clicked = true }) })
            ui.begin_frame(state)
            view = build(state)
            return actions, view
        end
    end
)lua";

} // namespace

std::string run_panel_lua(ScriptRuntime& runtime, std::string_view body) {
    return run_lua(runtime, std::string(prelude) + std::string(body));
}

const ui::ViewNode* find_node(const ui::ViewNode& root, std::string_view id) {
    if (root.id == ui::WidgetId::named(id)) return &root;
    for (const ui::ViewNode& child : root.children)
        if (const ui::ViewNode* found = find_node(child, id)) return found;
    return nullptr;
}

std::vector<std::string> node_texts(const ui::ViewNode& node) {
    std::vector<std::string> texts;
    if (const auto* label = std::get_if<ui::Label>(&node.kind); label && !label->text.empty())
        texts.push_back(label->text);
    if (const auto* field = std::get_if<ui::TextField>(&node.kind)) texts.push_back(field->value);
    if (const auto* button = std::get_if<ui::Button>(&node.kind); button && button->text)
        texts.push_back(*button->text);
    for (const ui::ViewNode& child : node.children) {
        auto more = node_texts(child);
        texts.insert(texts.end(), more.begin(), more.end());
    }
    return texts;
}

} // namespace corvane::editor::test
