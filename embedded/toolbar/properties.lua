-- The inspector of the selection: the arrange panel for several items, the 3D camera or a light, a project, a
-- group's masks, or one entity with its sections.

local entity_sections = require("toolbar.properties.entity")
local intent = require("intent")
local masks = require("toolbar.masks")
local names = require("toolbar.names")
local rows = require("toolbar.properties.rows")
local shape_section = require("toolbar.properties.shape")
local text_section = require("toolbar.properties.text")
local three_d_sections = require("toolbar.properties.three_d")
local scene_lookup = require("toolbar.scene_lookup")
local ui = require("ui")
local controls = require("ui.components")
local i18n = require("ui.i18n")
local theme = require("ui.theme")

local properties = {}

local PROJECT_SIZE_LIMIT = 16384
local ARRANGE_BUTTON_HEIGHT = 28

local alignment_reference = "selection"

local find_by_id = scene_lookup.by_id
local find_project = scene_lookup.project

local function placeholder(state)
    return ui.vstack({
        rows.title(state, "Properties"),
        rows.note(state, "Select an object to inspect it"),
    }, { gap = theme.spacing.sm })
end

-- Arrange -------------------------------------------------------------------------------------------------------

local function arrange_button(state, id, text, make, kind)
    return rows.button(state, id, text, { intent = kind, on_click = make })
        :frame(nil, ARRANGE_BUTTON_HEIGHT):flex(1, 1, 0)
        :justify("center")
end

local function arrange_view(state)
    local function align(id, text)
        return arrange_button(state, id, text, function()
            return intent.align_selection(id, alignment_reference)
        end, "align_selection")
    end
    local function distribute(id, text, axis)
        return arrange_button(state, id, text, function()
            return intent.distribute_selection(axis)
        end, "distribute_selection")
    end
    local gap = { gap = theme.spacing.xs }
    return ui.scope("arrange", function()
        local reference = controls.segmented(state, "reference", {
            { id = "selection", label = "Selection" }, { id = "project", label = "Project" },
        }, alignment_reference, function(id)
            alignment_reference = id
        end)
        -- As wide as its row, so that neither caption is cut.
        reference.style.flex = { grow = 1, shrink = 1, basis = 0 }
        return ui.vstack({
            rows.title(state, "Arrange"),
            rows.row(state, "Reference", reference),
            ui.hstack({ align("left", "Left"), align("horizontal_center", "H Center"), align("right", "Right") }, gap),
            ui.hstack({ align("top", "Top"), align("vertical_center", "V Center"), align("bottom", "Bottom") }, gap),
            ui.hstack({ distribute("distribute_horizontal", "Equal H Gaps", "horizontal"),
                distribute("distribute_vertical", "Equal V Gaps", "vertical") }, gap),
        }, { gap = theme.spacing.sm })
    end)
end

-- Project -------------------------------------------------------------------------------------------------------

local WHITE = { r = 1, g = 1, b = 1, a = 1 }
local BACKGROUND_INTENT = "set_project_background"

local function background_values(project)
    local background = project.background
    if type(background) ~= "table" then
        local color = rows.color(project.background_color, WHITE)
        return { kind = "solid", start = color, ["end"] = rows.copy(color), angle = 0 }
    end
    local start = rows.color(background.start, rows.color(project.background_color, WHITE))
    return {
        kind = background.kind == "solid" and "solid" or "linear_gradient",
        start = start,
        ["end"] = rows.color(background["end"], start),
        angle = rows.clamp(rows.number(background.angle_degrees, 0), 0, 360),
    }
end

local function project_body(state, project)
    local frame = project.frame or {}
    local width = rows.number(frame.max_x, 0) - rows.number(frame.min_x, 0)
    local height = rows.number(frame.max_y, 0) - rows.number(frame.min_y, 0)
    local name = ui.single_line(project.name)
    local background = background_values(project)
    local function send_background(values)
        return intent.set_project_background(project.id, values.kind, values.start, values["end"], values.angle)
    end
    local function background_field(field)
        return function(value)
            return send_background(rows.with(background, field, value))
        end
    end
    local gradient = background.kind ~= "solid"
    local renamable = rows.allows(state, "set_project_name")
    local colors = theme.colors(state)
    local items = {
        rows.title(state, "Properties"),
        rows.section(state, "Project"),
        rows.row(state, "Name", ui.scope("name", function()
            return ui.text_field("field", {
                label = "Name",
                value = name,
                enabled = renamable,
                style = not renamable and { foreground = colors.text_disabled } or nil,
                on_change = function(_, response)
                    local text = response.text
                    if text == name or not names.valid(text) then
                        return nil
                    end
                    return intent.set_project_name(project.id, text)
                end,
                on_commit = function()
                    return intent.commit_edit()
                end,
            }):frame(nil, theme.size.control_height):flex(1, 1, 0)
        end), not renamable),
        rows.numeric(state, "width", "Width", { value = width, places = 1, min = 1,
            max = PROJECT_SIZE_LIMIT, intent = "set_project_size", send = function(value)
                return intent.set_project_size(project.id, value, height)
            end }),
        rows.numeric(state, "height", "Height", { value = height, places = 1,
            min = 1, max = PROJECT_SIZE_LIMIT, intent = "set_project_size", send = function(value)
                return intent.set_project_size(project.id, width, value)
            end }),
        rows.section(state, "Background"),
        rows.segmented(state, "background_kind", "Fill", {
            { id = "solid", label = "Solid" }, { id = "linear_gradient", label = "Gradient" },
        }, background.kind, { intent = BACKGROUND_INTENT, send = function(kind)
            local values = rows.with(background, "kind", kind)
            if kind ~= "solid" and background.kind == "solid" then
                values["end"] = shape_section.gradient_end(background.start)
            end
            return send_background(values)
        end }),
        rows.color_row(state, "start", gradient and "Start" or "Color", background.start,
            { intent = BACKGROUND_INTENT, send = background_field("start") }),
    }
    if gradient then
        items[#items + 1] = rows.color_row(state, "end", "End", background["end"],
            { intent = BACKGROUND_INTENT, send = background_field("end") })
        items[#items + 1] = rows.slider(state, "angle", "Angle", { value = background.angle, min = 0, max = 360,
            step = 1, suffix = "°", intent = BACKGROUND_INTENT, send = background_field("angle") })
    end
    items[#items + 1] = three_d_sections.lights(state, project)
    return rows.scroll(state, "scroll", items)
end

local function project_view(state, project)
    return ui.scope(tostring(project.id), function()
        return project_body(state, project)
    end)
end

-- Entity --------------------------------------------------------------------------------------------------------

local function entity_header(state, context)
    local entity, kind = context.entity, context.kind
    local colors = theme.colors(state)
    local title, detail
    if kind.type == "shape" then
        local geometry = type(kind.geometry) == "table" and kind.geometry.type or "shape"
        title = entity.name ~= nil and entity.name ~= "" and entity.name or i18n.ui(shape_section.capitalised(geometry))
        detail = shape_section.capitalised(geometry)
    else
        title = entity.name ~= nil and entity.name ~= "" and entity.name or i18n.ui("Untitled")
        detail = tostring(kind.type or "")
    end
    title = ui.single_line(title)
    -- The name is the user's own and stays as typed.
    local name = ui.label(""):foreground(colors.text)
    name.text = rows.shorten(title)
    name.style.tooltip = title
    return {
        ui.hstack({
            name,
            ui.spacer(),
            ui.label(detail):foreground(colors.text_secondary),
        }, { gap = theme.spacing.xs, align = "center" }),
        rows.text(state, "Visible", entity.visible == false and "No" or "Yes"),
        rows.text(state, "Layer order", tostring(math.floor(rows.number(entity.z, 0)))),
        rows.text(state, "Transform scale", rows.format(rows.number((entity.transform or {}).scale, 1), 3) .. "x"),
    }
end

local function entity_body(state, project, entity)
    local kind = type(entity.kind) == "table" and entity.kind or {}
    local animate = state.editor_mode == "animate"
    local context = {
        project = project.id,
        project_record = project,
        entity = entity,
        kind = kind,
        animate = animate,
        auto_key = animate and rows.auto_key(),
    }
    local spatial = state.spatial_view == true
    local has_3d = kind.type == "shape" or kind.type == "text"
    local items = { rows.title(state, "Properties") }
    if animate then
        items[#items + 1] = rows.checkbox(state, "auto_key", "Auto-key", "Record property edits", rows.auto_key(), {
            send = rows.set_auto_key,
        })
    end
    items[#items + 1] = entity_header(state, context)
    if spatial and has_3d then
        items[#items + 1] = three_d_sections.entity(state, context)
    end
    if kind.type == "text" then
        items[#items + 1] = text_section.view(state, context)
        items[#items + 1] = entity_sections.transform(state, context)
    else
        items[#items + 1] = entity_sections.transform(state, context)
        if kind.type == "shape" then
            items[#items + 1] = shape_section.view(state, context)
        elseif kind.type == "image" then
            items[#items + 1] = entity_sections.image(state, context)
        end
    end
    if not spatial and has_3d then
        items[#items + 1] = three_d_sections.entity(state, context)
    end
    local track = entity_sections.media_track(state, entity)
    if track ~= nil then
        items[#items + 1] = entity_sections.media(state, context, track)
    end
    items[#items + 1] = entity_sections.effects(state, context)
    return rows.scroll(state, "scroll", items)
end

local function entity_view(state, project, entity)
    return ui.scope(tostring(entity.id), function()
        return entity_body(state, project, entity)
    end)
end

local function light_view(state, project, light)
    return ui.scope("light_3d", function()
        return rows.scroll(state, "scroll", { rows.title(state, "Properties"), ui.scope(tostring(light.id), function()
            return ui.vstack(three_d_sections.light_rows(state, project.id, light), { gap = theme.spacing.xs })
        end) })
    end)
end

local function inspector_view(state)
    local selection = state.selection or {}
    local spatial = state.spatial_selection or {}
    if #(selection.items or {}) >= 2 then
        local capture = masks.capture_view(state)
        if capture == nil then
            return arrange_view(state)
        end
        return ui.vstack({ arrange_view(state), ui.separator(), capture }, { gap = theme.spacing.sm })
    end
    if spatial.kind == "camera" then
        local project = find_project(state, spatial.project)
        if project ~= nil then
            return ui.scope("camera_3d", function()
                return rows.scroll(state, "scroll", three_d_sections.camera(state, project))
            end)
        end
    end
    if spatial.kind == "light" then
        local project = find_project(state, spatial.project)
        local light = project ~= nil and find_by_id(project.lights_3d, spatial.light) or nil
        if light ~= nil then
            return light_view(state, project, light)
        end
    end
    if selection.kind == "project" then
        local project = find_project(state, selection.project)
        if project ~= nil then
            return project_view(state, project)
        end
    end
    local group_view = masks.view(state, state.editor_mode ~= "animate")
    if group_view ~= nil then
        return group_view
    end
    if selection.kind == "entity" then
        local project = find_project(state, selection.project)
        local entity = project ~= nil and find_by_id(project.entities, selection.entity) or nil
        if entity ~= nil then
            return entity_view(state, project, entity)
        end
    end
    return placeholder(state)
end

function properties.view(state)
    return rows.fitted(inspector_view, state)
end

function properties.overlay(_)
    return nil
end

return properties
