#include "corvane_ui/layout/ui_layout.hpp"
#include "panel_fixture.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace corvane::editor::test {
namespace {

/// A project with every kind of layer, lights, a camera, a media track and animation clips of every value type.
constexpr std::string_view scene_fixture = R"lua(
    local function color(r, g, b, a) return { r = r, g = g, b = b, a = a or 1 } end
    local function entity(id, name, kind, extra)
        local e = { id = "entity:" .. id, name = name, visible = true, locked = false, z = 1,
            transform = { x = 10, y = 20, scale = 1, rotation = 0.5, opacity = 0.8 }, kind = kind, effects = {},
            three_d = { enabled = false, geometry = "extruded" } }
        for k, v in pairs(extra or {}) do e[k] = v end
        return e
    end
    local stroke = { r = 0, g = 0, b = 0, a = 1, width = 2, alignment = "center", cap = "butt", join = "miter",
        miter_limit = 4, dash_pattern = {}, dash_offset = 0 }
    local function shape(geometry, fill) return { type = "shape", geometry = geometry, fill = fill, stroke = stroke } end
    local gradient = { r = 1, g = 1, b = 1, a = 1, kind = "linear_gradient", angle_degrees = 90, center_x = 0.5,
        center_y = 0.5, radius = 0.5, stops = { { offset = 0, color = color(1, 0, 0) }, { offset = 1, color = color(0, 0, 1) } } }
    local solid = { r = 1, g = 0.5, b = 0.2, a = 1, kind = "solid", angle_degrees = 0, center_x = 0.5, center_y = 0.5,
        radius = 0.5, stops = {} }
    local entities = {
        entity("rect", "Card\nback", shape({ type = "rectangle", size = { width = 200, height = 100 }, corner_radius = 20 }, solid)),
        entity("grad", "Gradient", shape({ type = "ellipse", size = { width = 80, height = 80 } }, gradient)),
        entity("arc", "Arc", shape({ type = "arc", center = { x = 0, y = 0 }, radii = { width = 40, height = 40 },
            start_angle_degrees = 0, sweep_angle_degrees = 270, inner_radius = 0.5 }, solid)),
        entity("star", "Star", shape({ type = "star", center = { x = 0, y = 0 }, outer_radius = 50, inner_radius = 20,
            point_count = 5, rotation_degrees = 0 }, nil)),
        entity("line", "Line", shape({ type = "line", from = { x = 0, y = 0 }, to = { x = 100, y = 50 } }, nil)),
        entity("path", "Swoosh", shape({ type = "path", subpaths = {} }, solid)),
        entity("text", "Headline", { type = "text", content = "Hello\nworld", font_family = "Inter", font_weight = 700,
            font_style = "normal", font_size = 48, line_height = 57.6, letter_spacing = 0, alignment = "start",
            color = color(1, 1, 1), stroke = { r = 0, g = 0, b = 0, a = 1, width = 2 }, sizing = "auto_width",
            fit_content = false, display_size = { width = 300, height = 60 }, opacity = 1 },
            { effects = { { id = "effect:glow", type = "glow", radius = 8, intensity = 1.25, color = color(1, 1, 0) } },
              three_d = { enabled = true, geometry = "mesh", transmission = 0.5, clearcoat = 0.2, matcap_texture = "texture:1" } }),
        entity("photo", "Product photo", { type = "image", format = "png", intrinsic_size = { width = 640, height = 480 },
            display_size = { width = 320, height = 240 }, opacity = 1 },
            { effects = { { id = "effect:blur", type = "layer_blur", radius = 4 },
              { id = "effect:shadow", type = "drop_shadow", offset_x = 2, offset_y = 4, blur_radius = 8, spread = 0,
                color = color(0, 0, 0, 0.5) }, { id = "effect:glass", type = "glass" } } }),
    }
    local lights = { { id = "light:spot", name = "Key", kind = "spot", enabled = true, color = color(1, 1, 1),
        intensity = 800, position_x = 0, position_y = 0, position_z = 500, direction_x = 0, direction_y = 0,
        direction_z = -1, range = 1000, inner_angle_degrees = 20, outer_angle_degrees = 40, area_width = 1,
        area_height = 1, casts_shadows = true, shadow_map_resolution = 1024, shadow_bias = 0.0005,
        shadow_normal_bias = 1, shadow_softness = 1 }, { id = "light:amb", name = "Fill", kind = "ambient" } }
    state.scene = { projects = { { id = "project:a", name = "Launch\nteaser", frame = { min_x = 0, min_y = 0,
        max_x = 1920, max_y = 1080 }, background_color = color(1, 1, 1), background = { kind = "solid",
        start = color(1, 1, 1), ["end"] = color(1, 1, 1), angle_degrees = 0 }, fonts = {}, entities = entities,
        groups = { { id = "group:g", name = "Group", masks = {} } }, lights_3d = lights,
        camera_3d = { enabled = true, position_x = 0, position_y = 0, position_z = 1000, target_x = 0, target_y = 0,
            target_z = 0, field_of_view_degrees = 45, near = 0.1, far = 10000 },
        render_settings_3d = { bloom_enabled = true, depth_of_field_enabled = true, volumetric_lighting = true },
        hierarchy = {} } }, marks = {} }
    state.system_fonts = { "Inter", "Roboto", "DejaVu Sans" }
    local function key(id, time, position, value, easing)
        return { keyframe = "keyframe:" .. id, time_seconds = time, position = position, value = value,
            easing = easing or { type = "linear" } }
    end
    local function scalar(v) return { type = "scalar", value = v } end
    local ease = { type = "cubic_bezier", x1 = 0.42, y1 = 0, x2 = 0.58, y2 = 1 }
    local function clip(id, start, finish, tracks, extra)
        local c = { animation = "animation:" .. id, id = "animation:" .. id, name = "Clip " .. id, phase = "in",
            anchor = "center", start_seconds = start, end_seconds = finish, duration_seconds = finish - start,
            fill = { before = false, after = true }, ["repeat"] = { type = "once", count = 1, alternate = false },
            repeat_period_seconds = 0, target = "entity:rect", target_name = "Card", target_kind = "entity",
            stack = "entity:rect", stack_name = "Card", lifecycle_conflict = false, tracks = tracks }
        for k, v in pairs(extra or {}) do c[k] = v end
        return c
    end
    state.timeline = { available = true, project = "project:a", duration_seconds = 5, frames_per_second = 30,
        time_seconds = 1.01, playing = false, playback = "loop", playback_rate = 1, media_tracks = {
            { id = "media_track:m", name = "Voice over", kind = "audio", target = "entity:photo", start_seconds = 4,
              duration_seconds = 3, trim_start_seconds = 0, trim_end_seconds = 3, source_duration_seconds = 10,
              playback_rate = 1, end_behavior = "stop", muted = false, volume = 0.8, solo = false, codec = "aac",
              container = "mp4", waveform = { { minimum = -0.5, maximum = 0.6 }, { minimum = -0.1, maximum = 0.2 } } } },
        clips = {
            clip("a", 0, 1, { { track = "track:o", property = "opacity", blend = "replace", keyframes = {
                key("a1", 0, 0, scalar(0), ease), key("a2", 1, 1, scalar(1)) } },
              { track = "track:p", property = "position_x", blend = "add", keyframes = {
                key("a3", 0, 0, scalar(0)), key("a4", 1, 1, scalar(100)) } } },
              { preset_group = "preset_group:c", preset_group_name = "Pop" }),
            clip("b", 1, 2, { { track = "track:r", property = "rotation", blend = "replace", keyframes = {
                key("b1", 1, 0, scalar(1.5708), { type = "steps", count = 4, position = "end" }),
                key("b2", 1.5, 0.5, scalar(0)), key("b3", 2, 1, scalar(3)) } } },
              { preset_group = "preset_group:c", preset_group_name = "Pop", lifecycle_conflict = true }),
            clip("c", 2, 2.01, { { track = "track:f", property = "fill_color", blend = "replace", keyframes = {
                key("c1", 2, 0, { type = "color", value = color(1, 0, 0) }),
                key("c2", 2.01, 1, { type = "color", value = color(0, 1, 0) }) } } }),
            clip("d", 3, 9, { { track = "track:v", property = "visibility", blend = "replace", keyframes = {
                key("d1", 3, 0, { type = "bool", value = true }) } } }),
            clip("e", 0, 2, { { track = "track:tc", property = "text_content", blend = "replace", keyframes = {
                key("e1", 0, 0, { type = "text", value = "Hello" }), key("e2", 2, 1, { type = "text", value = "Bye\nnow" }) } },
              { track = "track:tt", property = "text_transition", blend = "replace", keyframes = {
                key("e3", 0, 0, { type = "text_transition", value = "blur" }) } },
              { track = "track:sx", property = "scale_x", blend = "replace", keyframes = {
                key("e4", 0, 0, scalar(1)), key("e5", 2, 1, scalar(1.2)) } },
              { track = "track:sy", property = "scale_y", blend = "replace", keyframes = {
                key("e6", 0, 0, scalar(1)), key("e7", 2, 1, scalar(1.5)) } },
              { track = "track:pg", property = "path_geometry", blend = "replace", keyframes = {
                key("e8", 0, 0, { type = "path", subpath_count = 2 }) } },
              { track = "track:cn", property = "text_counter", blend = "replace", keyframes = {
                key("e9", 0, 0, { type = "counter", value = 5 }) } } },
              { target = "entity:text", target_name = "Headline", stack = "entity:text", stack_name = "Headline",
                type_on_appearance = "blur", text_transition = { blur_radius = 12, motion_scale = 1, delay = 0,
                settle_start = 0.5 } }),
        } }
)lua";

/// Mounts every panel of this suite in an area beside the shell, whatever the mode, so that each is built and decoded.
constexpr std::string_view mount_all = R"lua(
    local toolbar = require("toolbar")
    local ui = require("ui")
    local shell_view = toolbar.shell_view or toolbar.view
    toolbar.shell_view = shell_view
    toolbar.view = function(state)
        local commands = shell_view(state)
        if state.hub.visible then return commands end
        local panels = ui.scope("test", function()
            return { require("toolbar.properties").view(state), require("toolbar.presets").view(state),
                require("toolbar.timeline").view(state), require("toolbar.timeline").inspector(state),
                require("toolbar.tools").view(state, { spatial = true }), require("toolbar.primitives").view(state, {}),
                require("toolbar.three_d").view(state) }
        end)
        commands[#commands + 1] = ui.area({ id = "test.all", anchor = "left_top", margin = { x = 0, y = 0 } },
            ui.vstack(panels, { frame = { width = 900, height = 2000 } }))
        return commands
    end
    return ""
)lua";

/// Every panel over one scene, rendered and decoded by the runtime as the editor frame does.
class EditPanels : public testing::Test {
protected:
    EditPanels() { EXPECT_EQ(run_lua(runtime, mount_all), ""); }

    /// Renders the shell with `setup` run on the fixture state; the error of a failed frame, else "".
    std::string render(const std::string& setup) {
        snapshot.fixture = std::string(scene_fixture) + setup;
        auto commands = render_script_ui(runtime, snapshot);
        if (!commands) return commands.error();
        const auto root = build_frame_root(*commands, {0, 0, snapshot.width, snapshot.height});
        return root ? "" : root.error();
    }
    std::string run(std::string_view body) { return run_panel_lua(runtime, body); }

    ScriptRuntime runtime = loaded_runtime();
    LuaSnapshot snapshot{runtime};
};

TEST_F(EditPanels, RenderForEverySelectionInBothModesAndAllLanguages) {
    const std::vector<std::string> selections = {
        "state.selection = { kind = 'none', items = {} }",
        "state.selection = { kind = 'project', project = 'project:a', items = { { kind = 'project' } } }",
        "state.selection = { kind = 'group', project = 'project:a', group = 'group:g', items = { {} } }",
        "state.selection = { kind = 'entity', project = 'project:a', entity = 'entity:a', items = { {} } }",
        "state.selection = { kind = 'entity', project = 'project:a', entity = 'entity:a', items = { {}, {} } }",
        "state.spatial_selection = { kind = 'camera', project = 'project:a' } state.selection = { items = {} }",
        "state.spatial_selection = { kind = 'light', project = 'project:a', light = 'light:spot' } "
        "state.selection = { items = {} }",
        "state.spatial_selection = { kind = 'light', project = 'project:a', light = 'light:amb' } "
        "state.selection = { items = {} }",
        "state.timeline = { available = false, clips = {}, media_tracks = {} }",
        "state.selection = { kind = 'group', project = 'project:a', group = 'group:g', text_motion_eligible = true, "
        "text_motion_target = 'word', mask_count = 1, animation_properties = { 'opacity', 'scale' }, items = { {} } }",
        "state.selection = { kind = 'entity', project = 'project:a', entity = 'entity:path', animation_properties = "
        "{ 'opacity', 'stroke_reveal', 'fill_color' }, items = { {} } } state.authoring = { kind = 'morph', "
        "state = 'error', message = 'No path' }",
        "state.scene.projects = {} state.selection = { kind = 'none', items = {} }",
        "state.timeline.composition = true state.timeline.projects = { { id = 'project:a', name = 'A', "
        "offset_seconds = 0, end_seconds = 5 }, { id = 'project:b', name = 'B', offset_seconds = 5, end_seconds = "
        "5.001 } }",
    };
    const std::vector<std::string> entities = {"rect", "grad", "arc", "star", "line", "path", "text", "photo"};
    // The timeline and its inspector open wide: every stack and cohort, a selected clip and keyframe of each.
    const std::string open_all = R"lua(
        local model = require("toolbar.timeline.model")
        for _, id in ipairs({ "entity:rect", "entity:text", "preset_group:c" }) do model.expanded_groups[id] = true end
    )lua";
    for (const char* language : {"en", "es", "fr", "de"})
        for (const char* mode : {"edit", "animate"})
            for (const bool spatial : {false, true}) {
                snapshot.language = language;
                snapshot.editor_mode = mode;
                snapshot.spatial_view = spatial;
                for (const std::string& selection : selections)
                    EXPECT_EQ(render(selection), "") << selection << " " << language << " " << mode;
                for (const std::string& id : entities) {
                    const std::string select = "state.selection = { kind = 'entity', project = 'project:a', "
                                               "entity = 'entity:" +
                                               id + "', items = { {} } }";
                    EXPECT_EQ(render(select), "") << id << " " << language << " " << mode;
                }
                for (const char* clip : {"a", "b", "c", "d", "e"}) {
                    const std::string select = open_all +
                                               "local model = require('toolbar.timeline.model') "
                                               "model.select_clip('animation:" +
                                               std::string(clip) +
                                               "', false) "
                                               "state.selection = { kind = 'none', items = {} }";
                    EXPECT_EQ(render(select), "") << clip << " " << language << " " << mode;
                }
                // Each keyframe in the editor, and the bar of two selected keyframes.
                for (const char* key : {"a1", "a3", "b1", "b2", "c1", "d1", "e1", "e3", "e4", "e8", "e9"}) {
                    const std::string select = open_all + R"lua(
                        local model = require("toolbar.timeline.model")
                        for _, clip in ipairs(state.timeline.clips) do
                            for _, track in ipairs(clip.tracks) do
                                for _, keyframe in ipairs(track.keyframes) do
                                    if keyframe.keyframe == "keyframe:)lua" +
                                               std::string(key) + R"lua(" then
                                        model.select_clip(clip.animation, false)
                                        model.selected.keyframes[model.keyframe_key(clip.animation, track.track,
                                            keyframe.keyframe)] = true
                                        model.selected.keyframes[model.keyframe_key(clip.animation, track.track,
                                            track.keyframes[#track.keyframes].keyframe)] = true
                                        model.selected.keyframe = { animation = clip.animation, track = track.track,
                                            keyframe = keyframe.keyframe }
                                    end
                                end
                            end
                        end
                        state.selection = { kind = "none", items = {} }
                    )lua";
                    EXPECT_EQ(render(select), "") << key << " " << language << " " << mode;
                }
            }
}

} // namespace
} // namespace corvane::editor::test
