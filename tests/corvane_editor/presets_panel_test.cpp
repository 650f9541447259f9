#include "panel_fixture.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace corvane::editor::test {
namespace {

/// Lua that builds a scene of a rectangle, a path and a text, selects one, and counts the preset tiles shown.
constexpr std::string_view presets_prelude = R"lua(
    local presets = require("toolbar.presets")
    local function entity(id, kind) return { id = "entity:" .. id, name = id, kind = kind } end
    local function state_with(selection, extra)
        local state = { editor_mode = "animate", selection = selection, timeline = { project = "project:p", clips = {} },
            scene = { projects = { { id = "project:p", entities = {
                entity("rect", { type = "shape", geometry = { type = "rectangle" } }),
                entity("path", { type = "shape", geometry = { type = "path" } }),
                entity("text", { type = "text", content = "Sale" }) } } } } }
        for k, v in pairs(extra or {}) do state[k] = v end
        return state
    end
    local function select(id, properties)
        return { kind = "entity", project = "project:p", entity = "entity:" .. id, animation_properties = properties or {} }
    end
    local function count_tiles(view, pattern)
        local count = 0
        local function walk(node)
            if type(node) ~= "table" then return end
            if node.type == "animation_preset_tile" and node.id:find(pattern) then count = count + 1 end
            for _, child in ipairs(node.children or {}) do walk(child) end
            if node.child then walk(node.child) end
        end
        walk(view)
        return count
    end
    local function open_sections(ids)
        for _, id in ipairs(ids) do
            local state = state_with(select("rect"))
            local view, click = frame(state, presets.view)
            if find(view, "preset_browser." .. id .. ".header") and not find(view, "preset_browser." .. id .. ".x") then
                click("preset_browser." .. id .. ".header")
            end
        end
    end
)lua";

class PresetsPanel : public testing::Test {
protected:
    std::string run(std::string_view body) {
        return run_panel_lua(runtime, std::string(presets_prelude) + std::string(body));
    }

    ScriptRuntime runtime = loaded_runtime();
};

TEST_F(PresetsPanel, OffersEveryBuiltInPresetAndTracePathOnlyForAPath) {
    EXPECT_EQ(run(R"lua(
        -- "In" starts open; open the other three.
        open_sections({ "preset.easy", "preset.effects", "preset.out" })
        local rect = frame(state_with(select("rect")), presets.view)
        local path = frame(state_with(select("path")), presets.view)
        local none = frame(state_with({ kind = "none" }), presets.view)
        return count_tiles(rect, "%.apply$") .. " " .. count_tiles(path, "%.apply$") .. " "
            .. tostring(find(path, "preset_browser.path_morph.create") ~= nil) .. " " .. count_tiles(none, "") .. " "
            .. tostring(texts(none):gsub("\n", " "):find("Select a layer to see compatible animations", 1, true)
                ~= nil))lua"),
              "54 55 true 0 true");
}

TEST_F(PresetsPanel, SearchesTrimmedAndLowerCasedAcrossPresetsAndTextMotion) {
    EXPECT_EQ(run(R"lua(
        local group = { kind = "group", project = "project:p", group = "group:g", text_motion_eligible = true,
            text_motion_target = "grapheme", animation_properties = { "opacity" } }
        local state = state_with(group)
        local _, click = frame(state, presets.view)
        local actions, view = click("preset_browser.query", { changed = true, text = "  BOUNCE " })
        local out = { texts(view):match("(%d+ matching animations)"), count_tiles(view, "") }
        -- With nothing selected the built-in presets are not searched.
        view = frame(state_with({ kind = "none" }), presets.view)
        out[#out + 1] = tostring(texts(view):find("matching", 1, true))
        click("preset_browser.clear")
        return table.concat(out, " "))lua"),
              "7 matching animations 7 nil");
}

TEST_F(PresetsPanel, TextMotionFollowsTheExistingUnits) {
    EXPECT_EQ(run(R"lua(
        local group = { kind = "group", project = "project:p", group = "group:g", text_motion_eligible = true,
            text_motion_target = "word", animation_properties = {} }
        local facts = presets.selection_facts(state_with(group))
        local catalog = require("toolbar.presets.catalog")
        local out = {}
        for _, id in ipairs({ "tracking_expand", "blur_reveal", "letter_wave", "kinetic_pop", "letter_focus" }) do
            for _, item in ipairs(catalog.text_motion) do
                if item.id == id then
                    local plan = presets.text_motion_plan(facts, item)
                    out[#out + 1] = id .. ":" .. tostring(plan.enabled) .. ":" .. plan.target .. ":" .. tostring(plan.tooltip)
                end
            end
        end
        return table.concat(out, " | "))lua"),
              "tracking_expand:false:word:Tracking presets require text split into grapheme units |"
              " blur_reveal:false:layer:Blur text motion requires an unsplit text layer |"
              " letter_wave:true:word:Applies to the existing word text units | kinetic_pop:true:layer:nil |"
              " letter_focus:false:word:Blur text motion requires an unsplit text layer");
}

// A tile that cannot be applied is greyed, name and figure, as every control that cannot be used is, and its name
// still shows on what it is drawn on, as a disabled text does (the panel under a tile without a fill of its own); the
// others keep the accent of their theme.
TEST_F(PresetsPanel, ATileThatCannotBeAppliedIsGreyedInBothThemes) {
    EXPECT_EQ(run(R"lua(
        local group = { kind = "group", project = "project:p", group = "group:g", text_motion_eligible = true,
            text_motion_target = "word", animation_properties = {} }
        local function luminance(c)
            local function channel(v)
                return v <= 0.04045 and v / 12.92 or ((v + 0.055) / 1.055) ^ 2.4
            end
            return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b)
        end
        local function contrast(a, b)
            local x, y = luminance(a), luminance(b)
            return (math.max(x, y) + 0.05) / (math.min(x, y) + 0.05)
        end
        local out, usable, unusable = {}, 0, 0
        for _, name in ipairs({ "dark", "light" }) do
            local colors = require("ui.theme").colors({ theme = name })
            local state = state_with(group, { theme = name })
            local _, click = frame(state, presets.view)
            local _, view = click("preset_browser.query", { changed = true, text = "blur" })
            each_node(view, function(node)
                if node.type ~= "animation_preset_tile" then return end
                local greyed = node.style.foreground == colors.text_disabled
                if node.enabled ~= false then usable = usable + 1 else unusable = unusable + 1 end
                if greyed == (node.enabled ~= false) then out[#out + 1] = name .. " " .. node.id end
                local ground = node.style.background or colors.panel
                if node.enabled == false and contrast(node.style.foreground, ground) < 2 then
                    out[#out + 1] = string.format("%s %s %.2f", name, node.id, contrast(node.style.foreground, ground))
                end
            end)
            click("preset_browser.clear")
        end
        return usable .. " usable, " .. unusable .. " not: " .. table.concat(out, ", "))lua"),
              "4 usable, 10 not: ");
}

TEST_F(PresetsPanel, StaggerAndCounterFieldsKeepOnlyWhatTheyCanSend) {
    EXPECT_EQ(run(R"lua(
        local out = {}
        local base = { counter_from = "0", counter_to = "100", prefix = "", suffix = "", decimals = "0",
            minimum_integer_digits = "0", duration_seconds = "1.00", use_grouping = false }
        local function with(field, value) local copy = {} for k, v in pairs(base) do copy[k] = v end copy[field] = value return copy end
        for _, case in ipairs({ { "counter_to", "0" }, { "decimals", "7" }, { "minimum_integer_digits", "13" },
            { "counter_from", "x" }, { "duration_seconds", "0" }, { "decimals", "2.9" } }) do
            local settings = presets.counter_settings(with(case[1], case[2]))
            out[#out + 1] = case[1] .. "=" .. case[2] .. ":" .. (settings and tostring(settings.decimals) or "-")
        end
        -- The stagger field ignores a negative number and caps at a minute; tiles send it.
        local state = state_with(select("text", { "opacity" }))
        require("toolbar.presets") -- the text motion section starts closed
        local view, click = frame(state, presets.view)
        click("preset_browser.text_motion.header")
        click("preset_browser.text_motion.text_motion_delay", { committed = true, text = "-1" })
        local sent = click("preset_browser.text_motion.type_on.apply")
        out[#out + 1] = sent[1].stagger_seconds
        click("preset_browser.text_motion.text_motion_delay", { committed = true, text = "75" })
        sent = click("preset_browser.text_motion.letter_fade.apply")
        out[#out + 1] = sent[1].stagger_seconds .. " " .. sent[1].preset .. " " .. sent[1].appearance .. " " .. sent[1].target
        click("preset_browser.text_motion.text_motion_delay", { committed = true, text = "0.06" })
        click("preset_browser.text_motion.header")
        return table.concat(out, " | "))lua"),
              "counter_to=0:- | decimals=7:- | minimum_integer_digits=13:- | counter_from=x:- | duration_seconds=0:- |"
              " decimals=2.9:2 | 0.06 | 60 type_on fade_in grapheme");
}

TEST_F(PresetsPanel, TextMotionSaysWhyItsLastPressDidNothing) {
    // Told above the catalogue, so that it shows however far down the pressed tile was, and in search results too.
    EXPECT_EQ(run(R"lua(
        local group = { kind = "group", project = "project:p", group = "group:g", text_motion_eligible = true,
            text_motion_target = "word", animation_properties = {} }
        local refused = { kind = "text_motion", state = "error", message = "Cannot apply Spring Tracking: no spacing" }
        local function told(selection, authoring)
            local view = frame(state_with(selection, { authoring = authoring }), presets.view)
            local catalog = texts(find(view, "preset_browser.catalog"))
            return tostring(texts(view):find("Cannot apply", 1, true) ~= nil) .. "/"
                .. tostring(catalog:find("Cannot apply", 1, true) ~= nil)
        end
        local out = {}
        local view, click = frame(state_with(group), presets.view)
        if find(view, "preset_browser.text_motion.text_motion_delay") == nil then
            _, view = click("preset_browser.text_motion.header")
        end
        out[#out + 1] = told(group, refused)
        click("preset_browser.text_motion.spring_tracking.apply")
        for _, authoring in ipairs({ refused, { kind = "text_motion", state = "success", message = "" },
            { kind = "mask", state = "error", message = "A group can contain at most 16 masks" } }) do
            out[#out + 1] = told(group, authoring)
        end
        -- Another selection leaves it behind.
        out[#out + 1] = told(select("text"), refused)
        _, click = frame(state_with(select("text")), presets.view)
        click("preset_browser.query", { changed = true, text = "spring" })
        _, click = frame(state_with(select("text")), presets.view)
        click("preset_browser.spring_tracking.apply")
        out[#out + 1] = told(select("text"), refused)
        -- In another language the preset's label and the reason are translated apart.
        local german = state_with(select("text"), { language = "de", authoring = { kind = "text_motion",
            state = "error", message = "Cannot apply Spring Tracking: the text is empty" } })
        out[#out + 1] = texts(frame(german, presets.view)):match("[^|]*angewendet[^|]*"):gsub("\n", " ")
        return table.concat(out, " "))lua"),
              "false/false true/false false/false false/false false/false true/false "
              "Federnde Laufweite kann nicht angewendet werden: der Text ist leer");
}

TEST_F(PresetsPanel, TilesApplyToTheSelectionAndDropOnAClipAsAGroup) {
    EXPECT_EQ(run(R"lua(
        local state = state_with(select("rect", { "opacity", "width" }))
        local _, click = frame(state, presets.view)
        local out = { types(click("preset_browser.preset.in.fade_in.apply")) }
        out[#out + 1] = types(click("preset_browser.preset.in.fade_in.apply", { drag_started = true }))
        local dropped = click("preset_browser.preset.in.pop.apply", { committed = true,
            drop_target = "timeline.animation:0a1b-2c.range" })
        out[#out + 1] = types(dropped) .. " " .. dropped[1].animation .. " " .. dropped[1].project
        out[#out + 1] = types(click("preset_browser.preset.in.pop.apply", { committed = true, drop_target = "layers.row" }))
        click("preset_browser.custom.header")
        _, click = frame(state, presets.view)
        local view = frame(state, presets.view)
        out[#out + 1] = tostring(find(view, "preset_browser.custom.opacity.add") ~= nil) .. " "
            .. tostring(find(view, "preset_browser.custom.rotation.add") ~= nil)
        out[#out + 1] = types(click("preset_browser.custom.hide"))
        click("preset_browser.custom.header")
        return table.concat(out, " | "))lua"),
              "apply_animation_preset_to_selection | begin_animation_preset_drag |"
              " apply_animation_preset_grouped animation:0a1b-2c project:p |  | true false | add_visibility_cue");
}

/// A preset tile can be used only while some project holds a layer: a group selected in an empty scene offers none.
TEST_F(PresetsPanel, TilesAreDisabledWhileNoProjectHoldsALayer) {
    EXPECT_EQ(run(R"lua(
        local group = { kind = "group", project = "project:p", group = "group:g", animation_properties = {} }
        local out = {}
        for _, entities in ipairs({ {}, { entity("rect", { type = "shape", geometry = { type = "rectangle" } }) } }) do
            local state = state_with(group)
            state.scene.projects = { { id = "project:e" }, { id = "project:p", entities = entities } }
            out[#out + 1] = tostring(find(frame(state, presets.view), "preset_browser.preset.in.fade_in.apply").enabled)
        end
        return table.concat(out, " "))lua"),
              "false true");
}

TEST_F(PresetsPanel, ToolsAndAddMenusActOnTheRightTarget) {
    EXPECT_EQ(
        run(R"lua(
        local tools = require("toolbar.tools")
        local three_d = require("toolbar.three_d")
        local state = { active_tool = "hand", spatial_gizmo_mode = "rotate", scene = { projects = {
            { id = "project:a" }, { id = "project:b" } } }, selection = { kind = "none" } }
        local view, click = frame(state, function(s) return tools.view(s, { spatial = true }) end)
        local selected = {}
        for _, id in ipairs({ "cursor", "move_3d", "rotate_3d", "scale_3d", "hand" }) do
            if find(view, "tool." .. id).selected then selected[#selected + 1] = id end
        end
        local out = { table.concat(selected, ","), types(click("tool.rotate_3d")) }
        view = frame(state, function(s) return tools.view(s, { include_pen = false }) end)
        out[#out + 1] = tostring(find(view, "tool.pen") == nil and find(view, "tool.move_3d") == nil)
        out[#out + 1] = three_d.target_project(state)
        state.spatial_view, state.spatial_project = true, "project:a"
        out[#out + 1] = three_d.target_project(state)
        out[#out + 1] = tostring(require("toolbar.primitives").view({ scene = { projects = {} } }))
        view, click = frame(state, three_d.view)
        click("three_d.trigger", { clicked = true, bounds = { x = 0, y = 0, width = 26, height = 26 } })
        local actions = click("three_d.spot")
        out[#out + 1] = types(actions) .. " " .. actions[1].project .. " " .. actions[1].kind
        return table.concat(out, " | "))lua"),
        "hand | set_tool,set_spatial_gizmo_mode | true | project:b | project:a | nil | add_light_3d project:a spot");
}

} // namespace
} // namespace corvane::editor::test
