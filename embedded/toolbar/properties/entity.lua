-- The inspector's sections of any entity: transform, image, media and effects.

local intent = require("intent")
local rows = require("toolbar.properties.rows")
local ui = require("ui")
local theme = require("ui.theme")

local entity_sections = {}

-- A layer may stand wherever a document can hold it, turned as far: a long drag at the lowest zoom takes it far out.
local POSITION_LIMIT = rows.FLOAT_LIMIT
local ROTATION_LIMIT = math.deg(rows.FLOAT_LIMIT)
local SIZE_LIMIT = 16384

local WHITE = { r = 1, g = 1, b = 1, a = 1 }
local BLACK = { r = 0, g = 0, b = 0, a = 1 }

local function transform_values(entity)
    local transform = entity.transform or {}
    return {
        x = rows.number(transform.x, 0),
        y = rows.number(transform.y, 0),
        scale = rows.number(transform.scale, 1),
        rotation_degrees = math.deg(rows.number(transform.rotation, 0)),
        -- As it stands, past 0..1 as a file may fade a layer, which the slider shows at its nearest end.
        opacity = rows.number(transform.opacity, 1),
    }
end

local auto_key_properties = {
    x = "position_x",
    y = "position_y",
    scale = "scale",
    rotation_degrees = "rotation",
    opacity = "opacity",
}

function entity_sections.transform(state, context)
    local entity = context.entity
    local values = transform_values(entity)
    local edit = "set_entity_transform_properties"
    local function send(field)
        return function(value)
            if context.animate then
                local keyed = field == "rotation_degrees" and math.rad(value) or value
                return intent.auto_key_scalar_property(context.project, entity.id, auto_key_properties[field], keyed,
                    context.auto_key)
            end
            return intent.set_entity_transform_properties(context.project, entity.id, rows.with(values, field, value))
        end
    end
    local is_shape = context.kind.type == "shape"
    local items = { rows.section(state, "Transform") }
    if is_shape or context.animate then
        items[#items + 1] = rows.numeric(state, "x", "X", { value = values.x, places = 1, min = -POSITION_LIMIT,
            max = POSITION_LIMIT, intent = edit, keys = "position_x", send = send("x") })
        items[#items + 1] = rows.numeric(state, "y", "Y", { value = values.y, places = 1, min = -POSITION_LIMIT,
            max = POSITION_LIMIT, intent = edit, keys = "position_y", send = send("y") })
    end
    if context.animate then
        items[#items + 1] = rows.numeric(state, "scale", "Scale", { value = values.scale, places = 2, min = 0,
            max = 1000, intent = edit, keys = "scale", send = send("scale") })
    end
    if is_shape then
        items[#items + 1] = rows.numeric(state, "rotation", "Rotation", { value = values.rotation_degrees, places = 1,
            min = -ROTATION_LIMIT, max = ROTATION_LIMIT, intent = edit, keys = "rotation",
            send = send("rotation_degrees") })
    else
        local reach = math.max(360, 1.25 * math.abs(values.rotation_degrees))
        items[#items + 1] = rows.slider(state, "rotation", "Rotation", { value = values.rotation_degrees,
            min = -reach, max = reach, step = 1, suffix = " deg", intent = edit, keys = "rotation",
            send = send("rotation_degrees") })
    end
    items[#items + 1] = rows.slider(state, "opacity", "Opacity", { value = values.opacity, min = 0, max = 1,
        step = 0.01, places = 2, intent = edit, keys = "opacity", send = send("opacity") })
    return items
end

function entity_sections.image(state, context)
    local kind = context.kind
    local intrinsic = kind.intrinsic_size or {}
    local display = kind.display_size or intrinsic
    -- Sent back as they stand with a change of another row, whatever the sliders reach.
    local values = {
        width = rows.number(display.width, 1),
        height = rows.number(display.height, 1),
        opacity = rows.number(kind.opacity, 1),
    }
    local function send(field)
        return function(value)
            if context.animate then
                if field == "opacity" then
                    return nil
                end
                return intent.auto_key_scalar_property(context.project, context.entity.id, field, value,
                    context.auto_key)
            end
            return intent.set_image_properties(context.project, context.entity.id, rows.with(values, field, value))
        end
    end
    local edit = "set_image_properties"
    local items = { rows.section(state, "Image") }
    -- A picture of its own, such as a template's media slot, is replaced here; a video's poster goes with its media.
    if entity_sections.media_track(state, context.entity) == nil then
        local replaces = rows.allows(state, "replace_image")
        items[#items + 1] = rows.row(state, "Image", rows.button(state, "replace_image", "Replace", {
            intent = "replace_image",
            on_click = function()
                return intent.replace_image(context.project, context.entity.id)
            end,
        }):flex(1, 1, 0), not replaces)
    end
    local shown = {
        rows.text(state, "Format", tostring(kind.format or "")),
        rows.text(state, "Intrinsic width", rows.format(rows.number(intrinsic.width, 0), 1) .. " px"),
        rows.text(state, "Intrinsic height", rows.format(rows.number(intrinsic.height, 0), 1) .. " px"),
        rows.slider(state, "width", "Width", { value = values.width, min = 1, max = SIZE_LIMIT, step = 1,
            suffix = " px", intent = edit, keys = "width", send = send("width") }),
        rows.slider(state, "height", "Height", { value = values.height, min = 1, max = SIZE_LIMIT, step = 1,
            suffix = " px", intent = edit, keys = "height", send = send("height") }),
        -- An image's own opacity is no property that a keyframe holds.
        rows.slider(state, "image_opacity", "Image opacity", { value = values.opacity, min = 0, max = 1, step = 0.01,
            places = 2, intent = edit, send = send("opacity") }),
    }
    for _, row in ipairs(shown) do
        items[#items + 1] = row
    end
    return items
end

function entity_sections.media_track(state, entity)
    for _, track in ipairs((state.timeline or {}).media_tracks or {}) do
        if track.target == entity.id then
            return track
        end
    end
end

function entity_sections.media(state, context, track)
    local source = math.max(0.001, rows.number(track.source_duration_seconds, 0.001))
    local values = {
        start_seconds = rows.number(track.start_seconds, 0),
        trim_start_seconds = rows.number(track.trim_start_seconds, 0),
        trim_end_seconds = rows.number(track.trim_end_seconds, source),
        playback_rate = rows.number(track.playback_rate, 1),
        end_behavior = track.end_behavior or "stop",
        muted = track.muted == true,
        volume = rows.number(track.volume, 1),
        solo = track.solo == true,
    }
    local function send(field)
        return function(value)
            return intent.set_media_track_properties(context.project, track.id, rows.with(values, field, value))
        end
    end
    local codec = table.concat(rows.list(track.codec ~= "" and track.codec or nil,
        track.container ~= "" and track.container or nil), " / ")
    return {
        rows.section(state, "Media"),
        rows.text(state, "Type", tostring(track.kind or "")),
        rows.text(state, "Codec", codec),
        rows.numeric(state, "start", "Start", { value = values.start_seconds, places = 3, min = 0, max = 86400,
            send = send("start_seconds") }),
        rows.numeric(state, "trim_start", "Trim start", { value = values.trim_start_seconds, places = 3, min = 0,
            max = source, send = send("trim_start_seconds") }),
        rows.numeric(state, "trim_end", "Trim end", { value = values.trim_end_seconds, places = 3,
            min = math.min(0.001, source), max = source, send = send("trim_end_seconds") }),
        rows.numeric(state, "rate", "Rate", { value = values.playback_rate, places = 2, min = 0.01, max = 32,
            send = send("playback_rate") }),
        rows.segmented(state, "end_behavior", "At end", {
            { id = "stop", label = "Stop" }, { id = "loop", label = "Loop" }, { id = "freeze", label = "Freeze" },
        }, values.end_behavior, { send = send("end_behavior") }),
        rows.checkbox(state, "muted", "Muted", "Muted", values.muted, { send = send("muted") }),
        rows.numeric(state, "volume", "Volume", { value = values.volume, places = 2, min = 0, max = 1,
            send = send("volume") }),
        rows.checkbox(state, "solo", "Solo", "Solo", values.solo, { send = send("solo") }),
    }
end

local effect_titles = {
    glow = "Glow",
    layer_blur = "Layer Blur",
    drop_shadow = "Drop Shadow",
    background_blur = "Background Blur",
    glass = "Glass",
    displacement = "Displacement",
    bulge = "Bulge",
}

local function animate_button(state, context, effect, parameter)
    if not context.animate then
        return nil
    end
    return ui.scope(parameter, function()
        return rows.button(state, "animate", "Animate", { intent = "animate_effect_parameter", on_click = function()
            return intent.animate_effect_parameter(context.project, context.entity.id, effect.id, parameter)
        end })
    end)
end

local function with_animate(state, context, effect, parameter, row)
    local button = animate_button(state, context, effect, parameter)
    if button == nil then
        return row
    end
    return ui.hstack({ ui.hstack({ row }, { flex = { grow = 1, shrink = 1, basis = 0 } }), button },
        { gap = theme.spacing.xs, align = "center" })
end

local function glow_rows(state, context, effect)
    local values = {
        radius = rows.number(effect.radius, 0),
        intensity = rows.number(effect.intensity, 1),
        color = rows.color(effect.color, WHITE),
    }
    local edit = "set_glow_effect"
    local function send(field)
        return function(value)
            return intent.set_glow_effect(context.project, context.entity.id, effect.id,
                rows.with(values, field, value))
        end
    end
    return {
        rows.numeric(state, "radius", "Radius", { value = values.radius, places = 1, min = 0, max = 256,
            intent = edit, send = send("radius") }),
        rows.numeric(state, "intensity", "Intensity", { value = values.intensity, places = 1, min = 0, max = 16,
            intent = edit, send = send("intensity") }),
        rows.color_row(state, "color", "Color", values.color, { intent = edit, send = send("color") }),
    }
end

local function blur_rows(state, context, effect)
    return {
        with_animate(state, context, effect, "layer_blur_radius", rows.numeric(state, "radius", "Radius", {
            value = rows.number(effect.radius, 0), places = 1, min = 0, max = 512, intent = "set_layer_blur_effect",
            send = function(value)
                return intent.set_layer_blur_effect(context.project, context.entity.id, effect.id, value)
            end,
        })),
    }
end

local function shadow_rows(state, context, effect)
    local values = {
        offset_x = rows.number(effect.offset_x, 0),
        offset_y = rows.number(effect.offset_y, 0),
        blur_radius = rows.number(effect.blur_radius, 0),
        spread = rows.number(effect.spread, 0),
        color = rows.color(effect.color, BLACK),
    }
    local edit = "set_drop_shadow_effect"
    local function send(field)
        return function(value)
            return intent.set_drop_shadow_effect(context.project, context.entity.id, effect.id,
                rows.with(values, field, value))
        end
    end
    local function numeric(id, label, field, min, max, parameter)
        return with_animate(state, context, effect, parameter, rows.numeric(state, id, label, { value = values[field],
            places = 1, min = min, max = max, intent = edit, send = send(field) }))
    end
    return {
        numeric("x", "X", "offset_x", -POSITION_LIMIT, POSITION_LIMIT, "drop_shadow_offset_x"),
        numeric("y", "Y", "offset_y", -POSITION_LIMIT, POSITION_LIMIT, "drop_shadow_offset_y"),
        numeric("blur", "Blur", "blur_radius", 0, 512, "drop_shadow_blur_radius"),
        numeric("spread", "Spread", "spread", 0, 4096, "drop_shadow_spread"),
        with_animate(state, context, effect, "drop_shadow_color", rows.color_row(state, "color", "Color",
            values.color, { intent = edit, send = send("color") })),
    }
end

local effect_rows = { glow = glow_rows, layer_blur = blur_rows, drop_shadow = shadow_rows }

local function effect_box(state, context, effect)
    local colors = theme.colors(state)
    return ui.scope(tostring(effect.id), function()
        local build = effect_rows[effect.type]
        return ui.vstack({
            ui.hstack({
                ui.label(effect_titles[effect.type] or "Effect"):foreground(colors.text),
                ui.spacer(),
                rows.button(state, "remove", "Remove", { intent = "remove_entity_effect", on_click = function()
                    return intent.remove_entity_effect(context.project, context.entity.id, effect.id)
                end }),
            }, { align = "center", gap = theme.spacing.xs }),
            build ~= nil and build(state, context, effect) or nil,
        }, {
            gap = theme.spacing.xs,
            padding = theme.spacing.sm,
            border = { width = 1, color = colors.divider_strong },
            corner_radius = theme.radius.control,
        })
    end)
end

function entity_sections.effects(state, context)
    local function add(id, text, kind)
        return rows.button(state, id, text, { intent = "add_entity_effect", on_click = function()
            return intent.add_entity_effect(context.project, context.entity.id, kind)
        end })
    end
    local items = { rows.section(state, "Effects") }
    if context.kind.type == "text" then
        items[#items + 1] = ui.hstack({ add("add_glow", "Glow", "glow"):flex(1, 1, 0) })
    end
    items[#items + 1] = rows.button_line(state, {
        add("add_layer_blur", "Layer Blur", "layer_blur"), add("add_drop_shadow", "Drop Shadow", "drop_shadow"),
    }, { "Layer Blur", "Drop Shadow" })
    for _, effect in ipairs(context.entity.effects or {}) do
        if effect.id ~= nil then
            items[#items + 1] = effect_box(state, context, effect)
        end
    end
    return items
end

return entity_sections
