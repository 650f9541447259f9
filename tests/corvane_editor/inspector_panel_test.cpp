#include "corvane_intent/entity.hpp"
#include "corvane_ui/layout/ui_layout.hpp"
#include "corvane_ui/paint/paint_tree.hpp"
#include "corvane_ui_gpu/font/ui_fonts.hpp"
#include "panel_fixture.hpp"

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace corvane::editor::test {
namespace {

/// Lua that builds a snapshot of one project holding `entity`, selected, and the inspector over it.
constexpr std::string_view inspector_prelude = R"lua(
    local properties = require("toolbar.properties")
    local function color(r, g, b, a) return { r = r, g = g, b = b, a = a or 1 } end
    local function state_with(entity, extra)
        local state = { editor_mode = "edit", scene = { projects = { { id = "project:p", name = "Poster",
            frame = { min_x = 0, min_y = 0, max_x = 800, max_y = 600 }, background_color = color(1, 1, 1),
            entities = { entity }, lights_3d = {}, fonts = {} } } },
            selection = { kind = "entity", project = "project:p", entity = entity.id, items = { {} } },
            timeline = { media_tracks = {} } }
        for k, v in pairs(extra or {}) do state[k] = v end
        return state
    end
    local function shape(geometry, extra)
        local e = { id = "entity:s", name = "Shape", visible = true, z = 0, effects = {},
            transform = { x = 0, y = 0, scale = 1, rotation = 0, opacity = 1 },
            kind = { type = "shape", geometry = geometry, fill = { r = 1, g = 0.5, b = 0, a = 1, kind = "solid",
                stops = {} } } }
        for k, v in pairs(extra or {}) do e[k] = v end
        return e
    end
    local function rectangle(w, h, r) return shape({ type = "rectangle", size = { width = w, height = h },
        corner_radius = r }) end
    -- What one commit of `text` into the field `id` sends: the intent types and the fields named in `keys`.
    local function commit(state, id, text, keys)
        local _, click = frame(state, properties.view)
        local actions = click(id, { committed = true, text = text })
        local out = { types(actions) }
        for _, key in ipairs(#actions > 0 and keys or {}) do
            local value = actions[1] and actions[1][key]
            out[#out + 1] = key .. "=" .. (type(value) == "number" and string.format("%.4g", value) or tostring(value))
        end
        return table.concat(out, " ")
    end
)lua";

class InspectorPanel : public testing::Test {
protected:
    std::string run(std::string_view body) {
        return run_panel_lua(runtime, std::string(inspector_prelude) + std::string(body));
    }

    /// What `look` (Lua that returns what it found, or nothing) finds over each case of the sweep, in each mode with
    /// auto-key off and on, for each of `values` of the Lua local `name`: each finding with where it was found.
    std::vector<std::string> found_over_sweep(std::string_view name, std::initializer_list<std::string_view> values,
                                              std::string_view look);

    ScriptRuntime runtime = loaded_runtime();
};

TEST_F(InspectorPanel, NumericFieldsSendOnlyFiniteChangedNumbersClampedIntoTheirRange) {
    EXPECT_EQ(run(R"lua(
        local state = state_with(rectangle(100, 50, 0))
        local out = {}
        for _, text in ipairs({ "abc", "nan", "inf", "-inf", "0", "2e6", "1e39", "  12.5 " }) do
            out[#out + 1] = text .. ":" .. commit(state, "entity:s.x.field", text, { "x" })
        end
        return table.concat(out, " | "))lua"),
              "abc: | nan: | inf: | -inf: | 0: |"
              " 2e6:set_entity_transform_properties,commit_edit x=2e+06 |"
              " 1e39:set_entity_transform_properties,commit_edit x=3.403e+38 |"
              "   12.5 :set_entity_transform_properties,commit_edit x=12.5");
}

TEST_F(InspectorPanel, ShapeGeometryKeepsTheRadiusWithinTheSidesAndSendsNoFlatArc) {
    EXPECT_EQ(run(R"lua(
        local out = { commit(state_with(rectangle(100, 50, 20)), "entity:s.width.field", "10",
            { "width", "height", "corner_radius" }) }
        local arc = shape({ type = "arc", center = { x = 0, y = 0 }, radii = { width = 10, height = 10 },
            start_angle_degrees = 0, sweep_angle_degrees = 90, inner_radius = 0 })
        out[#out + 1] = "sweep 0:" .. commit(state_with(arc), "entity:s.sweep_angle_degrees.field", "0")
        out[#out + 1] = commit(state_with(arc), "entity:s.sweep_angle_degrees.field", "-400", { "sweep_angle_degrees" })
        local star = shape({ type = "star", center = { x = 0, y = 0 }, outer_radius = 50, inner_radius = 20,
            point_count = 5, rotation_degrees = 0 })
        out[#out + 1] = commit(state_with(star), "entity:s.point_count.field", "6.6", { "point_count" })
        -- A line has endpoints and a border, and no fill rows.
        local line = shape({ type = "line", from = { x = 0, y = 0 }, to = { x = 5, y = 5 } })
        local view = frame(state_with(line), properties.view)
        out[#out + 1] = tostring(find(view, "entity:s.fill_enabled.check") == nil and find(view,
            "entity:s.fill_kind.solid") == nil and find(view, "entity:s.x1.field") ~= nil)
        return table.concat(out, " | "))lua"),
              "set_shape_geometry_properties,commit_edit width=10 height=50 corner_radius=5 | sweep 0: |"
              " set_shape_geometry_properties,commit_edit sweep_angle_degrees=-360 |"
              " set_shape_geometry_properties,commit_edit point_count=7 | true");
}

// A field or checkbox that cannot be used is greyed out with its label, and one that can keeps the text colour.
TEST_F(InspectorPanel, RowsThatCannotBeUsedShowTheirValuesGreyedOut) {
    EXPECT_EQ(
        run(R"lua(
        local greyed = require("ui.theme").colors({}).text_disabled
        local view = frame(state_with(rectangle(100, 50, 0)), properties.view)
        local out = {}
        for _, id in ipairs({ "width.field", "miter_limit.field", "dash.field", "dashed.check" }) do
            local node = find(view, "entity:s." .. id)
            out[#out + 1] = id .. " " .. tostring(node.enabled) .. " " .. tostring(node.style.foreground == greyed)
        end
        return table.concat(out, " | "))lua"),
        "width.field true false | miter_limit.field false true | dash.field false true | dashed.check false true");
}

TEST_F(InspectorPanel, GradientStopsAreInsertedBetweenNeighboursAndKeptBetweenTwoAndFour) {
    EXPECT_EQ(run(R"lua(
        local function gradient(offsets)
            local stops = {}
            for index, offset in ipairs(offsets) do stops[index] = { offset = offset, color = color(index / 4, 0, 1) } end
            local entity = rectangle(100, 100, 0)
            entity.kind.fill = { r = 1, g = 1, b = 1, a = 1, kind = "linear_gradient", angle_degrees = 0,
                center_x = 0.5, center_y = 0.5, radius = 0.5, stops = stops }
            return state_with(entity)
        end
        local function offsets(actions)
            local list = {}
            for _, stop in ipairs(actions[1] and actions[1].stops or {}) do list[#list + 1] = string.format("%.2g", stop.offset) end
            return types(actions) .. " " .. table.concat(list, ",")
        end
        local out = {}
        local _, click = frame(gradient({ 0, 0.2, 1 }), properties.view)
        out[#out + 1] = offsets(click("entity:s.add_stop", { clicked = true }))
        _, click = frame(gradient({ 0, 1 }), properties.view)
        local inserted = click("entity:s.stops", { changed = true, inserted = true, value = 0.25 })
        local middle = inserted[1].stops[2].color
        out[#out + 1] = offsets(inserted) .. string.format(" r=%.3g", middle.r)
        _, click = frame(gradient({ 0, 0.3, 0.6, 1 }), properties.view)
        out[#out + 1] = "full:" .. types(click("entity:s.stops", { changed = true, inserted = true, value = 0.5 }))
        _, click = frame(gradient({ 0, 1 }), properties.view)
        out[#out + 1] = "two:" .. types(click("entity:s.stops", { changed = true, removed = true, item = "stop_1" }))
        return table.concat(out, " | "))lua"),
              "set_shape_fill_paint,commit_edit 0,0.2,0.6,1 | set_shape_fill_paint 0,0.25,1 r=0.312 | full: | two:");
}

TEST_F(InspectorPanel, TextRowsKeepTheLineRatioAndShowAnAutoWidthTextOnOneLine) {
    EXPECT_EQ(run(R"lua(
        local text = { id = "entity:t", name = "Title", visible = true, z = 0, effects = {},
            transform = { x = 0, y = 0, scale = 1, rotation = 0, opacity = 1 },
            kind = { type = "text", content = "Two\r\nlines", font_family = "Inter", font_weight = 400,
                font_style = "normal", font_size = 10, line_height = 10, letter_spacing = 0, alignment = "start",
                color = color(0, 0, 0), sizing = "auto_width", display_size = { width = 50, height = 12 }, opacity = 1 } }
        local state = state_with(text)
        local fonts = {}
        for index = 1, 81 do fonts[index] = { id = "web" .. index, family = "Web " .. index, weights = { 300, 500 },
            styles = { "italic" } } end
        state.font_catalog = { state = "ready", fonts = fonts }
        state.system_fonts = { "Roboto", "Inter" }
        local view = frame(state, properties.view)
        local out = { commit(state, "entity:t.font_size.field", "20", { "font_size", "line_height" }),
            commit(state, "entity:t.line_height.field", "150%", { "line_height" }),
            find(view, "entity:t.line_height.field").value, find(view, "entity:t.content.field").value, tostring(find(view, "entity:t.content.field").multiline),
            "width " .. tostring(find(view, "entity:t.box_width.field").enabled),
            "height " .. tostring(find(view, "entity:t.box_height.field").enabled) }
        local choices = require("toolbar.properties.text").font_choices(state, state.scene.projects[1])
        local ids = {}
        for _, choice in ipairs(choices) do ids[#ids + 1] = choice.id end
        out[#out + 1] = #choices .. " " .. ids[2] .. " " .. ids[3] .. " " .. ids[#ids - 2] .. " "
            .. choices[3].weight .. " " .. choices[3].style
        out[#out + 1] = require("toolbar.properties.text").selected_font(choices, { font_family = "Inter" })
        return table.concat(out, " | "))lua"),
              "set_text_style_properties,commit_edit font_size=20 line_height=24 | "
              "set_text_style_properties,commit_edit line_height=15 | 100% | Two lines | false | width false |"
              " height true | 84 system:Inter online:web1 online:web80 300 italic | system:Inter");
}

TEST_F(InspectorPanel, FontChoicesAreRememberedWhileTheFontsStayTheSame) {
    EXPECT_EQ(run(R"lua(
        local text = require("toolbar.properties.text")
        local web = { id = "web1", family = "Web", weights = { 700 }, styles = { "normal" } }
        local function choices(system, weight, online)
            local state = { system_fonts = system, font_catalog = { fonts = { online or web } } }
            local project = { fonts = { { id = "font:f", family = "Own", weight = weight, style = "normal" } } }
            return text.font_choices(state, project)
        end
        local function ids(list)
            local out = {}
            for _, choice in ipairs(list) do out[#out + 1] = choice.id .. (choice.weight or "") end
            return table.concat(out, ",")
        end
        local first = choices({ "Inter" }, 400)
        local same = choices({ "Inter" }, 400)
        local out = { tostring(first == same) }
        for _, next_list in ipairs({ choices({ "Inter", "Noto" }, 400), choices({ "Inter" }, 500),
            choices({ "Inter" }, nil), choices({ "Inter" }, 500,
                { id = "web2", family = "Other", weights = { 300 }, styles = { "italic" } }) }) do
            out[#out + 1] = ids(next_list)
        end
        return table.concat(out, " | "))lua"),
              "true | builtin:roboto400,project:font:f400,system:Inter400,system:Noto400,online:web1700,"
              "action:browse,action:import | builtin:roboto400,project:font:f500,system:Inter400,online:web1700,"
              "action:browse,action:import | builtin:roboto400,project:font:f400,system:Inter400,online:web1700,"
              "action:browse,action:import | builtin:roboto400,project:font:f500,system:Inter400,online:web2300,"
              "action:browse,action:import");
}

TEST_F(InspectorPanel, ProjectBackgroundAndNameSendOnlyWhatTheProjectCanTake) {
    EXPECT_EQ(run(R"lua(
        local state = state_with(rectangle(10, 10, 0))
        state.selection = { kind = "project", project = "project:p", items = { {} } }
        local _, click = frame(state, properties.view)
        local out = {}
        local actions = click("project:p.background_kind.linear_gradient", { clicked = true })
        local e = actions[1]["end"]
        out[#out + 1] = types(actions) .. string.format(" %.3f,%.3f,%.3f", e.r, e.g, e.b)
        out[#out + 1] = "blank:" .. types(click("project:p.name.field", { changed = true, text = "   " }))
        out[#out + 1] = "long:" .. types(click("project:p.name.field", { changed = true, text = string.rep("x", 1025) }))
        out[#out + 1] = types(click("project:p.width.field", { committed = true, text = "99999" })) .. " "
            .. tostring(click("project:p.width.field", { committed = true, text = "20000" })[1].width)
        return table.concat(out, " | "))lua"),
              "set_project_background,commit_edit 0.818,0.734,0.972 | blank: | long: |"
              " set_project_size,commit_edit 16384");
}

TEST_F(InspectorPanel, ThreeDRowsSendEveryValueAndAutoKeyOnlyTheAnimatableOnes) {
    EXPECT_EQ(run(R"lua(
        local plain = rectangle(10, 10, 0)
        plain.three_d = { enabled = false }
        local state = state_with(plain)
        local view, click = frame(state, properties.view)
        local out = { tostring(find(view, "entity:s.position_z.field") == nil) }
        local actions = click("entity:s.enabled.check", { clicked = true, checked = true })
        local sent = actions[1]
        out[#out + 1] = types(actions) .. " " .. tostring(sent.enabled) .. " " .. sent.roughness .. " "
            .. sent.bevel_segments .. " " .. sent.shading_model .. " " .. sent.attenuation_distance

        local solid = rectangle(10, 10, 0)
        solid.three_d = { enabled = true, geometry = "sphere", clearcoat = 0.2, metallic = 0.1 }
        state = state_with(solid)
        local AUTO_KEY = "entity:s.auto_key.check"
        view = frame(state, properties.view)
        out[#out + 1] = tostring(find(view, "entity:s.extrusion.slider") == nil and find(view, "entity:s.bevel.slider") == nil)
        state.editor_mode = "animate"
        view, click = frame(state, properties.view)
        click(AUTO_KEY, { clicked = true, checked = true })
        out[#out + 1] = "coat:" .. types(click("entity:s.clearcoat.slider", { changed = true, value = 0.5 }))
        actions = click("entity:s.metallic.slider", { changed = true, value = 0.5 })
        out[#out + 1] = types(actions) .. " " .. actions[1].property .. " " .. tostring(actions[1].auto_key)
        view = frame(state, properties.view)
        click(AUTO_KEY, { clicked = true, checked = false })
        return table.concat(out, " | "))lua"),
              "true | set_entity_3d_properties,commit_edit true 0.55 3 physical 1000 | true | coat: |"
              " auto_key_scalar_property material_metallic true");
}

TEST_F(InspectorPanel, LightsKeepTheirConeOrderedAndCameraNearBelowFar) {
    EXPECT_EQ(run(R"lua(
        local state = state_with(rectangle(10, 10, 0))
        state.scene.projects[1].lights_3d = { { id = "light:l", name = "Key", kind = "spot", casts_shadows = true,
            inner_angle_degrees = 20, outer_angle_degrees = 40, shadow_map_resolution = 512 } }
        state.scene.projects[1].camera_3d = { near = 0.1, far = 100 }
        state.spatial_selection = { kind = "light", project = "project:p", light = "light:l" }
        state.selection = { items = {} }
        local _, click = frame(state, properties.view)
        local out = { click("light_3d.light:l.inner.slider", { changed = true, value = 60 })[1].inner_angle_degrees,
            click("light_3d.light:l.quality.1024", { clicked = true })[1].shadow_map_resolution }
        state.spatial_selection = { kind = "camera", project = "project:p" }
        _, click = frame(state, properties.view)
        out[#out + 1] = string.format("%.3f", click("camera_3d.near.field", { committed = true, text = "500" })[1].near)
        -- Two items show the arrange panel, camera or not.
        state.selection = { items = { {}, {} } }
        local view = frame(state, properties.view)
        out[#out + 1] = tostring(find(view, "arrange.left") ~= nil)
        return table.concat(out, " | "))lua"),
              "40 | 1024 | 99.999 | true");
}

TEST_F(InspectorPanel, EffectsDisplayRoundedAndImagesKeepTheirOpacityOutOfAutoKey) {
    EXPECT_EQ(run(R"lua(
        local image = { id = "entity:i", name = "Photo", visible = true, z = 0, transform = { x = 0, y = 0, scale = 1,
            rotation = 0, opacity = 1 }, kind = { type = "image", format = "png", intrinsic_size = { width = 64,
            height = 32 }, display_size = { width = 64, height = 32 }, opacity = 1 },
            effects = { { id = "effect:g", type = "glow", radius = 2, intensity = 1.25, color = color(1, 1, 1) } } }
        local state = state_with(image, { editor_mode = "animate" })
        state.selection.animation_properties = { "position_x", "position_y", "scale", "rotation", "opacity", "width",
            "height" }
        local AUTO_KEY = "entity:i.auto_key.check"
        local view, click = frame(state, properties.view)
        click(AUTO_KEY, { clicked = true, checked = true })
        view = frame(state, properties.view)
        local out = { find(view, "entity:i.effect:g.intensity.field").value,
            tostring(find(view, "entity:i.image_opacity.slider").enabled),
            tostring(find(view, "entity:i.width.slider").enabled) }
        click(AUTO_KEY, { clicked = true, checked = false })
        return table.concat(out, " | "))lua"),
              "1.3 | false | true");
}

/// A font menu over two thousand installed families stays within the frame's node and instruction budgets.
TEST_F(InspectorPanel, AFontMenuOfTwoThousandFamiliesStaysWithinTheBudgets) {
    LuaSnapshot snapshot(runtime);
    snapshot.fixture = R"lua(
        local fonts = {}
        for index = 1, 2000 do fonts[index] = "Family " .. index end
        state.system_fonts = fonts
        state.scene = { projects = { { id = "project:p", name = "P", frame = { min_x = 0, min_y = 0, max_x = 9,
            max_y = 9 }, entities = { { id = "entity:t", name = "T", visible = true, effects = {},
            transform = { x = 0, y = 0, scale = 1, rotation = 0, opacity = 1 }, kind = { type = "text",
                content = "Hi", font_family = "Family 7", font_size = 12, line_height = 14 } } },
            lights_3d = {}, fonts = {}, hierarchy = {} } }, marks = {} }
        state.selection = { kind = "entity", project = "project:p", entity = "entity:t", items = { {} } }
        state.font_catalog = { state = "ready", fonts = {} }
    )lua";
    ASSERT_TRUE(run_frame(runtime, snapshot, {{.id = "entity:t.font.trigger", .clicked = true}}));
    for (int frame = 0; frame < 2; ++frame) {
        auto commands = render_script_ui(runtime, snapshot);
        ASSERT_TRUE(commands) << commands.error();
        const auto root = build_frame_root(*commands, {0, 0, snapshot.width, snapshot.height});
        ASSERT_TRUE(root) << root.error();
        EXPECT_NE(find_node(*root, "entity:t.font.system:Family 2000.option"), nullptr);
    }
    run_panel_lua(runtime, "require('ui.components').dismiss_dropdown() return ''");
}

/// A font picked from the text's font menu becomes its family, weight and style.
TEST_F(InspectorPanel, AFontPickedFromTheMenuIsTheTextsNewFont) {
    EXPECT_EQ(run(R"lua(
        local text = { id = "entity:t", name = "T", visible = true, z = 0, effects = {},
            transform = { x = 0, y = 0, scale = 1, rotation = 0, opacity = 1 }, kind = { type = "text",
                content = "Hi", font_family = "Family 1", font_weight = 400, font_style = "normal", font_size = 12,
                line_height = 14 } }
        local state = state_with(text, { system_fonts = { "Family 1", "Family 2" },
            font_catalog = { state = "ready", fonts = {} } })
        local _, click = frame(state, properties.view)
        click("entity:t.font.trigger", { clicked = true, bounds = { x = 0, y = 0, width = 200, height = 30 } })
        local actions = click("entity:t.font.system:Family 2.option", { clicked = true })
        require("ui.components").dismiss_dropdown()
        local style = actions[1]
        return types(actions) .. " " .. style.font_family .. " " .. style.font_weight .. " " .. style.font_style)lua"),
              "set_text_style_properties,commit_edit Family 2 400 normal");
}

/// Lua that builds the inspector's state for the case `only` in `mode`, with auto-key on when `keying`: a
/// rectangle with effects and 3D, one with neither fill nor border, an unnamed polygon, a text, an image, a video, a
/// project with a light or with none, a light, the camera, a group with a mask or with none and a notice, two items,
/// or nothing selected in the 3D view. The selection lists what it can animate as the editor lists it.
constexpr std::string_view sweep_cases = R"lua(
    local transform = { "position_x", "position_y", "scale", "rotation", "opacity" }
    local function can_animate(...)
        local list = { table.unpack(transform) }
        for _, more in ipairs({ ... }) do list[#list + 1] = more end
        return list
    end
    local solid_3d = { "position_z", "rotation_x", "rotation_y", "extrusion_depth", "material_metallic",
        "material_roughness", "material_emissive", "material_fresnel_color", "material_fresnel_strength",
        "material_matcap_strength", "material_matcap_rotation" }
    local function text_entity()
        return { id = "entity:t", name = "Title", visible = true, z = 0,
            effects = { { id = "effect:g", type = "glow", radius = 2, intensity = 1, color = color(1, 1, 1) } },
            transform = { x = 0, y = 0, scale = 1, rotation = 0, opacity = 1 }, three_d = { enabled = true },
            kind = { type = "text", content = "Hi", font_family = "Roboto", font_weight = 400, font_style = "normal",
                font_size = 10, line_height = 12, letter_spacing = 0, alignment = "start", color = color(0, 0, 0),
                stroke = { r = 0, g = 0, b = 0, a = 1, width = 2 }, sizing = "fixed",
                display_size = { width = 50, height = 12 }, opacity = 1 } }
    end
    local function image_entity()
        return { id = "entity:i", name = "Photo", visible = true, z = 0, effects = {},
            transform = { x = 0, y = 0, scale = 1, rotation = 0, opacity = 1 },
            kind = { type = "image", format = "png", intrinsic_size = { width = 64, height = 32 },
                display_size = { width = 64, height = 32 }, opacity = 1 } }
    end
    local function case_state()
        local state
        if only == "rectangle" then
            local box = rectangle(100, 50, 4)
            box.kind.stroke = { r = 0, g = 0, b = 0, a = 1, width = 2 }
            box.effects = { { id = "effect:b", type = "layer_blur", radius = 2 },
                { id = "effect:d", type = "drop_shadow", x = 1, y = 1, blur = 2, spread = 0, color = color(0, 0, 0) } }
            box.three_d = { enabled = true, geometry = "extruded" }
            state = state_with(box)
            local list = can_animate("width", "height", "fill_color", "stroke_color", "stroke_width", "corner_radius")
            for _, property in ipairs(solid_3d) do list[#list + 1] = property end
            state.selection.animation_properties = list
        elseif only == "bare" then
            local box = rectangle(100, 50, 4)
            box.kind.fill = nil
            state = state_with(box)
            state.selection.animation_properties = can_animate("width", "height", "corner_radius")
        elseif only == "text" then
            state = state_with(text_entity())
            local list = can_animate("width", "height", "letter_spacing", "line_height")
            for _, property in ipairs(solid_3d) do list[#list + 1] = property end
            state.selection.animation_properties = list
        elseif only == "image" or only == "video" then
            state = state_with(image_entity())
            state.selection.animation_properties = can_animate("width", "height")
            if only == "video" then
                state.timeline.media_tracks = { { id = "media_track:v", target = "entity:i", kind = "video",
                    codec = "h264", container = "mp4", source_duration_seconds = 4 } }
            end
        elseif only == "polygon" then
            state = state_with(shape({ type = "polygon", points = { { x = 0, y = 0 }, { x = 9, y = 0 },
                { x = 0, y = 9 } } }, { name = "" }))
            state.selection.animation_properties = can_animate()
        else
            state = state_with(rectangle(10, 10, 0))
            local project = state.scene.projects[1]
            project.lights_3d = { { id = "light:l", name = "Key", kind = "spot", casts_shadows = true,
                inner_angle_degrees = 20, outer_angle_degrees = 40, shadow_map_resolution = 512 } }
            project.camera_3d = { near = 0.1, far = 100 }
            project.groups = { { id = "group:g", name = "Group", masks = { { id = "mask:m", kind = "alpha",
                x = 0, y = 0, scale = 1, rotation_degrees = 0, opacity = 1 } } } }
            if only == "unlit" then
                project.lights_3d = {}
            end
            if only == "maskless" then
                project.groups[1].masks = {}
                state.authoring = { kind = "mask", state = "error",
                    message = "Choose one closed path shape to use as a mask" }
            end
            if only == "project" or only == "unlit" then
                state.selection = { kind = "project", project = "project:p", items = { {} } }
            elseif only == "light" then
                state.spatial_selection = { kind = "light", project = "project:p", light = "light:l" }
                state.selection = { items = {} }
            elseif only == "camera" then
                state.spatial_selection = { kind = "camera", project = "project:p" }
                state.selection = { items = {} }
            elseif only == "spatial" then
                state.selection = { items = {} }
                state.spatial_view = true
            elseif only == "group" or only == "maskless" then
                state.selection = { kind = "group", project = "project:p", group = "group:g", items = { {} },
                    animation_properties = can_animate() }
            else
                state.selection = { items = { {}, {} } }
            end
        end
        state.editor_mode = mode
        return state
    end
    -- Auto-key on or off, as its checkbox sets it; only an entity's inspector in animate mode has one.
    local function set_auto_key(state, on)
        each_node(frame(state, properties.view), function(node)
            if node.type == "checkbox" and node.id:find("auto_key.check", 1, true) and node.checked ~= on then
                local _, click = frame(state, properties.view)
                click(node.id, { clicked = true, checked = on })
            end
        end)
    end
)lua";

constexpr std::string_view sweep_case_names[] = {"rectangle", "bare",     "polygon", "text",   "image",
                                                 "video",     "project",  "unlit",   "light",  "camera",
                                                 "group",     "maskless", "arrange", "spatial"};

/// Lua that uses the controls `first` to `first + count - 1` of the inspector over the case once each, and the
/// controls of the popovers and menus each opens, and lists those that send an intent the mode refuses, that key a
/// property the layer cannot animate or with auto-key off, or that do nothing at all; "done" when there are no such
/// controls left.
constexpr std::string_view control_sweep = R"lua(
    local gates = require("intent.gates")
    local controls = require("ui.components")
    local widgets = { button = true, checkbox = true, text_field = true, slider = true, color_picker = true,
        gradient_editor = true, cubic_bezier_editor = true }
    -- Controls that change only what the panel shows.
    local local_only = { ["auto_key.check"] = true, ["reference.selection"] = true, ["reference.project"] = true }
    local keyed_colors = { fill_color = true, stroke_color = true }
    local function response_for(node)
        if node.type == "text_field" then return { changed = true, committed = true, text = "7" } end
        if node.type == "checkbox" then return { clicked = true, changed = true, checked = not node.checked } end
        if node.type == "slider" then return { changed = true, value = ((node.min or 0) + (node.max or 1)) / 2 } end
        if node.type == "color_picker" then return { changed = true, color = color(0.2, 0.4, 0.6) } end
        return { clicked = true }
    end
    local function ends_with_one_of(id, names)
        for name in pairs(names) do
            if id:sub(-#name) == name then return true end
        end
        return false
    end
    local function enabled_controls(view, seen)
        local found = {}
        each_node(view, function(node)
            if widgets[node.type] and node.enabled ~= false and node.id ~= nil and not seen[node.id]
                and not ends_with_one_of(node.id, local_only) then
                seen[node.id] = true
                found[#found + 1] = node
            end
        end)
        return found
    end
    local state = case_state()
    set_auto_key(state, keying)
    local animatable = {}
    for _, property in ipairs(state.selection.animation_properties or {}) do animatable[property] = true end
    local view, click = frame(state, properties.view)
    local seen = {}
    local list = enabled_controls(view, seen)
    if first > #list then
        set_auto_key(state, false)
        return "done"
    end
    local refused = {}
    local function use(node)
        local actions, after = click(node.id, response_for(node))
        for _, action in ipairs(actions or {}) do
            local gate = gates[action.type]
            if gate ~= nil and gate ~= mode then
                refused[#refused + 1] = node.id .. " sends " .. action.type
            end
            if action.auto_key ~= nil then
                if action.auto_key ~= true then refused[#refused + 1] = node.id .. " keys with auto-key off" end
                if not animatable[action.property] then
                    refused[#refused + 1] = node.id .. " keys " .. tostring(action.property)
                end
                if action.type == "auto_key_color_property" and not keyed_colors[action.property] then
                    refused[#refused + 1] = node.id .. " keys the colour " .. tostring(action.property)
                end
            end
        end
        return actions, after
    end
    for index = first, math.min(#list, first + count - 1) do
        local node = list[index]
        local actions, after = use(node)
        local opened = {}
        if node.type == "button" and after ~= nil then
            -- What it opens in place, or raised above the panels.
            opened = enabled_controls({ children = { after, controls.overlay() } }, seen)
            for _, control in ipairs(opened) do use(control) end
        end
        local selected_choice = node.type == "button" and node.selected == true
        if #(actions or {}) == 0 and #opened == 0 and not selected_choice then
            refused[#refused + 1] = node.id .. " does nothing"
        end
        controls.dismiss_dropdown()
    end
    set_auto_key(state, false)
    return table.concat(refused, "\n")
)lua";

std::vector<std::string> InspectorPanel::found_over_sweep(std::string_view name,
                                                          std::initializer_list<std::string_view> values,
                                                          std::string_view look) {
    std::vector<std::string> found;
    for (const std::string_view value : values)
        for (const std::string_view mode : {"edit", "animate"})
            for (const bool keying : {false, true})
                for (const std::string_view only : sweep_case_names) {
                    const std::string what = run(fmt::format("local mode, keying, only, {} = '{}', {}, '{}', '{}'\n",
                                                             name, mode, keying, only, value) +
                                                 std::string(sweep_cases) + std::string(look));
                    if (!what.empty())
                        found.push_back(
                            fmt::format("{} {}{} {}: {}", value, mode, keying ? " auto-key" : "", only, what));
                }
    return found;
}

// Every control the inspector offers in a mode, with auto-key off and on, does what it says: it sends only intents
// that run in that mode, keys only what the layer can animate, and sends or opens something. One that could not is
// drawn as not editable, as the layer rows are, rather than take an edit that the editor then drops.
TEST_F(InspectorPanel, EveryEditableControlDoesWhatItSaysInTheMode) {
    constexpr int controls_a_run = 3;
    for (const std::string_view mode : {"edit", "animate"})
        for (const bool keying : {false, true}) {
            if (mode == "edit" && keying) continue;
            for (const std::string_view only : sweep_case_names)
                for (int first = 1;; first += controls_a_run) {
                    const std::string refused =
                        run(fmt::format("local mode, keying, only, first, count = '{}', {}, '{}', {}, {}\n", mode,
                                        keying, only, first, controls_a_run) +
                            std::string(sweep_cases) + std::string(control_sweep));
                    if (refused == "done") break;
                    EXPECT_EQ(refused, "") << mode << (keying ? " auto-key" : "") << " " << only;
                    if (first > 1000) break;
                }
        }
}

/// Lua that lists the controls of the case that cannot be used and are not drawn so, in the theme `theme_name`.
constexpr std::string_view ungreyed_controls = R"lua(
    local colors = require("ui.theme").colors({ theme = theme_name })
    local function same(a, b) return a ~= nil and a.r == b.r and a.g == b.g and a.b == b.b end
    local state = case_state()
    state.theme = theme_name
    set_auto_key(state, keying)
    local out = {}
    each_node(frame(state, properties.view), function(node)
        if node.type ~= "button" or node.enabled ~= false then return end
        local style = node.style or {}
        local greyed = same(style.foreground, colors.text_disabled)
            or (node.selected and same(style.foreground, colors.accent_text_disabled))
        -- A swatch shows its colour dimmed, which the swatch's own test judges.
        local swatch = node.text == " " and style.background ~= nil
        if not greyed and not swatch then out[#out + 1] = node.id end
    end)
    set_auto_key(state, false)
    return table.concat(out, ", ")
)lua";

// A control that cannot be used is drawn so, in either theme and whatever style it has of its own: its caption and
// icon greyed (a choice in force in its accent, dimmed, so that it still shows), a swatch's colour dimmed.
TEST_F(InspectorPanel, EveryControlThatCannotBeUsedIsDrawnGreyed) {
    EXPECT_THAT(found_over_sweep("theme_name", {"dark", "light"}, ungreyed_controls), testing::IsEmpty());
}

// A swatch that cannot be used looks unlike one that can in either theme, whatever its colour: a white text's Fill
// swatch on the light panel, or a black one on the dark panel, stays apart from the swatch of edit mode.
TEST_F(InspectorPanel, ASwatchThatCannotBeUsedLooksUnlikeOneThatCanWhateverItsColour) {
    EXPECT_EQ(run(R"lua(
        local theme = require("ui.theme")
        local function shown(name, mode, fill)
            local text = { id = "entity:t", name = "Title", visible = true, z = 0, effects = {},
                transform = { x = 0, y = 0, scale = 1, rotation = 0, opacity = 1 },
                kind = { type = "text", content = "Hi", font_family = "Roboto", font_weight = 400,
                    font_style = "normal", font_size = 10, line_height = 12, letter_spacing = 0, alignment = "start",
                    color = fill, sizing = "fixed", display_size = { width = 50, height = 12 }, opacity = 1 } }
            local state = state_with(text, { editor_mode = mode, theme = name })
            local swatch = find(frame(state, properties.view), "entity:t.fill.swatch")
            -- What the swatch shows over the panel behind it.
            local paint, under = swatch.style.background, theme.colors(state).panel
            local function over(channel) return paint[channel] * paint.a + under[channel] * (1 - paint.a) end
            return { enabled = swatch.enabled, r = over("r"), g = over("g"), b = over("b") }
        end
        local out = {}
        for _, name in ipairs({ "light", "dark" }) do
            local panel = theme.colors({ theme = name }).panel
            for _, fill in ipairs({ color(1, 1, 1), color(0, 0, 0), color(panel.r, panel.g, panel.b) }) do
                local usable, greyed = shown(name, "edit", fill), shown(name, "animate", fill)
                local apart = math.max(math.abs(usable.r - greyed.r), math.abs(usable.g - greyed.g),
                    math.abs(usable.b - greyed.b))
                if not usable.enabled or greyed.enabled or apart < 0.12 then
                    out[#out + 1] = string.format("%s %.2f %.2f %.2f: %.3f", name, fill.r, fill.g, fill.b, apart)
                end
            end
        end
        return table.concat(out, ", "))lua"),
              "");
}

// A field that takes no typing in a mode shows its text greyed, as the disabled rows do, in either theme.
TEST_F(InspectorPanel, AFieldThatTakesNoTypingShowsItsTextGreyed) {
    EXPECT_EQ(run(R"lua(
        local theme = require("ui.theme")
        local text = { id = "entity:t", name = "Title", visible = true, z = 0, effects = {},
            transform = { x = 0, y = 0, scale = 1, rotation = 0, opacity = 1 },
            kind = { type = "text", content = "Hi", font_family = "Roboto", font_weight = 400, font_style = "normal",
                font_size = 10, line_height = 12, letter_spacing = 0, alignment = "start", color = color(0, 0, 0),
                sizing = "fixed", display_size = { width = 50, height = 12 }, opacity = 1 } }
        local out = {}
        for _, name in ipairs({ "dark", "light" }) do
            local project = state_with(rectangle(10, 10, 0), { editor_mode = "animate", theme = name })
            project.selection = { kind = "project", project = "project:p", items = { {} } }
            for _, state in ipairs({ state_with(text, { editor_mode = "animate", theme = name }), project }) do
                local disabled = theme.colors(state).text_disabled
                each_node(frame(state, properties.view), function(node)
                    if node.type == "text_field" and node.enabled == false then
                        local shown = node.style and node.style.foreground
                        local greyed = shown ~= nil and shown.r == disabled.r and shown.g == disabled.g
                            and shown.b == disabled.b
                        if not greyed then out[#out + 1] = name .. " " .. node.id end
                    end
                end)
            end
        end
        return table.concat(out, ", "))lua"),
              "");
}

// The label column of a panel is as wide as its widest label, so that the controls beside the labels line up: wider
// in Spanish than in English, and no wider than the panel can spare, at a window's narrowest and default widths.
TEST_F(InspectorPanel, TheLabelColumnIsAsWideAsTheWidestLabelOfThePanel) {
    EXPECT_EQ(run(std::string("local only, mode = 'text', 'edit'\n") + std::string(sweep_cases) + R"lua(
        local out = {}
        for _, width in ipairs({ 960, 1280 }) do
            for _, language in ipairs({ "en", "es" }) do
                local state = case_state()
                state.language = language
                state.viewport = { width = width, height = 800 }
                local widths, seen = {}, {}
                each_node(frame(state, properties.view), function(node)
                    local first, control = (node.children or {})[1], (node.children or {})[2]
                    if node.type == "row" and first ~= nil and first.type == "label" and first.style.frame ~= nil
                        and control ~= nil and control.style.flex ~= nil and control.style.flex.grow == 1 then
                        local column = first.style.frame.width
                        if not seen[column] then widths[#widths + 1] = tostring(column) end
                        seen[column] = true
                    end
                end)
                out[#out + 1] = width .. " " .. language .. ": " .. table.concat(widths, ",")
            end
        end
        return table.concat(out, "; "))lua"),
              "960 en: 88; 960 es: 93; 1280 en: 100; 1280 es: 118");
}

/// One layout of the sweep below: the case, where it was laid out, and the font it was measured with.
struct SweptLayout {
    const ui::UiLayout& layout;
    const ui_gpu::UiFonts& fonts;
    std::string where;

    /// Whether `node` is the inspector, of the layers or of the 3D view.
    static bool is_inspector(const ui::LayoutNode& node) {
        return node.id == ui::WidgetId::named("workspace.properties") ||
               node.id == ui::WidgetId::named("spatial.properties");
    }
};

/// Lays out the frame over each case of the sweep, at the narrowest and the default panel width, in each language and
/// mode, measured with the interface's own font, and hands each layout to `check`.
template <class Check>
void for_each_sweep(ScriptRuntime& runtime, Check check) {
    const auto fonts = ui_gpu::UiFonts::create();
    ASSERT_TRUE(fonts);
    for (const float width : {960.0f, 1280.0f}) {
        for (const char* language : {"en", "es", "fr", "de"}) {
            for (const char* mode : {"edit", "animate"}) {
                for (const std::string_view only : sweep_case_names) {
                    LuaSnapshot snapshot(runtime);
                    snapshot.width = width;
                    snapshot.language = language;
                    snapshot.fixture = fmt::format("local only, mode = '{}', '{}'\n{}{}\n", only, mode,
                                                   inspector_prelude, sweep_cases) +
                                       "for key, value in pairs(case_state()) do state[key] = value end\n"
                                       "state.spatial_view = only == 'light' or only == 'camera' or only == 'spatial'";
                    const auto layout =
                        lay_out_frame(runtime, snapshot, {0, 0, snapshot.width, snapshot.height}, *fonts);
                    ASSERT_TRUE(layout) << layout.error();
                    check(SweptLayout{*layout, *fonts, fmt::format("{} {} {} {}", width, language, mode, only)}, only);
                }
            }
        }
    }
}

// Every label of the inspector shows whole, measured with the interface's own font, for each kind of selection, in
// each language and at the narrowest and the default width of the panel: a label too long for its column would end
// in an ellipsis.
TEST_F(InspectorPanel, EveryLabelShowsWholeInEveryLanguage) {
    for_each_sweep(runtime, [&](const SweptLayout& swept, std::string_view only) {
        const auto& nodes = swept.layout.nodes;
        const auto in_inspector = [&](const ui::LayoutNode& node) {
            for (std::optional<std::size_t> at = node.parent; at; at = nodes[*at].parent)
                if (SweptLayout::is_inspector(nodes[*at])) return true;
            return false;
        };
        int inspector_labels = 0;
        for (const ui::LayoutNode& node : nodes) {
            const ui::Label* label = node.as<ui::Label>();
            if (label == nullptr || label->text.empty() || !in_inspector(node)) continue;
            ++inspector_labels;
            const float room = node.rect.inset(node.style.padding).width();
            EXPECT_LE(swept.fonts.measure_ui_text(label->text, node.text_style).width, room + 0.5f)
                << swept.where << ": " << label->text;
        }
        // The fixture's two bare items make no panel of the whole frame's: only their layers show.
        if (only != "arrange") {
            EXPECT_GE(inspector_labels, 2) << swept.where;
        }
    });
}

// Nor is a caption of the inspector's controls drawn cut: a choice of a segmented row that would not fit beside its
// label takes the width under it, as every row's control does.
TEST_F(InspectorPanel, EveryCaptionShowsWholeInEveryLanguage) {
    for_each_sweep(runtime, [&](const SweptLayout& swept, std::string_view) {
        std::vector<ui::UiRect> panels;
        for (const ui::LayoutNode& node : swept.layout.nodes)
            if (SweptLayout::is_inspector(node)) panels.push_back(node.rect);
        const ui::DrawList list = ui::paint_tree_measured(swept.layout, {}, ui::dark_paint_theme, swept.fonts);
        for (const ui::DrawPrimitive& primitive : list.primitives) {
            const auto* text = std::get_if<ui::TextPrimitive>(&primitive);
            if (!text || std::ranges::none_of(
                             panels, [&](const ui::UiRect& panel) { return panel.contains(text->rect.center()); }))
                continue;
            EXPECT_FALSE(text->text.ends_with("\xe2\x80\xa6")) << swept.where << ": " << text->text;
        }
    });
}

/// Lua that lists the texts the inspector over the case shows in `language` through the phrase catalogue that the
/// catalogue does not know, each once: those left in English.
constexpr std::string_view untranslated_texts = R"lua(
    local i18n = require("ui.i18n")
    local catalogue = require("ui.i18n." .. language)
    -- A phrase the language writes as English does, and a text already translated, come back unchanged.
    local known = {}
    for english, text in pairs(catalogue.phrases) do known[english], known[text] = true, true end
    for _, text in pairs(catalogue.keys) do known[text] = true end
    -- A translated text is measured word by word to break it between its words.
    local words = {}
    for text in pairs(known) do
        for word in text:gmatch("%S+") do words[word] = true end
    end
    -- What the fixture's document names, and the axes and file types every language writes alike.
    for _, text in ipairs({ "Roboto · Regular", "png", "h264 / mp4", "X", "Y", "Z", "3D", ".hdr" }) do
        known[text] = true
    end
    local function number_and_unit(text) return text:match("^%-?[%d%.]+ ?%a*$") ~= nil end
    local translate = i18n.ui
    local left, seen = {}, {}
    i18n.ui = function(value)
        local shown = translate(value)
        local whole = type(value) == "string" and value:gsub("\n", " ") or nil
        if whole ~= nil and shown == value and whole:find("%a") and not known[whole] and not words[whole]
            and not number_and_unit(whole) and not seen[whole] then
            seen[whole] = true
            left[#left + 1] = whole
        end
        return shown
    end
    local ok, problem = pcall(function()
        local state = case_state()
        state.language = language
        set_auto_key(state, keying)
        frame(state, properties.view)
        set_auto_key(state, false)
    end)
    i18n.ui = translate
    if not ok then error(problem, 0) end
    return table.concat(left, " | ")
)lua";

// Every text that the inspector shows in another language is that language's, whatever it selects: only what the
// document itself names (a layer, a light, a font, a codec) and the units that follow a number stay as they are.
TEST_F(InspectorPanel, EveryTextItShowsIsInTheInterfacesLanguage) {
    EXPECT_THAT(found_over_sweep("language", {"es", "fr", "de"}, untranslated_texts), testing::IsEmpty());
}

/// The inspector's intents pass the editor's decoder: a width edit arrives as the shape geometry intent.
TEST_F(InspectorPanel, ItsIntentsPassTheDecoder) {
    LuaSnapshot snapshot(runtime);
    snapshot.fixture = std::string(R"lua(
        local function color(r, g, b, a) return { r = r, g = g, b = b, a = a or 1 } end
        state.scene = { projects = { { id = "project:00000000-0000-4000-8000-000000000001", name = "Poster",
            frame = { min_x = 0, min_y = 0, max_x = 800, max_y = 600 }, background_color = color(1, 1, 1),
            entities = { { id = "entity:00000000-0000-4000-8000-000000000002", name = "Box", visible = true,
                transform = { x = 0, y = 0, scale = 1, rotation = 0, opacity = 1 }, effects = {},
                kind = { type = "shape", geometry = { type = "rectangle", size = { width = 100, height = 50 },
                    corner_radius = 20 }, fill = { r = 1, g = 0, b = 0, a = 1, kind = "solid", stops = {} } } } },
            lights_3d = {}, fonts = {}, hierarchy = {} } }, marks = {} }
        state.selection = { kind = "entity", project = "project:00000000-0000-4000-8000-000000000001",
            entity = "entity:00000000-0000-4000-8000-000000000002", items = { {} } }
    )lua");
    ASSERT_TRUE(run_frame(runtime, snapshot));
    auto intents =
        run_frame(runtime, snapshot,
                  {{.id = "entity:00000000-0000-4000-8000-000000000002.width.field", .text = "10", .committed = true}});
    ASSERT_TRUE(intents) << intents.error();
    ASSERT_EQ(intents->size(), 2u);
    const auto* edit = intents->at(0).get_if<intent::SetShapeGeometryProperties>();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(std::get<intent::RectangleEdit>(edit->geometry).corner_radius, 5);
}

} // namespace
} // namespace corvane::editor::test
