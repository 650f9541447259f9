-- The inspector's shape sections: the geometry of the kind, and the appearance with its gradient editor.

local intent = require("intent")
local rows = require("toolbar.properties.rows")
local ui = require("ui")

local shape_section = {}

local COORDINATE_LIMIT = 16384
local ROTATION_LIMIT = 36000
local BORDER_LIMIT = 200
local MIN_BORDER = 0.1
local MAX_STOPS, MIN_STOPS = 4, 2
local MIN_SWEEP = 0.01
local DEFAULT_DASH, DEFAULT_GAP = 8, 4
local GRADIENT_HEIGHT = 54
-- What the appearance rows send, and the rows of the fill's kind and gradient.
local APPEARANCE = "set_shape_appearance_properties"
local PAINT = "set_shape_fill_paint"

local DEFAULT_FILL = { r = 1.0, g = 0.541, b = 0.220, a = 1 }
local DEFAULT_BORDER = { r = 0.85, g = 0.87, b = 0.87, a = 1 }
local GRADIENT_MIX = { r = 0.48, g = 0.24, b = 0.92 }

-- Per entity id: the number of the selected gradient stop.
local selected_gradient_stops = {}

local function capitalised(word)
    word = tostring(word or "")
    return word:sub(1, 1):upper() .. word:sub(2)
end
shape_section.capitalised = capitalised

-- The end colour of a new gradient: 65 % of the start and 35 % of a violet, at the start's alpha.
function shape_section.gradient_end(color)
    return {
        r = color.r * 0.65 + GRADIENT_MIX.r * 0.35,
        g = color.g * 0.65 + GRADIENT_MIX.g * 0.35,
        b = color.b * 0.65 + GRADIENT_MIX.b * 0.35,
        a = color.a,
    }
end

local function mix(a, b, t)
    return { r = a.r + (b.r - a.r) * t, g = a.g + (b.g - a.g) * t, b = a.b + (b.b - a.b) * t,
        a = a.a + (b.a - a.a) * t }
end

-- Geometry --------------------------------------------------------------------------------------------------------

local function geometry_values(geometry)
    local size = geometry.size or {}
    local center = geometry.center or {}
    local radii = geometry.radii or {}
    local from, to = geometry.from or {}, geometry.to or {}
    return {
        geometry = geometry.type,
        width = rows.number(size.width, 1),
        height = rows.number(size.height, 1),
        corner_radius = rows.number(geometry.corner_radius, 0),
        center_x = rows.number(center.x, 0),
        center_y = rows.number(center.y, 0),
        radius_x = rows.number(radii.width, 1),
        radius_y = rows.number(radii.height, 1),
        start_angle_degrees = rows.number(geometry.start_angle_degrees, 0),
        sweep_angle_degrees = rows.number(geometry.sweep_angle_degrees, 360),
        inner_radius = rows.number(geometry.inner_radius, 0),
        outer_radius = rows.number(geometry.outer_radius, 1),
        point_count = rows.number(geometry.point_count, 5),
        rotation_degrees = rows.number(geometry.rotation_degrees, 0),
        x1 = rows.number(from.x, 0),
        y1 = rows.number(from.y, 0),
        x2 = rows.number(to.x, 0),
        y2 = rows.number(to.y, 0),
    }
end

-- The widest border the handlers accept for a geometry.
function shape_section.border_limit(geometry)
    local values = geometry_values(geometry)
    local limit = BORDER_LIMIT
    if geometry.type == "rectangle" or geometry.type == "ellipse" then
        limit = math.min(values.width, values.height) / 2
    elseif geometry.type == "arc" then
        limit = math.min(values.radius_x, values.radius_y)
    elseif geometry.type == "star" then
        limit = values.inner_radius
    end
    return rows.clamp(limit, MIN_BORDER, BORDER_LIMIT)
end

local geometry_rows = {
    rectangle = {
        { "width", "Width", 1, COORDINATE_LIMIT },
        { "height", "Height", 1, COORDINATE_LIMIT },
        { "corner_radius", "Corner radius", 0, function(v) return math.min(v.width, v.height) / 2 end },
    },
    ellipse = { { "width", "Width", 1, COORDINATE_LIMIT }, { "height", "Height", 1, COORDINATE_LIMIT } },
    line = {
        { "x1", "Start X", -COORDINATE_LIMIT, COORDINATE_LIMIT },
        { "y1", "Start Y", -COORDINATE_LIMIT, COORDINATE_LIMIT },
        { "x2", "End X", -COORDINATE_LIMIT, COORDINATE_LIMIT },
        { "y2", "End Y", -COORDINATE_LIMIT, COORDINATE_LIMIT },
    },
    arc = {
        { "center_x", "Center X", -COORDINATE_LIMIT, COORDINATE_LIMIT },
        { "center_y", "Center Y", -COORDINATE_LIMIT, COORDINATE_LIMIT },
        { "radius_x", "Radius X", 0.01, COORDINATE_LIMIT },
        { "radius_y", "Radius Y", 0.01, COORDINATE_LIMIT },
        { "start_angle_degrees", "Start angle", -ROTATION_LIMIT, ROTATION_LIMIT },
        { "sweep_angle_degrees", "Sweep angle", -360, 360 },
        { "inner_radius", "Inner radius", 0, 0.999 },
    },
    star = {
        { "center_x", "Center X", -COORDINATE_LIMIT, COORDINATE_LIMIT },
        { "center_y", "Center Y", -COORDINATE_LIMIT, COORDINATE_LIMIT },
        { "outer_radius", "Outer radius", 0.01, COORDINATE_LIMIT },
        { "inner_radius", "Inner radius", 0.01, function(v) return math.max(0.01, v.outer_radius - 0.01) end },
        { "point_count", "Points", 3, 128 },
        { "rotation_degrees", "Rotation", -ROTATION_LIMIT, ROTATION_LIMIT },
    },
}

local auto_keyed_geometry = { width = true, height = true, corner_radius = true }

-- The complete geometry with one value changed; nothing for a value the shape cannot take.
function shape_section.geometry_edit(values, field, value)
    local edited = rows.with(values, field, value)
    if field == "point_count" then
        edited.point_count = math.floor(value + 0.5)
    end
    if values.geometry == "rectangle" and (field == "width" or field == "height") then
        edited.corner_radius = math.min(edited.corner_radius, math.min(edited.width, edited.height) / 2)
    end
    if values.geometry == "arc" and math.abs(edited.sweep_angle_degrees) < MIN_SWEEP then
        return nil
    end
    return edited
end

local function geometry_section(state, context, geometry)
    local field_rows = geometry_rows[geometry.type]
    if field_rows == nil then
        return nil
    end
    local values = geometry_values(geometry)
    local title = geometry.type == "line" and "Line endpoints" or capitalised(geometry.type)
    local items = { rows.section(state, title) }
    for _, row in ipairs(field_rows) do
        local field, label, min, max = row[1], row[2], row[3], row[4]
        if type(max) == "function" then
            max = max(values)
        end
        local keyed = auto_keyed_geometry[field] and geometry.type ~= "line"
        items[#items + 1] = rows.numeric(state, field, label, {
            value = rows.clamp(values[field], min, math.max(min, max)),
            places = 1,
            min = min,
            max = math.max(min, max),
            intent = "set_shape_geometry_properties",
            keys = keyed and field or nil,
            send = function(value)
                if context.animate then
                    return intent.auto_key_scalar_property(context.project, context.entity.id, field, value,
                        context.auto_key)
                end
                local edited = shape_section.geometry_edit(values, field, value)
                if edited == nil then
                    return nil
                end
                return intent.set_shape_geometry_properties(context.project, context.entity.id, edited)
            end,
        })
    end
    return items
end

-- Appearance ------------------------------------------------------------------------------------------------------

local function stops_of(fill)
    local stops = {}
    for _, stop in ipairs(fill and fill.stops or {}) do
        stops[#stops + 1] = { offset = rows.clamp(rows.number(stop.offset, 0), 0, 1),
            color = rows.color(stop.color, DEFAULT_FILL) }
    end
    return stops
end

local function appearance_values(kind)
    local fill, stroke = kind.fill, kind.stroke
    return {
        fill_enabled = type(fill) == "table",
        fill = rows.color(fill, DEFAULT_FILL),
        fill_kind = type(fill) == "table" and fill.kind or "solid",
        fill_stops = stops_of(fill),
        fill_angle_degrees = rows.clamp(rows.number(fill and fill.angle_degrees, 0), 0, 360),
        fill_center_x = rows.clamp(rows.number(fill and fill.center_x, 0.5), 0, 1),
        fill_center_y = rows.clamp(rows.number(fill and fill.center_y, 0.5), 0, 1),
        fill_radius = rows.clamp(rows.number(fill and fill.radius, 0.5), 0.01, 2),
        border_enabled = type(stroke) == "table",
        border = rows.color(stroke, DEFAULT_BORDER),
        border_width = rows.number(stroke and stroke.width, 1),
        border_alignment = stroke and stroke.alignment or "center",
        border_cap = stroke and stroke.cap or "butt",
        border_join = stroke and stroke.join or "miter",
        border_miter_limit = rows.number(stroke and stroke.miter_limit, 4),
        border_dash_pattern = rows.copy(stroke and stroke.dash_pattern or {}),
        border_dash_offset = rows.number(stroke and stroke.dash_offset, 0),
    }
end

local function copy_stops(stops)
    local copy = {}
    for index, stop in ipairs(stops) do
        copy[index] = { offset = stop.offset, color = rows.copy(stop.color) }
    end
    return copy
end

-- The fill paint with a new kind: solid takes the first stop's colour, a gradient gets two stops if it lacks them.
function shape_section.with_fill_kind(values, kind)
    local edited = rows.copy(values)
    edited.fill_kind = kind
    edited.fill_stops = copy_stops(values.fill_stops)
    if kind == "solid" then
        if #values.fill_stops > 0 then
            edited.fill = rows.copy(values.fill_stops[1].color)
        end
    elseif #edited.fill_stops < MIN_STOPS then
        edited.fill_stops = {
            { offset = 0, color = rows.copy(values.fill) },
            { offset = 1, color = shape_section.gradient_end(values.fill) },
        }
    end
    return edited
end

-- A stop inserted at an offset, coloured between its neighbours; the new stop's number comes second.
function shape_section.insert_stop(stops, offset)
    if #stops >= MAX_STOPS then
        return nil
    end
    offset = rows.clamp(offset, 0, 1)
    local index = #stops + 1
    for position, stop in ipairs(stops) do
        if stop.offset > offset then
            index = position
            break
        end
    end
    local left = stops[index - 1] or stops[index]
    local right = stops[index] or stops[index - 1]
    local span = right.offset - left.offset
    local t = span > 0 and rows.clamp((offset - left.offset) / span, 0, 1) or 0
    local edited = copy_stops(stops)
    table.insert(edited, index, { offset = offset, color = mix(left.color, right.color, t) })
    return edited, index
end

-- "Add stop": the middle of the widest gap, the first on a tie, with the average colour.
function shape_section.add_stop(stops)
    if #stops >= MAX_STOPS or #stops < 2 then
        return nil
    end
    local widest, gap = 1, -1
    for index = 1, #stops - 1 do
        local width = stops[index + 1].offset - stops[index].offset
        if width > gap then
            widest, gap = index, width
        end
    end
    local left, right = stops[widest], stops[widest + 1]
    local edited = copy_stops(stops)
    table.insert(edited, widest + 1, { offset = (left.offset + right.offset) / 2, color = mix(left.color, right.color,
        0.5) })
    return edited, widest + 1
end

function shape_section.remove_stop(stops, index)
    if #stops <= MIN_STOPS then
        return nil
    end
    local edited = copy_stops(stops)
    table.remove(edited, index)
    return edited, math.min(index, #edited)
end

local function selected_stop(entity_id, count)
    local index = rows.clamp(selected_gradient_stops[entity_id] or 1, 1, math.max(1, count))
    selected_gradient_stops[entity_id] = index
    return index
end

local function gradient_rows(state, context, values, send_paint)
    local entity_id = context.entity.id
    local stops = values.fill_stops
    local selected = selected_stop(entity_id, #stops)
    local function with_stops(edited, index)
        if edited == nil then
            return nil
        end
        selected_gradient_stops[entity_id] = index
        return send_paint(rows.with(values, "fill_stops", edited))
    end
    local widget_stops = {}
    for index, stop in ipairs(stops) do
        widget_stops[index] = { id = "stop_" .. index, offset = stop.offset, color = rows.shown_color(stop.color) }
    end
    local function stop_index(item)
        return tonumber(tostring(item or ""):match("^stop_(%d+)$"))
    end
    local items = {
        ui.hstack({ ui.gradient_editor("stops", {
            label = "Gradient stops",
            stops = widget_stops,
            selected = "stop_" .. selected,
            on_drag_started = function(_, response)
                local index = stop_index(response.item)
                if index ~= nil then
                    selected_gradient_stops[entity_id] = index
                end
            end,
            on_change = function(_, response)
                if response.inserted then
                    if response.value == nil then
                        return nil
                    end
                    return with_stops(shape_section.insert_stop(stops, response.value))
                end
                local index = stop_index(response.item)
                if index == nil or stops[index] == nil then
                    return nil
                end
                if response.removed then
                    return with_stops(shape_section.remove_stop(stops, index))
                end
                if response.value == nil then
                    return nil
                end
                local edited = copy_stops(stops)
                edited[index].offset = rows.clamp(response.value, 0, 1)
                return with_stops(edited, index)
            end,
            on_commit = function()
                return intent.commit_edit()
            end,
        }):frame(nil, GRADIENT_HEIGHT):flex(1, 1, 0) }),
    }
    local stop = stops[selected]
    items[#items + 1] = rows.color_row(state, "stop_color", "Stop " .. selected, stop.color, { intent = PAINT,
        send = function(color)
        local edited = copy_stops(stops)
        edited[selected].color = color
        return with_stops(edited, selected)
    end })
    local low = selected > 1 and stops[selected - 1].offset or 0
    local high = selected < #stops and stops[selected + 1].offset or 1
    items[#items + 1] = rows.slider(state, "position", "Position", { value = stop.offset * 100, min = low * 100,
        max = math.max(low, high) * 100, step = 0.1, places = 1, suffix = "%", intent = PAINT, send = function(percent)
            local edited = copy_stops(stops)
            edited[selected].offset = rows.clamp(percent / 100, low, high)
            return with_stops(edited, selected)
        end })
    items[#items + 1] = rows.button_line(state, {
        rows.button(state, "add_stop", "Add stop", { enabled = #stops < MAX_STOPS, intent = PAINT, on_click = function()
            return rows.committed(with_stops(shape_section.add_stop(stops)))
        end }),
        rows.button(state, "remove_stop", "Remove stop", { enabled = #stops > MIN_STOPS, intent = PAINT,
            on_click = function()
            return rows.committed(with_stops(shape_section.remove_stop(stops, selected)))
        end }),
    }, { "Add stop", "Remove stop" })
    if values.fill_kind == "linear_gradient" then
        items[#items + 1] = rows.slider(state, "angle", "Angle", { value = values.fill_angle_degrees, min = 0,
            max = 360, step = 1, suffix = "°", intent = PAINT, send = function(value)
                return send_paint(rows.with(values, "fill_angle_degrees", value))
            end })
    else
        local function percent_slider(id, label, field, min, max)
            return rows.slider(state, id, label, { value = values[field] * 100, min = min, max = max, step = 1,
                suffix = "%", intent = PAINT, send = function(value)
                    return send_paint(rows.with(values, field, value / 100))
                end })
        end
        items[#items + 1] = percent_slider("center_x", "Center X", "fill_center_x", 0, 100)
        items[#items + 1] = percent_slider("center_y", "Center Y", "fill_center_y", 0, 100)
        items[#items + 1] = percent_slider("radius", "Radius", "fill_radius", 1, 200)
    end
    return items
end

local function appearance_section(state, context, kind)
    local values = appearance_values(kind)
    local project, entity = context.project, context.entity.id
    local editing = not context.animate
    local keying = context.animate and context.auto_key
    local is_line = kind.geometry.type == "line"
    local gradient = values.fill_enabled and values.fill_kind ~= "solid"
    local limit = shape_section.border_limit(kind.geometry)
    local function send_appearance(field)
        return function(value)
            local edited = rows.with(values, field, value)
            -- A border that stands goes back as it is, however wide a file made it.
            if field == "border_width" or field == "border_enabled" then
                edited.border_width = rows.clamp(edited.border_width, MIN_BORDER, limit)
            end
            return intent.set_shape_appearance_properties(project, entity, edited)
        end
    end
    local function send_paint(edited)
        return intent.set_shape_fill_paint(project, entity, edited)
    end
    local function auto_key_color(property)
        return function(color)
            return intent.auto_key_color_property(project, entity, property, color, context.auto_key)
        end
    end
    local items = { rows.section(state, "Appearance") }
    if not is_line then
        if editing and gradient then
            items[#items + 1] = rows.checkbox(state, "fill_enabled", "Fill", "Enabled", true, { intent = PAINT,
                send = function(value)
                    return send_paint(rows.with(values, "fill_enabled", value))
                end })
        elseif editing or keying then
            items[#items + 1] = rows.toggled_color_row(state, "fill", "Fill", values.fill_enabled, values.fill, {
                toggle_intent = PAINT,
                toggle = function(value)
                    return send_paint(rows.with(values, "fill_enabled", value))
                end,
                intent = APPEARANCE,
                keys = "fill_color",
                color_enabled = true,
                send = keying and auto_key_color("fill_color") or send_appearance("fill"),
            })
        end
        if editing and values.fill_enabled then
            items[#items + 1] = rows.segmented(state, "fill_kind", "Type", {
                { id = "solid", label = "Solid" }, { id = "linear_gradient", label = "Linear" },
                { id = "radial_gradient", label = "Radial" },
            }, values.fill_kind, { intent = PAINT, send = function(choice)
                return send_paint(shape_section.with_fill_kind(values, choice))
            end })
            if gradient and #values.fill_stops >= MIN_STOPS then
                for _, row in ipairs(gradient_rows(state, context, values, send_paint)) do
                    items[#items + 1] = row
                end
            end
        end
    end
    if editing or keying then
        items[#items + 1] = rows.toggled_color_row(state, "border", "Border", values.border_enabled, values.border, {
            toggle_intent = APPEARANCE,
            toggle = send_appearance("border_enabled"),
            intent = APPEARANCE,
            keys = "stroke_color",
            color_enabled = true,
            send = keying and auto_key_color("stroke_color") or send_appearance("border"),
        })
    end
    if values.border_enabled and (editing or keying) then
        items[#items + 1] = rows.numeric(state, "border_width", "Border width", {
            value = values.border_width, places = 1, min = MIN_BORDER, max = limit, intent = APPEARANCE,
            keys = "stroke_width", send = function(value)
                if keying then
                    return intent.auto_key_scalar_property(project, entity, "stroke_width", value, context.auto_key)
                end
                return send_appearance("border_width")(value)
            end,
        })
    end
    if editing then
        local bordered = values.border_enabled
        local dashed = #values.border_dash_pattern > 0
        items[#items + 1] = rows.segmented(state, "alignment", "Alignment", {
            { id = "inside", label = "Inside" }, { id = "center", label = "Center" },
            { id = "outside", label = "Outside" },
        }, values.border_alignment, { enabled = bordered, intent = APPEARANCE,
            send = send_appearance("border_alignment") })
        items[#items + 1] = rows.segmented(state, "cap", "Cap", {
            { id = "butt", label = "Butt" }, { id = "round", label = "Round" }, { id = "square", label = "Square" },
        }, values.border_cap, { enabled = bordered, intent = APPEARANCE,
            send = send_appearance("border_cap") })
        items[#items + 1] = rows.segmented(state, "join", "Join", {
            { id = "bevel", label = "Bevel" }, { id = "miter", label = "Miter" }, { id = "round", label = "Round" },
        }, values.border_join, { enabled = bordered, intent = APPEARANCE,
            send = send_appearance("border_join") })
        items[#items + 1] = rows.numeric(state, "miter_limit", "Miter limit", {
            value = rows.clamp(values.border_miter_limit, 1, 64), places = 1, min = 1, max = 64,
            enabled = bordered and values.border_join == "miter", intent = APPEARANCE,
            send = send_appearance("border_miter_limit") })
        items[#items + 1] = rows.checkbox(state, "dashed", "Dashed", "Enabled", dashed, { enabled = bordered,
            intent = APPEARANCE, send = function(value)
                return send_appearance("border_dash_pattern")(value and { DEFAULT_DASH, DEFAULT_GAP } or {})
            end })
        local pattern = values.border_dash_pattern
        local dash = rows.number(pattern[1], DEFAULT_DASH)
        local gap = rows.number(pattern[2], DEFAULT_GAP)
        local function dash_send(index)
            return function(value)
                local edited = { dash, gap }
                edited[index] = value
                return send_appearance("border_dash_pattern")(edited)
            end
        end
        local dash_enabled = bordered and dashed
        items[#items + 1] = rows.numeric(state, "dash", "Dash", { value = rows.clamp(dash, MIN_BORDER, 200),
            places = 1, min = MIN_BORDER, max = 200, enabled = dash_enabled, intent = APPEARANCE, send = dash_send(1) })
        items[#items + 1] = rows.numeric(state, "gap", "Gap", { value = rows.clamp(gap, MIN_BORDER, 200), places = 1,
            min = MIN_BORDER, max = 200, enabled = dash_enabled, intent = APPEARANCE, send = dash_send(2) })
        items[#items + 1] = rows.numeric(state, "dash_offset", "Dash offset", { value = values.border_dash_offset,
            places = 1, min = -10000, max = 10000, enabled = dash_enabled, intent = APPEARANCE,
            send = send_appearance("border_dash_offset") })
    end
    return items
end

function shape_section.view(state, context)
    local kind = context.kind
    if type(kind.geometry) ~= "table" then
        return nil
    end
    return { geometry_section(state, context, kind.geometry), appearance_section(state, context, kind) }
end

return shape_section
