-- The root of the editor's interface: the hub, the 3D workspace, or the workspace in edit or animate mode, as
-- one dock with floating chrome around it and the overlays of the other panels on top.

local actions = require("toolbar.actions")
local autosave_notice = require("toolbar.autosave_notice")
local components = require("toolbar.debug")
local export = require("toolbar.export")
local font_library = require("toolbar.font_library")
local generate_project = require("toolbar.generate_project")
local generation_report = require("toolbar.generation_report")
local hub = require("toolbar.hub")
local import_report = require("toolbar.import_report")
local intent = require("intent")
local intent_mode = require("intent.mode")
local menu = require("toolbar.menu")
local new_project = require("toolbar.new_project")
local presets = require("toolbar.presets")
local primitives = require("toolbar.primitives")
local properties = require("toolbar.properties")
local resources = require("toolbar.resources")
local timeline = require("toolbar.timeline")
local templates = require("toolbar.templates")
local three_d = require("toolbar.three_d")
local tools = require("toolbar.tools")
local theme = require("ui.theme")
local ui = require("ui")
local i18n = require("ui.i18n")
local icons = require("ui.icons")
local controls = require("ui.components")

local toolbar = {}

local MIN_VIEWPORT_WIDTH = 800
local DEFAULT_VIEWPORT_WIDTH = 1280
local DEFAULT_VIEWPORT_HEIGHT = 720
local MIN_ANIMATE_INSPECTOR_HEIGHT = 140
local DIVIDER_WIDTH = theme.size.dock_divider_width
local CHROME_TOP = theme.spacing.app
local TOOLS_TOP = 54

local function viewport_width(state)
    local viewport = state.viewport
    local width = viewport ~= nil and viewport.width or DEFAULT_VIEWPORT_WIDTH
    return math.max(MIN_VIEWPORT_WIDTH, width)
end

local function editor_mode(state)
    return state.editor_mode == "animate" and "animate" or "edit"
end

local function column_widths(width)
    local left = math.max(220, math.min(300, 0.2 * width))
    local right = math.max(240, math.min(340, 0.24 * width))
    return left, right
end

local function horizontal_split(id, second_extent, first, second)
    return ui.dock_split(id, {
        axis = "horizontal",
        divider_width = DIVIDER_WIDTH,
        preferred_second_extent = second_extent,
        first = first,
        second = second,
    })
end

-- A rule between groups of a toolbar row, as tall as the icons beside it.
local function divider()
    return ui.separator():frame(1, 16)
end

local function shell_bar(id)
    return ui.dock_fixed(id, 1, ui.spacer())
end

local function inspector_view(state, colors)
    local header = ui.label("Inspector")
        :foreground(colors.text)
        :frame(nil, 30)
        :padding({ x = 12, y = 0 })
        :flex(0, 0, 30)
        :background(colors.top_panel)
    -- Rounded like the card it heads, whose clip is square.
    header.style.corner_radii = theme.top_corner_radii()
    return ui.vstack({
        header,
        ui.separator(),
        ui.vstack({ resources.view(state) }, { padding = theme.spacing.sm }),
    }, (function()
        local style = theme.card_style(state)
        style.gap = 0
        return style
    end)())
end

local function layers_panel(state, id)
    return ui.dock_panel(id, {
        kind = "component_tree",
        title = i18n.t(state, "layers"),
        minimum = { width = 180, height = 120 },
        height = "content",
        content = ui.dock_content.ui(components.view(state)),
    })
end

local function canvas_panel(id, minimum)
    return ui.dock_panel(id, {
        kind = "canvas",
        minimum = minimum,
        removable = false,
        content = ui.dock_content.native_canvas,
    })
end

-- The timeline, beside the animation inspector when there is one.
local function timeline_row(state, colors, right_width)
    local panel = ui.dock_panel("workspace.timeline", {
        kind = "timeline",
        title = i18n.t(state, "timeline"),
        background = colors.timeline_panel,
        minimum = { width = 240, height = 140 },
        content = ui.dock_content.ui(timeline.view(state)),
    })
    local inspector = timeline.inspector(state)
    if inspector == nil then
        return panel
    end
    return horizontal_split("workspace.timeline_properties", right_width, panel,
        ui.dock_panel("workspace.animation_properties", {
            kind = "utility",
            title = i18n.t(state, "animation_properties"),
            background = colors.timeline_panel,
            minimum = { width = 240, height = 140 },
            content = ui.dock_content.ui(inspector),
        }))
end

local function has_selection(state)
    local selection = state.selection
    return selection ~= nil and selection.kind ~= nil and selection.kind ~= "none"
end

local function inspector_panel(state, colors, minimum, height)
    return ui.dock_panel("workspace.properties", {
        kind = "utility",
        title = "Inspector",
        minimum = minimum,
        height = height,
        content = ui.dock_content.ui(inspector_view(state, colors)),
    })
end

-- In animate mode the inspector records property edits as keyframes, so with a selection it stands under the
-- animations, sharing their column about evenly with them; it scrolls within its half.
local function animate_column(state, colors)
    local animations = ui.dock_panel("workspace.animations", {
        kind = "utility",
        title = i18n.t(state, "animations"),
        minimum = { width = 220, height = 100 },
        content = ui.dock_content.ui(presets.view(state)),
    })
    if not has_selection(state) then
        return animations
    end
    local viewport_height = state.viewport ~= nil and state.viewport.height or DEFAULT_VIEWPORT_HEIGHT
    local column = viewport_height - theme.size.top_bar_height - theme.size.timeline_height - DIVIDER_WIDTH
        - 2 * theme.size.dock_panel_inset
    return ui.dock_split("workspace.animations_and_properties", {
        axis = "vertical",
        divider_width = DIVIDER_WIDTH,
        preferred_second_extent = math.max(MIN_ANIMATE_INSPECTOR_HEIGHT, 0.5 * column),
        first = animations,
        second = inspector_panel(state, colors, { width = 220, height = MIN_ANIMATE_INSPECTOR_HEIGHT }),
    })
end

local function right_panel(state, colors, mode)
    if mode == "animate" then
        return animate_column(state, colors)
    end
    if not has_selection(state) then
        return nil
    end
    return inspector_panel(state, colors, { width = 200, height = 120 }, "content")
end

local function workspace_graph(state, colors, width, mode)
    local left_width, right_width = column_widths(width)
    local canvas = canvas_panel("workspace.canvas", { width = 280, height = 180 })
    local right = right_panel(state, colors, mode)
    local main = canvas
    if right ~= nil then
        main = horizontal_split("workspace.canvas_and_right", right_width, canvas, right)
    end
    local columns = horizontal_split("workspace.columns", math.max(480, width - left_width),
        layers_panel(state, "workspace.layers"), main)
    if mode ~= "animate" then
        return columns
    end
    return ui.dock_split("workspace.timeline_row", {
        axis = "vertical",
        divider_width = DIVIDER_WIDTH,
        preferred_second_extent = theme.size.timeline_height,
        first = columns,
        second = timeline_row(state, colors, right_width),
    })
end

-- A segment keeps its width unless its caption, translated, needs more beside its icon.
local function segment_width(width, label)
    return math.max(width, controls.caption_width({ label }, true))
end

local function mode_switch(state, mode)
    return controls.segmented(state, "workspace_mode", {
        { id = "edit", label = "Edit", icon = icons.pencil, width = segment_width(76, "Edit"),
            tooltip = "Edit objects" },
        { id = "animate", label = "Animate", icon = icons.animation, width = segment_width(96, "Animate"),
            tooltip = "Animate objects" },
    }, mode, function(id)
        return intent.set_editor_mode(id)
    end)
end

local function chrome_area(state, id, anchor, margin, child)
    return ui.area({ id = id, anchor = anchor, margin = margin, style = theme.popover_style(state) }, child)
end

local function workspace(state, colors, width)
    local mode = editor_mode(state)
    local inset = state.viewport ~= nil and state.viewport.window_controls_inset or 0
    local row = { gap = theme.spacing.xs, align = "center" }
    local tool_row = { tools.view(state, { horizontal = true }) }
    -- The buttons that add objects stand in the row where the editor runs what they send.
    local function offer(sends, view)
        if intent_mode.allows(state, sends) then
            tool_row[#tool_row + 1] = divider()
            tool_row[#tool_row + 1] = view(state, { horizontal = true })
        end
    end
    offer({ "add_primitive", "import_image" }, primitives.view)
    offer({ "add_3d_primitive", "import_mesh_3d", "add_light_3d" }, three_d.view)
    -- The windows of the menus make what the mode may refuse (projects, templates, fonts): there they stand aside
    -- with what was typed in them, as those menus do, rather than take work the editor drops.
    local function offered(sends, overlay)
        return intent_mode.allows(state, sends) and overlay(state) or nil
    end
    return ui.commands({
        ui.dock({
            id = "shell",
            style = theme.dock_style(state),
            divider_color = colors.divider,
            floating = { panel_inset = theme.size.dock_panel_inset, top_inset = theme.size.top_bar_height },
            top_bar = shell_bar("shell.top_bar"),
            tool_rail = shell_bar("shell.tool_rail"),
            root = workspace_graph(state, colors, width, mode),
        }),
        chrome_area(state, "shell.top_left", "left_top", { x = inset + CHROME_TOP, y = CHROME_TOP }, menu.view(state)),
        chrome_area(state, "shell.mode", "center_top", { x = 0, y = CHROME_TOP },
            ui.hstack({ mode_switch(state, mode), divider(), actions.view(state) }, row)),
        chrome_area(state, "shell.tools", "center_top", { x = 0, y = TOOLS_TOP }, ui.hstack(tool_row, row)),
        chrome_area(state, "shell.top_right", "right_top", { x = -CHROME_TOP, y = CHROME_TOP },
            ui.hstack({ export.toolbar_button(state) }, { gap = theme.spacing.sm, align = "center" })),
        controls.overlay(),
        properties.overlay(state),
        menu.overlay(state),
        offered("create_project_with_size", new_project.overlay),
        offered("generate_project", generate_project.overlay),
        export.overlay(state),
        offered({ "load_font_catalog", "download_font" }, font_library.overlay),
        offered("instantiate_template_with_replacements", templates.overlay),
        import_report.overlay(state),
        generation_report.overlay(state),
        autosave_notice.overlay(state),
    })
end

local function spatial_graph(state, colors, width)
    local left_width, right_width = column_widths(width)
    local properties_panel = ui.dock_panel("spatial.properties", {
        kind = "utility",
        title = "Inspector",
        minimum = { width = 220, height = 160 },
        content = ui.dock_content.ui(inspector_view(state, colors)),
    })
    local canvas_and_properties = horizontal_split("spatial.canvas_and_properties", right_width,
        canvas_panel("spatial.canvas", { width = 320, height = 240 }), properties_panel)
    return horizontal_split("spatial.columns", math.max(520, width - left_width), layers_panel(state, "spatial.layers"),
        canvas_and_properties)
end

local function spatial_tools(state)
    local helpers_visible = state.spatial_helpers_visible == true
    return ui.hstack({
        tools.view(state, { horizontal = true, include_pen = false, spatial = true }),
        controls.segmented(state, "transform_space", {
            { id = "global", label = "Global", width = 62, tooltip = "Align gizmos to the scene axes" },
            { id = "local", label = "Local", width = 56, tooltip = "Align gizmos to the selected object" },
        }, state.spatial_transform_space or "global", function(id)
            return intent.set_spatial_transform_space(id)
        end, { height = theme.size.control_height, reselect = false }),
        divider(),
        three_d.view(state),
        divider(),
        ui.button("show_helpers", {
            icon = icons.eye,
            selected = helpers_visible,
            quiet = true,
            style = theme.icon_button_style(state, helpers_visible),
            tooltip = "Show all camera and light helpers",
            on_click = function()
                return intent.set_spatial_helpers_visible(not helpers_visible)
            end,
        }):frame(theme.size.control_height, theme.size.control_height):padding(0),
    }, { gap = theme.spacing.xs, align = "center" })
end

local function spatial_workspace(state, colors, width)
    return ui.commands({
        ui.dock({
            id = "spatial_shell",
            style = theme.dock_style(state),
            divider_color = colors.divider,
            floating = { panel_inset = theme.size.dock_panel_inset, top_inset = 1 },
            top_bar = shell_bar("spatial.top_bar"),
            tool_rail = shell_bar("spatial.tool_rail"),
            root = spatial_graph(state, colors, width),
        }),
        chrome_area(state, "spatial.tools", "center_top", { x = 0, y = TOOLS_TOP }, spatial_tools(state)),
        controls.overlay(),
        properties.overlay(state),
    })
end

function toolbar.view(state)
    controls.begin_frame(state)
    if state.hub ~= nil and state.hub.visible == true then
        return hub.view(state)
    end
    local colors = theme.colors(state)
    local width = viewport_width(state)
    if state.spatial_view == true then
        return spatial_workspace(state, colors, width)
    end
    return workspace(state, colors, width)
end

return toolbar
