#include "script_ui_fixture.hpp"

#include <algorithm>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace corvane::editor::test {
namespace {

using testing::HasSubstr;

/// Lua snippets run in the embedded scripts' own state, with the library's modules at hand.
class LuaLibrary : public testing::Test {
protected:
    std::string run(std::string_view body) { return run_lua(runtime, std::string(prelude) + std::string(body)); }

    static constexpr std::string_view prelude = R"lua(
        local ui = require("ui")
        local theme = require("ui.theme")
        local icons = require("ui.icons")
        local controls = require("ui.components")
        local function response(id, fields)
            local r = { id = id, clicked = false, double_clicked = false, hovered = false, pressed = false,
                focus_lost = false, changed = false, drag_started = false, committed = false,
                drag_delta = { x = 0, y = 0 }, scroll_delta = { x = 0, y = 0 } }
            for key, value in pairs(fields or {}) do r[key] = value end
            return r
        end
        local function types(actions)
            local names = {}
            for _, action in ipairs(actions) do names[#names + 1] = action.type end
            return table.concat(names, ",")
        end
    )lua";

    ScriptRuntime runtime = loaded_runtime();
};

TEST_F(LuaLibrary, ScopesIdsAndRefusesARepeatedWidget) {
    EXPECT_EQ(run(R"lua(
        ui.begin_frame({})
        local outer = ui.id("name")
        local inner = ui.scope("b", function() return ui.scope("a", function() return ui.id("name") end) end)
        local rows = ui.for_each({ { key = "x" }, { key = "y" } }, "key", function() return ui.button("save") end)
        return outer .. " " .. inner .. " " .. rows[1].id .. " " .. rows[2].id .. " " .. ui.id("after"))lua"),
              "name b.a.name x.save y.save after");
    EXPECT_THAT(run("ui.begin_frame({}) ui.button('save') ui.button('save')"), HasSubstr("duplicate widget id 'save'"));
    EXPECT_THAT(run("ui.begin_frame({}) pcall(ui.scope, 'left', function() error('x') end) return ui.id('n')"), "n");
    EXPECT_THAT(run("ui.dispatch({}, {}) ui.dispatch({}, {})"),
                HasSubstr("ui.begin_frame() must be called before building interactive views"));
    EXPECT_THAT(run("ui.begin_frame({}) return ui.hstack({ 42 })"), HasSubstr("a view must be a table, nil, or false"));
    // A value that is no view is reported where the caller passed it, at any depth of nesting.
    EXPECT_EQ(run(R"lua(
        local function line_of(build)
            local _, message = pcall(build)
            return tostring(message:match(":(%d+): a view must be a table"))
        end
        local lines = {
            line_of(function() local v = ui.commands({ 42 }) return v end),
            line_of(function() local v = ui.hstack({ { { 42 } } }) return v end),
            line_of(function() local v = ui.for_each({ 1 }, nil, function() return { 42 } end) return v end),
        }
        return table.concat(lines, " "))lua"),
              "24 25 26");
}

TEST_F(LuaLibrary, DispatchesHandlersInOrderAndFlattensWhatTheyReturn) {
    EXPECT_EQ(run(R"lua(
        ui.begin_frame({})
        local a, b, c = { type = "a" }, { type = "b" }, { type = "c" }
        ui.button("list", { on_click = function() return { a, { b }, nil, c } end })
        ui.button("double", { on_click = function() return { type = "click" } end,
            on_double_click = function() return { type = "double" } end })
        ui.button("still", { on_drag = function() return { type = "drag" } end })
        ui.button("stepper", { on_click = function() return { type = "step" } end })
        ui.button("moved", { on_drag = function() return { type = "moved" } end,
            on_hover = function() return false end })
        return types(ui.dispatch({}, {
            response("moved", { hovered = true, drag_delta = { x = 0, y = 2 } }),
            response("still", {}),
            response("double", { clicked = true, double_clicked = true }),
            response("stepper", { clicked = true, double_clicked = true }),
            response("list", { clicked = true }),
            response("unknown", { clicked = true }),
        })))lua"),
              "a,b,double,moved");
    EXPECT_THAT(run(R"lua(ui.begin_frame({}) ui.button("x", { on_click = function() return "undo" end })
                          ui.dispatch({}, { response("x", { clicked = true }) }))lua"),
                HasSubstr("an event handler must return an intent, a list of intents, or nil"));
}

TEST_F(LuaLibrary, BuildsWidgetsWithTheirDefaultsAndChainsStyleMethods) {
    EXPECT_EQ(run(R"lua(
        ui.begin_frame({})
        local save = ui.button("save")
        local icon = ui.button("icon", { icon = icons.plus })
        local spacer = ui.spacer({ flex = { grow = 2 } })
        local slider = ui.slider("opacity", { value = 1, min = 0, max = 1, step = 0.1, enabled = false })
            :tooltip("first"):tooltip("second"):frame(30, 20)
        return table.concat({ save.text, save.style.justify, tostring(icon.text), tostring(spacer.style.flex.shrink),
            spacer.style.role, tostring(slider.enabled), slider.style.tooltip, slider.style.frame.height,
            slider.label }, " "))lua"),
              "save start nil nil spacer false second 20 opacity");
    EXPECT_THAT(run("ui.begin_frame({}) ui.slider('s', { value = 1, min = 0, max = 1 })"),
                HasSubstr("slider step is required"));
    EXPECT_THAT(run("ui.begin_frame({}) ui.color_picker('c')"), HasSubstr("color picker options must be a table"));
    EXPECT_THAT(run("ui.begin_frame({}) ui.label('x'):border(-1, {})"), HasSubstr("border width must be non-negative"));
}

TEST_F(LuaLibrary, AVirtualListBuildsTheWindowThatTheHostReported) {
    EXPECT_EQ(run(R"lua(
        local function window(count, reported)
            local items = {}
            for i = 1, count do items[i] = { key = "k" .. i } end
            ui.begin_frame({})
            local list = ui.virtual_list("rows", items, { item_extent = 24, key = "key" }, function(item)
                return ui.label(item.key)
            end)
            ui.dispatch({}, reported and { response("rows", { visible_start = reported[1], visible_end = reported[2] }) }
                or {})
            return list.first_item .. ".." .. (list.first_item + #list.children) .. "(" ..
                (list.children[1] and list.children[1].text or "") .. ")"
        end
        return table.concat({
            window(100, { 40, 60 }), window(100, { 90, 100 }), window(105), window(105, { 90, 100 }), window(50),
        }, " "))lua"),
              "0..24(k1) 40..60(k41) 90..105(k91) 90..100(k91) 40..50(k41)");
    EXPECT_THAT(run("ui.begin_frame({}) ui.virtual_list('v', {}, { item_extent = 0 }, print)"),
                HasSubstr("virtual list item_extent must be positive"));
}

TEST_F(LuaLibrary, ThemeAndIconsGiveOneVocabulary) {
    EXPECT_EQ(run(R"lua(
        local same = theme.dock_style({ theme = "light" })
        local other = theme.panel_style({ theme = "light" })
        local equal = same ~= other and same.background == other.background and same.shadow.blur == other.shadow.blur
        return table.concat({ tostring(theme.colors({ theme = "weird" }) == theme.palette.dark),
            tostring(theme.colors(nil) == theme.palette.dark), tostring(theme.colors({ theme = "light" }).text.r),
            tostring(equal), tostring(icons.animation == icons.magic_wand), ("%X"):format(utf8.codepoint(icons["repeat"])),
            tostring(theme.dropdown_option_style({}, false).border.width),
            tostring(theme.dropdown_option_style({}, true).border.width),
            tostring(theme.tree_disclosure_style({}, true).foreground == theme.palette.dark.text),
            tostring(theme.tree_disclosure_style({ theme = "light" }, false).foreground == theme.palette.light.text_secondary),
            tostring(theme.tree_disclosure_style({}, false).background == theme.palette.dark.top_panel),
            tostring(theme.tree_disclosure_style({}, false).corner_radius) }, " "))lua"),
              "true true 0.14509803921569 true true E3F6 0 1 true true true 4");
}

// A panel's leading action reads as such at a glance in both themes: its fill or its border stands out from the
// panel as a control's outline must, and its caption reads on its fill as any text must.
TEST_F(LuaLibrary, APrimaryButtonStandsOutFromItsPanelInBothThemes) {
    EXPECT_EQ(run(R"lua(
        local function luminance(c)
            local function linear(v) return v <= 0.04045 and v / 12.92 or ((v + 0.055) / 1.055) ^ 2.4 end
            return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b)
        end
        local function contrast(a, b)
            local x, y = luminance(a), luminance(b)
            return (math.max(x, y) + 0.05) / (math.min(x, y) + 0.05)
        end
        local out = {}
        for _, name in ipairs({ "dark", "light" }) do
            local colors = theme.colors({ theme = name })
            local style = theme.accent_style(colors)
            local outline = math.max(contrast(style.background, colors.panel), contrast(style.border.color, colors.panel))
            local caption = contrast(style.foreground, style.background)
            out[#out + 1] = string.format("%s %s %s", name, outline >= 3 and "stands out" or ("%.2f"):format(outline),
                caption >= 4.5 and "reads" or ("%.2f"):format(caption))
        end
        return table.concat(out, ", "))lua"),
              "dark stands out reads, light stands out reads");
}

TEST_F(LuaLibrary, ADropdownOpensFromItsTriggerFiltersAndClosesOnAClickOutside) {
    EXPECT_EQ(run(R"lua(
        local function options(count)
            local list = {}
            for i = 1, count do list[i] = { id = "o" .. i, label = i == 2 and "Blue" or ("Option " .. i) } end
            return list
        end
        local heights = {}
        for _, case in ipairs({ { 3, false }, { 20, false }, { 3, true, "ZZ" }, { 3, true, "BL" } }) do
            local state = {}
            controls.dismiss_dropdown()
            ui.begin_frame(state)
            controls.begin_frame(state)
            controls.dropdown(state, "pick", options(case[1]), "o1", function(id) return { type = id } end,
                { searchable = case[2] })
            ui.dispatch(state, { response("pick.trigger", { clicked = true, bounds = { x = 0, y = 0, width = 80,
                height = 26 } }) })
            if case[3] then
                ui.begin_frame(state)
                controls.dropdown(state, "pick", options(case[1]), "o1", nil, { searchable = true })
                ui.dispatch(state, { response("pick.search", { changed = true, text = case[3] }) })
            end
            ui.begin_frame(state)
            local dropdown = controls.dropdown(state, "pick", options(case[1]), "o1",
                function(id) return { type = "chose_" .. id } end, { searchable = case[2] })
            local popup = dropdown.children[2]
            local list = popup.children[1].child
            heights[#heights + 1] = popup.style.frame.height .. ":" .. #list.children
            local chosen = types(ui.dispatch(state, { response("pick.o2.option", { clicked = true }) }))
            heights[#heights + 1] = chosen
        end

        -- A click elsewhere closes the open dropdown before the other widget's handler sees it.
        local state = {}
        ui.begin_frame(state)
        controls.dropdown(state, "pick", options(3), "o1", nil)
        ui.dispatch(state, { response("pick.trigger", { clicked = true }) })
        ui.begin_frame(state)
        controls.dropdown(state, "pick", options(3), "o1", nil)
        local seen
        ui.button("elsewhere", { on_click = function()
            -- A frame of its own, to see the dropdown as the handler finds it.
            ui.begin_frame(state)
            seen = #controls.dropdown(state, "pick", options(3), "o1", nil).children
        end })
        ui.dispatch(state, { response("elsewhere", { clicked = true }) })
        ui.begin_frame(state)
        local closed = #controls.dropdown(state, "pick", options(3), "o1", nil).children
        return table.concat(heights, " ") .. " | " .. seen .. " " .. closed)lua"),
              "89:3 chose_o2 184:20 chose_o2 35:2  62:2 chose_o2 | 1 1");
}

TEST_F(LuaLibrary, PortalsStayInsideTheViewport) {
    EXPECT_EQ(run(R"lua(
        local state = { viewport = { width = 1280, height = 720 } }
        local bottom = { x = 100, y = 690, width = 120, height = 26 }
        ui.begin_frame(state)
        controls.begin_frame(state)
        controls.dropdown(state, "pick", { { id = "a", label = "A" } }, "a", nil, { portal = true, width = 120 })
        ui.dispatch(state, { response("pick.trigger", { clicked = true, bounds = bottom }) })
        ui.begin_frame(state)
        controls.begin_frame(state)
        controls.dropdown(state, "pick", { { id = "a", label = "A" } }, "a", nil, { portal = true, width = 120 })
        local above = controls.overlay()

        local tall = { viewport = { width = 1280, height = 200 } }
        ui.begin_frame(tall)
        controls.begin_frame(tall)
        controls.popover(tall, "menu", function(_, toggle)
            return ui.button("open", { on_click = function(_, r) return toggle(r) end })
        end, function() return ui.label("content") end, { portal = true, width = 100, menu_height = 150 })
        ui.dispatch(tall, { response("menu.open", { clicked = true, bounds = { x = 10, y = 20, width = 100,
            height = 26 } }) })
        ui.begin_frame(tall)
        controls.begin_frame(tall)
        controls.popover(tall, "menu", function() return ui.label("trigger") end,
            function() return ui.label("content") end, { portal = true, width = 100, menu_height = 150 })
        local clamped = controls.overlay()
        return above.id .. " " .. above.margin.x .. "," .. above.margin.y .. " " .. clamped.id .. " " ..
            clamped.margin.x .. "," .. clamped.margin.y)lua"),
              "pick.portal 100,654 menu.portal 10,43");
}

// A button's `selected` is a state a screen reader hears of: a toggle unless it says it is one of a set or an item of
// a list; a button only drawn as the one to press is `highlighted`.
TEST_F(LuaLibrary, AButtonsSelectionIsAStateUnlessItIsOnlyHighlighted) {
    EXPECT_EQ(run(R"lua(
        ui.begin_frame({})
        local said = {}
        for index, options in ipairs({ {}, { selected = false }, { selected = true, announces = "checked" },
            { highlighted = true }, { highlighted = false, announces = "checked" } }) do
            local button = ui.button("b" .. index, options)
            said[#said + 1] = tostring(button.announces) .. " " .. tostring(button.selected)
        end
        local function segments(value)
            local row = controls.segmented({}, "s" .. value, { { id = "a", label = "A" }, { id = "b", label = "B" } },
                value, function() end)
            return tostring(row.children[1].announces)
        end
        return table.concat(said, ", ") .. " | " .. segments("a") .. " " .. segments("none"))lua"),
              "nil false, toggle false, checked true, nil true, nil false | checked nil");
}

TEST_F(LuaLibrary, ASegmentedControlCanIgnoreItsSelectedOption) {
    EXPECT_EQ(run(R"lua(
        local state = {}
        local function pick(reselect, id)
            ui.begin_frame(state)
            controls.segmented(state, "mode", { { id = "edit", label = "Edit" }, { id = "animate", label = "Animate" } },
                "edit", function(chosen) return { type = chosen } end, { reselect = reselect })
            return types(ui.dispatch(state, { response("mode." .. id, { clicked = true }) }))
        end
        return pick(false, "edit") .. "|" .. pick(false, "animate") .. "|" .. pick(nil, "edit"))lua"),
              "|animate|edit");
}

/// Twenty pixels a "W" and five any other byte: a font wider in places than any estimate, narrower in others.
class WideWMeasurer final : public ui::TextMeasurer {
public:
    float line_width(std::string_view line, const ui::UiTextStyle&) const override {
        return static_cast<float>(std::ranges::count(line, 'W') * 15 + line.size() * 5);
    }
};

// Captions are sized, and texts broken into lines, by the widths they are drawn at, where the estimate by their
// characters let "WW WW" run past its line; without a measure the estimate stands.
TEST_F(LuaLibrary, SizesAndBreaksTextsByTheWidthsTheyAreDrawnAt) {
    const WideWMeasurer measurer;
    runtime.loaded->lua.measure_text_by(&measurer);
    EXPECT_EQ(run(R"lua(
        return table.concat({ controls.text_width("WW"), controls.segment_width("Wa"),
            controls.wrapped_text("WW WW aaaa aaaa", 45), controls.wrapped_verbatim("WWWaaaa", 45),
            controls.wrapped_words("WWW a", 45), controls.wrapped_verbatim("W W", 10) }, "|"))lua"),
              "40.0|37.0|WW\nWW\naaaa aaaa|WW\nWaaaa|WWW\na|W\nW");
    runtime.loaded->lua.measure_text_by(nullptr);
    EXPECT_EQ(run("return controls.text_width('WW') .. '|' .. controls.wrapped_text('aaa aaa', 26)"), "13.0|aaa\naaa");
}

TEST_F(LuaLibrary, AFloatingWindowStartsCentredAndResizesWithinItsLimits) {
    EXPECT_EQ(run(R"lua(
        local state = { viewport = { width = 1280, height = 720 } }
        local function show()
            ui.begin_frame(state)
            return controls.floating_window(state, "win", { title = "Report" }, function() return ui.label("x") end)
        end
        local first = show()
        ui.dispatch(state, { response("win.resize_left", { drag_delta = { x = 500, y = 0 } }) })
        local narrowed = show()
        ui.dispatch(state, {})
        state.viewport = { width = 300, height = 150 }
        local shrunk = show()
        return table.concat({ first.id, first.margin.x, first.margin.y, first.min_width, narrowed.margin.x,
            narrowed.min_width, shrunk.margin.x, shrunk.margin.y, shrunk.min_width }, " "))lua"),
              "win.window 430.0 210.0 420 530.0 320 0 0 320");
}

} // namespace
} // namespace corvane::editor::test
