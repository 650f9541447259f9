#include "corvane_ui/layout/ui_layout.hpp"
#include "corvane_ui/paint/paint_tree.hpp"
#include "corvane_ui_gpu/ui_renderer.hpp"
#include "panel_fixture.hpp"
#include "support/gpu_test.hpp"
#include "support/picture.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <unordered_set>

namespace corvane::editor::test {
namespace {

/// A document with two projects, groups, masks and components, for the panels to show.
constexpr std::string_view document_fixture = R"lua(
    local function entity(id, name, kind) return { id = "entity:" .. id, name = name, visible = true, locked = false,
        kind = kind } end
    local function shape(type) return { type = "shape", geometry = { type = type } } end
    local function row(id, name, detail, extra)
        local r = { id = "entity:" .. id, kind = "entity", name = name, detail = detail, visible = true, locked = false,
            children = {} }
        for k, v in pairs(extra or {}) do r[k] = v end
        return r
    end
    state.scene = { projects = {
        { id = "project:a", name = "Launch teaser", entities = {
            entity("title", "Headline", { type = "text" }), entity("card", "Card", shape("rectangle")),
            entity("badge", "Badge", shape("star")), entity("swoosh", "Swoosh", shape("path")),
            entity("photo", "Product photo", { type = "image" }), entity("dot", "Dot", shape("ellipse")) },
          groups = { { id = "group:hero", name = "Hero", masks = {
              { id = "mask:1", kind = "vector", transform = { x = 12, y = -4.5, scale = 1, rotation = 0.5 }, opacity = 1 },
              { id = "mask:2", kind = "alpha", transform = { x = 0, y = 0, scale = 1.25, rotation = 0 }, opacity = 0.8 } } } },
          components = { { id = "component:card", name = "Price card", entity_count = 3, group_count = 1,
              animation_count = 2, instance_count = 2 }, { id = "component:chip", name = "Chip", entity_count = 2,
              group_count = 0, animation_count = 0, instance_count = 0 } },
          component_instances = { { id = "component_instance:1", component_name = "Price card", override_count = 2,
              overrides = { { entity = "entity:card", name = "Card", fill = true, stroke = false },
                  { entity = "entity:badge", name = "Badge", fill = false, stroke = true, opacity = 0.5 } } } },
          hierarchy = {
            { id = "group:hero", kind = "group", name = "Hero", visible = true, locked = false, children = {
                row("card", "Card", "rectangle"), row("badge", "Badge", "star", { locked = true }),
                row("title", "Headline", "text") } },
            row("swoosh", "Swoosh", "path"), row("photo", "Product photo", "image", { visible = false }),
            row("dot", "Dot", "ellipse") } },
        { id = "project:b", name = "Lower third", entities = { entity("name", "Presenter name", { type = "text" }) },
          hierarchy = { row("name", "Presenter name", "text") } },
    } }
    state.selection = { kind = "group", project = "project:a", group = "group:hero", mask_count = 2,
        component_state = "linked", component_instance = "component_instance:1", component_name = "Price card",
        items = { { kind = "group", project = "project:a", group = "group:hero" } } }
    state.authoring = { kind = "mask", state = "error", message = "A group holds at most 16 masks." }
    local fonts = {}
    for index, family in ipairs({ "Inter", "Roboto Slab", "Playfair Display", "Caveat", "JetBrains Mono",
        "Lobster", "Space Grotesk", "Merriweather", "Fira Code", "Bebas Neue", "Dancing Script" }) do
        fonts[index] = { id = family:lower():gsub(" ", "-"), family = family, category = "sans-serif", subset = "latin",
            weights = { 400, 700 }, styles = { "normal" } }
    end
    state.font_catalog = { state = "ready", message = "", downloading_id = "caveat", fonts = fonts }
    local function preview(id, name, file, w, h, d) return { id = id, name = name, file_name = file, width = w,
        height = h, duration_seconds = d } end
    state.hub.recent_documents = { preview("r1", "Launch teaser", "launch-teaser.lumenfold", 1920, 1080, 6),
        preview("r2", "Spring sale\nstory", "spring.lumenfold", 1080, 1920, 12.25),
        preview("r3", "Podcast cover", "podcast.lumenfold", 1080, 1080, 0),
        preview("r4", "Quarterly numbers with a very long project name that goes on", "q3.lumenfold", 1600, 900, 30) }
    local showcase = {}
    for index = 1, 7 do showcase[index] = preview("s" .. index, "Showcase " .. index, "showcase-" .. index .. ".lumenfold",
        1920, 1079.5, 4.5) end
    state.hub.showcase_projects = showcase
)lua";

/// Opens the panels that a picture shows, and mounts the unmounted ones in an area of their own. The masks of the
/// selected group show in the inspector, and in animate mode among the presets.
constexpr std::string_view open_panels = R"lua(
    local toolbar = require("toolbar")
    local ui = require("ui")
    local theme = require("ui.theme")
    local shell_view = toolbar.shell_view or toolbar.view
    toolbar.shell_view = shell_view
    toolbar.view = function(state)
        local commands = shell_view(state)
        if state.hub.visible or not state.test_side then return commands end
        local side = ui.vstack({ require("toolbar.component_library").view(state) },
            { frame = { width = 300, height = 560 }, style = nil })
        local style = theme.card_style(state)
        commands[#commands + 1] = ui.area({ id = "test.side", anchor = "right_top", margin = { x = -7, y = 120 },
            style = style }, side)
        return commands
    end
)lua";

class PanelPicture : public corvane::test::GpuTest {
protected:
    /// With `scrolled`, every scroll view but the virtual lists shows its end, where the lower rows of a panel are.
    corvane::test::Picture draw(const LuaSnapshot& snapshot, bool scrolled = false) {
        auto commands = render_script_ui(runtime, snapshot);
        EXPECT_TRUE(commands) << commands.error();
        if (!commands) return {};
        const ui::UiRect window{0, 0, snapshot.width, snapshot.height};
        const auto root = build_frame_root(*commands, window);
        EXPECT_TRUE(root) << root.error();
        auto renderer = ui_gpu::UiRenderer::create(device, gpu::TextureFormat::Rgba8UnormSrgb);
        EXPECT_TRUE(renderer) << renderer.error().message();
        std::unordered_set<ui::WidgetId> scrolls;
        if (scrolled) {
            const auto plain = ui::layout_tree(*root, window, renderer->fonts());
            EXPECT_TRUE(plain) << plain.error().message();
            for (const ui::LayoutNode& node : plain->nodes)
                if (node.is<ui::Scroll>()) scrolls.insert(node.id);
        }
        const auto layout = ui::layout_tree(*root, window, renderer->fonts(), [&](ui::WidgetId id) {
            return scrolls.contains(id) ? std::numeric_limits<float>::max() : 0.0f;
        });
        EXPECT_TRUE(layout) << layout.error().message();
        const bool light = snapshot.theme == "light";
        const ui::DrawList list = ui::paint_tree_measured(
            *layout, {}, light ? ui::light_paint_theme : ui::dark_paint_theme, renderer->fonts());
        const auto width = static_cast<std::uint32_t>(snapshot.width);
        const auto height = static_cast<std::uint32_t>(snapshot.height);
        EXPECT_TRUE(renderer->prepare_frame(device, list, width, height));
        const gpu::Texture target = device.create_texture(
            {.label = "panels", .size = {width, height}, .format = gpu::TextureFormat::Rgba8UnormSrgb});
        gpu::CommandEncoder encoder = device.create_encoder("panels");
        {
            // The workspace colour of the theme, in the linear terms of the clear.
            const float workspace = light ? 0.73f : 0.0037f;
            const gpu::ClearColor clear{workspace, workspace, workspace, 1};
            gpu::RenderPass pass =
                encoder.begin_render_pass({.label = "ui", .colors = {{.view = target.view(), .clear = clear}}});
            renderer->record_draw_batches(pass);
        }
        EXPECT_TRUE(device.submit(std::move(encoder)));
        auto texels = device.read_texture(target);
        EXPECT_TRUE(texels) << texels.error();
        return {Bytes(texels->begin(), texels->end()), width, height};
    }

    void open(std::string_view lua) { ASSERT_EQ(run_panel_lua(runtime, std::string(lua) + "\nreturn ''"), ""); }

    /// Each panel at both sizes, in both themes, and in German.
    void keep_all(const std::string& name, LuaSnapshot snapshot, bool scrolled = false) {
        struct Look {
            float width, height;
            const char* theme;
            const char* language;
        };
        for (const Look look :
             {Look{1600, 800, "dark", "en"}, Look{1600, 800, "light", "en"}, Look{960, 600, "dark", "de"},
              Look{960, 600, "light", "de"}, Look{1600, 800, "dark", "de"}, Look{960, 600, "light", "en"}}) {
            snapshot.width = look.width;
            snapshot.height = look.height;
            snapshot.theme = look.theme;
            snapshot.language = look.language;
            const std::string look_name =
                "_" + std::to_string(static_cast<int>(look.width)) + "_" + look.theme + "_" + look.language;
            draw(snapshot).keep(name + look_name);
            if (scrolled) draw(snapshot, true).keep(name + "_end" + look_name);
        }
    }

    ScriptRuntime runtime = loaded_runtime();
};

TEST_F(PanelPicture, DrawsTheHubWithItsProjectsAndTheNewProjectDialog) {
    LuaSnapshot snapshot(runtime);
    snapshot.hub_visible = true;
    snapshot.fixture = std::string(document_fixture) + "state.hub.can_return = true";
    keep_all("panels_hub", snapshot);
    snapshot.fixture = document_fixture;
    open("require('toolbar.new_project').open()");
    keep_all("panels_hub_new_project", snapshot);
    open(R"lua(ui.begin_frame({}) require('toolbar.new_project').overlay({})
               ui.dispatch({}, { response('new_project.custom.select', { clicked = true }) })
               ui.begin_frame({}) require('toolbar.new_project').overlay({})
               ui.dispatch({}, { response('new_project.width', { changed = true, text = '12' }) }))lua");
    keep_all("panels_hub_new_custom", snapshot);
    open(R"lua(ui.begin_frame({}) require('toolbar.new_project').overlay({})
               ui.dispatch({}, { response('new_project.youtube_video.select', { clicked = true }) }))lua");
    snapshot.fixture =
        std::string(document_fixture) + "state.hub.recent_documents = {} state.hub.showcase_projects = {}";
    open(R"lua(ui.begin_frame({}) require('toolbar.new_project').overlay({})
               ui.dispatch({}, { response('new_project.close', { clicked = true }) }))lua");
    keep_all("panels_hub_empty", snapshot);
}

TEST_F(PanelPicture, DrawsTheWorkspacePanels) {
    LuaSnapshot snapshot(runtime);
    snapshot.fixture = std::string(document_fixture) + "state.test_side = true";
    open(open_panels);
    keep_all("panels_workspace", snapshot);
    snapshot.fixture = document_fixture;
    open("require('toolbar.font_library').open({ font_catalog = { state = 'ready' } })");
    keep_all("panels_font_library", snapshot);
    open(R"lua(ui.begin_frame({}) require('toolbar.font_library').overlay({})
               ui.dispatch({}, { response('font_library.close', { clicked = true }) }))lua");

    // Animate mode, and the 3D view with its camera and lights above the layers; a failed font catalogue.
    snapshot.editor_mode = "animate";
    keep_all("panels_animate", snapshot);
    snapshot.editor_mode = "edit";
    snapshot.spatial_view = true;
    snapshot.fixture = std::string(document_fixture) + R"lua(
        state.spatial_project = "project:a"
        state.scene.projects[1].lights_3d = { { id = "light:key", name = "Key light", kind = "spot" },
            { id = "light:fill", name = "Fill", kind = "ambient" } }
        state.spatial_selection = { kind = "light", project = "project:a", light = "light:key" }
    )lua";
    keep_all("panels_spatial", snapshot);
    snapshot.spatial_view = false;
    snapshot.fixture = std::string(document_fixture) +
                       "state.font_catalog = { state = 'failed', message = 'The font catalogue could not be reached "
                       "(timed out after 20 s)', fonts = {}, downloading_id = '' }";
    open("require('toolbar.font_library').open({ font_catalog = { state = 'ready' } })");
    keep_all("panels_font_library_failed", snapshot);
    open(R"lua(ui.begin_frame({}) require('toolbar.font_library').overlay({})
               ui.dispatch({}, { response('font_library.close', { clicked = true }) }))lua");
    snapshot.fixture = document_fixture;

    // The menu with its arrange submenu, and the preferences window beside it.
    const std::string_view click = R"lua(
        local state = { viewport = { width = 1600, height = 800 }, hub = { visible = false }, selection = {} }
        local function click(id)
            ui.begin_frame(state)
            require('toolbar').view(state)
            ui.dispatch(state, { response(id, { clicked = true, bounds = { x = 15, y = 300, width = 236, height = 30 } }) })
        end
    )lua";
    open(std::string(click) + "click('menu.toggle') click('commands.preferences.action') click('menu.toggle') "
                              "click('commands.edit_more.trigger')");
    keep_all("panels_menu", snapshot);
}

/// A scene for the inspector, the timeline and the presets: shapes, a text and an animated card.
constexpr std::string_view edit_fixture = R"lua(
    local function color(r, g, b, a) return { r = r, g = g, b = b, a = a or 1 } end
    local stroke = { r = 0.1, g = 0.1, b = 0.1, a = 1, width = 2, alignment = "center", cap = "butt", join = "miter",
        miter_limit = 4, dash_pattern = {}, dash_offset = 0 }
    local card = { id = "entity:card", name = "Price card with a rather long name", visible = true, z = 2,
        transform = { x = 120, y = 80, scale = 1, rotation = 0.2, opacity = 0.9 }, effects = {
            { id = "effect:shadow", type = "drop_shadow", offset_x = 0, offset_y = 8, blur_radius = 24, spread = 0,
              color = color(0, 0, 0, 0.4) } },
        kind = { type = "shape", geometry = { type = "rectangle", size = { width = 320, height = 180 }, corner_radius = 16 },
            fill = { r = 1, g = 1, b = 1, a = 1, kind = "linear_gradient", angle_degrees = 45, center_x = 0.5,
                center_y = 0.5, radius = 0.5, stops = { { offset = 0, color = color(1, 0.54, 0.22) },
                { offset = 0.4, color = color(0.9, 0.3, 0.5) }, { offset = 1, color = color(0.48, 0.24, 0.92) } } },
            stroke = stroke } }
    local title = { id = "entity:title", name = "Headline", visible = true, z = 3,
        transform = { x = 140, y = 100, scale = 1, rotation = 0, opacity = 1 }, effects = {},
        kind = { type = "text", content = "Summer sale", font_family = "Roboto", font_weight = 400,
            font_style = "normal", font_size = 48, line_height = 57.6, letter_spacing = 0, alignment = "start",
            color = color(1, 1, 1), sizing = "auto_width", display_size = { width = 260, height = 58 }, opacity = 1 } }
    state.scene.projects[1].entities = { card, title }
    state.scene.projects[1].frame = { min_x = 0, min_y = 0, max_x = 1920, max_y = 1080 }
    state.scene.projects[1].lights_3d = { { id = "light:key", name = "Key light", kind = "spot", enabled = true,
        color = color(1, 0.95, 0.9), intensity = 800, casts_shadows = true, shadow_map_resolution = 1024,
        inner_angle_degrees = 20, outer_angle_degrees = 40 } }
    state.selection = { kind = "entity", project = "project:a", entity = "entity:card", items = { {} },
        animation_properties = { "position_x", "position_y", "scale", "rotation", "opacity", "width", "height",
            "fill_color", "stroke_color", "stroke_width", "corner_radius" } }
    local function key(id, time, position, value, easing)
        return { keyframe = "keyframe:" .. id, time_seconds = time, position = position, value = value,
            easing = easing or { type = "linear" } }
    end
    local function clip(id, name, start, finish, tracks, extra)
        local c = { animation = "animation:" .. id, name = name, phase = "in", anchor = "center",
            start_seconds = start, end_seconds = finish, duration_seconds = finish - start,
            fill = { before = false, after = true }, ["repeat"] = { type = "once", count = 1 },
            target = "entity:card", target_name = "Price card", target_kind = "entity", stack = "entity:card",
            stack_name = "Price card", tracks = tracks }
        for k, v in pairs(extra or {}) do c[k] = v end
        return c
    end
    local ease = { type = "cubic_bezier", x1 = 0.42, y1 = 0, x2 = 0.58, y2 = 1 }
    state.timeline = { available = true, project = "project:a", duration_seconds = 6, frames_per_second = 30,
        time_seconds = 1.2, playing = false, playback = "loop", playback_rate = 1, clips = {
            clip("pop", "Pop scale", 0, 0.8, { { track = "track:s", property = "scale", blend = "replace", keyframes = {
                key("s1", 0, 0, { type = "scalar", value = 0.4 }, ease), key("s2", 0.8, 1, { type = "scalar", value = 1 }) } } },
                { preset_group = "preset_group:pop", preset_group_name = "Pop" }),
            clip("fade", "Pop opacity", 0, 0.5, { { track = "track:o", property = "opacity", blend = "replace",
                keyframes = { key("o1", 0, 0, { type = "scalar", value = 0 }, ease), key("o2", 0.5, 1,
                { type = "scalar", value = 1 }) } } }, { preset_group = "preset_group:pop", preset_group_name = "Pop" }),
            clip("spin", "Rotate", 1.5, 3, { { track = "track:r", property = "rotation", blend = "add", keyframes = {
                key("r1", 1.5, 0, { type = "scalar", value = 0 }), key("r2", 3, 1, { type = "scalar", value = 1.5708 }) } } }),
            clip("tint", "Fill colour", 2, 4.5, { { track = "track:f", property = "fill_color", blend = "replace",
                keyframes = { key("f1", 2, 0, { type = "color", value = color(1, 0.5, 0.2) }),
                key("f2", 4.5, 1, { type = "color", value = color(0.4, 0.2, 0.9) }) } } }),
            clip("type", "Type On", 0.5, 2.5, { { track = "track:v", property = "opacity", blend = "replace",
                keyframes = { key("v1", 0.5, 0, { type = "scalar", value = 0 }), key("v2", 2.5, 1,
                { type = "scalar", value = 1 }) } } }, { target = "entity:title", target_name = "Headline",
                stack = "entity:title", stack_name = "Headline", type_on_appearance = "blur", lifecycle_conflict = true }),
        }, media_tracks = { { id = "media_track:m", name = "Soundtrack", kind = "audio", start_seconds = 0,
            duration_seconds = 5.5, trim_start_seconds = 0, trim_end_seconds = 5.5, source_duration_seconds = 30,
            playback_rate = 1, end_behavior = "loop", muted = false, volume = 0.7, solo = false,
            waveform = (function() local w = {} for i = 1, 60 do w[i] = { minimum = -math.abs(math.sin(i / 4)),
                maximum = math.abs(math.sin(i / 3)) * 0.8 } end return w end)() } } }
)lua";

TEST_F(PanelPicture, DrawsTheInspectorTimelineAndPresets) {
    LuaSnapshot snapshot(runtime);
    open(R"lua(local model = require("toolbar.timeline.model")
        model.expanded_groups["entity:card"] = true model.expanded_groups["preset_group:pop"] = true
        model.select_clip("animation:spin", false))lua");
    snapshot.fixture = std::string(document_fixture) + std::string(edit_fixture);
    keep_all("panels_inspector_shape", snapshot, true);
    snapshot.fixture =
        std::string(document_fixture) + std::string(edit_fixture) + "state.selection.entity = 'entity:title'";
    keep_all("panels_inspector_text", snapshot, true);
    snapshot.fixture = std::string(document_fixture) + std::string(edit_fixture) +
                       "state.selection = { kind = 'project', project = 'project:a', items = { {} } }";
    keep_all("panels_inspector_project", snapshot, true);
    snapshot.editor_mode = "animate";
    snapshot.fixture = std::string(document_fixture) + std::string(edit_fixture);
    keep_all("panels_timeline", snapshot, true);
    snapshot.fixture =
        std::string(document_fixture) + std::string(edit_fixture) + "state.selection.entity = 'entity:title'";
    open(R"lua(local model = require("toolbar.timeline.model") model.select_clip("animation:pop", false)
        model.select_clip("animation:fade", true))lua");
    keep_all("panels_timeline_cohort", snapshot, true);
    open(R"lua(local model = require("toolbar.timeline.model") model.select_clip("animation:pop", false)
        local key = model.keyframe_key("animation:pop", "track:s", "keyframe:s1")
        model.selected.keyframes[key] = true
        model.selected.keyframe = { animation = "animation:pop", track = "track:s", keyframe = "keyframe:s1" })lua");
    keep_all("panels_timeline_keyframe", snapshot, true);
}

TEST_F(PanelPicture, DrawsTheProjectGeneratorAndItsReports) {
    LuaSnapshot snapshot(runtime);
    snapshot.fixture = document_fixture;
    open("require('toolbar.generate_project').open()");
    keep_all("panels_generate_project", snapshot);
    open(R"lua(ui.begin_frame({}) require('toolbar.generate_project').overlay({})
               ui.dispatch({}, { response('generate_project.close', { clicked = true }) }))lua");
    snapshot.fixture = std::string(document_fixture) + R"lua(
        state.generation = { generation = 1, state = "finished", provider = "Local generator", stage = "finalize",
            completed_steps = 4, total_steps = 4, message = "Created an editable project with 9 layers",
            diagnostics = { { code = "design", message = "Aurora palette, split layout, Snappy motion" } } }
    )lua";
    keep_all("panels_generation_finished", snapshot);
    snapshot.fixture = std::string(document_fixture) + R"lua(
        state.generation = { generation = 2, state = "failed", provider = "Local generator", stage = "validate",
            completed_steps = 0, total_steps = 4, message = "Check prompt and output settings",
            diagnostics = { { code = "InvalidPrompt", message = "prompt: prompt must not be empty" },
                { code = "InvalidOutput", message = "output.width: width must be between 1 and 8192" } } }
    )lua";
    keep_all("panels_generation_failed", snapshot);
}

} // namespace
} // namespace corvane::editor::test
