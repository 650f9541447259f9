-- The mask stack of the selected group: adding, ordering, removing and placing masks while editing, and the
-- buttons that animate them in animate mode; and the capture of a selected path as a new mask.

local intent = require("intent")
local scene_lookup = require("toolbar.scene_lookup")
local ui = require("ui")
local controls = require("ui.components")
local icons = require("ui.icons")
local theme = require("ui.theme")

local masks = {}

local MAX_MASKS = 16
-- Room for the title, two rows of named fields and the rule under them.
local EDITING_ROW_HEIGHT = 150
local ANIMATION_ROW_HEIGHT = 112
local FIELD_HEIGHT = theme.size.control_height
local VISIBLE_ROWS = 3
-- What the inspector around the list takes of the window's height: the bar above the panels, its title, the masks'
-- header, the add buttons and a notice line, with their gaps.
local INSPECTOR_CHROME_HEIGHT = 222
local DEFAULT_VIEWPORT_HEIGHT = 720
-- What the right-hand column keeps of its width around this panel's texts where it is narrowest, among the presets:
-- the dock's margins, the card's and the catalogue's edges, and the panel's own padding.
local TEXT_EDGES = 64
-- Clear of the list's scroll indicator.
local ROW_PADDING = { top = 0, right = 10, bottom = 0, left = 0 }

local ranges = {
    x = { -1000000, 1000000 },
    y = { -1000000, 1000000 },
    scale = { 0.001, 10000 },
    rotation_degrees = { -36000, 36000 },
    opacity = { 0, 1 },
}

-- The inspector is as tall as what it measures, and a virtual list measures as one row: without a minimum the list
-- would get one row's room less its share of the panel's shrinking, a mask cut in two. As many rows as the window has
-- room for, up to three, and always one.
local function inspector_list_height(state, rows, extent)
    local viewport_height = state.viewport ~= nil and state.viewport.height or DEFAULT_VIEWPORT_HEIGHT
    local room = math.floor((viewport_height - INSPECTOR_CHROME_HEIGHT) / extent) * extent
    return math.max(extent, math.min(math.min(rows, VISIBLE_ROWS) * extent, room))
end

local field_labels = {
    x = "X",
    y = "Y",
    scale = "Scale",
    rotation_degrees = "Rotation",
    opacity = "Opacity",
}

-- Two decimals without trailing zeros: 1.5, 2, -0.25.
function masks.format_number(value)
    local text = string.format("%.2f", value):gsub("0+$", ""):gsub("%.$", "")
    if text == "-0" then
        return "0"
    end
    return text
end

-- The committed text as a number in the field's range, or nothing when it is no finite number.
function masks.parse_number(text, field)
    local number = tonumber(text)
    if number == nil or number ~= number or number == math.huge or number == -math.huge then
        return nil
    end
    local range = ranges[field]
    return math.max(range[1], math.min(range[2], number))
end

-- Rows that keep their height when the panel is short; only the list gives way.
local function fixed(view)
    if view ~= nil then
        view.style.flex = { grow = 0, shrink = 0 }
    end
    return view
end

local find_by_id = scene_lookup.by_id
local find_project = scene_lookup.project

local function mask_values(mask)
    local transform = mask.transform or {}
    return {
        x = tonumber(transform.x) or 0,
        y = tonumber(transform.y) or 0,
        scale = tonumber(transform.scale) or 1,
        rotation_degrees = math.deg(tonumber(transform.rotation) or 0),
        opacity = tonumber(mask.opacity) or 1,
    }
end

-- The texts of the panel break onto lines, between words, where they are wider than it.
local function text_width(state)
    return controls.right_column_width(state) - TEXT_EDGES
end

local function notice(state, colors)
    local authoring = state.authoring
    if authoring == nil or authoring.kind ~= "mask" or authoring.message == nil or authoring.message == "" then
        return nil
    end
    local color = authoring.state == "error" and colors.danger or colors.text_secondary
    return ui.verbatim(controls.wrapped_text(authoring.message, text_width(state))):foreground(color)
        :notice(authoring.generation)
end

-- A whole phrase for each kind, so that it reads in the interface's language.
local function kind_title(mask)
    return mask.kind == "alpha" and "Alpha mask" or "Vector mask"
end

local function row_title(colors, index, mask)
    return ui.label(string.format("%d  %s", index, kind_title(mask))):foreground(colors.text)
end

-- A field under its name: the field shows only the number.
local function number_field(target, colors, mask, values, field)
    local shown = masks.format_number(values[field])
    local input = ui.text_field(field, {
        label = field_labels[field],
        value = shown,
        on_commit = function(_, response)
            local text = response.text
            if text == nil or text == shown then
                return nil
            end
            local number = masks.parse_number(text, field)
            if number == nil then
                return nil
            end
            local edited = {}
            for key, value in pairs(values) do
                edited[key] = value
            end
            edited[field] = number
            return {
                intent.set_group_mask_properties(target.project, target.group, mask.id, edited),
                intent.commit_edit(),
            }
        end,
    }):frame(nil, FIELD_HEIGHT):flex(1, 1, 0)
    return ui.vstack({
        ui.label(field_labels[field]):foreground(colors.text_secondary),
        ui.hstack({ input }),
    }, { gap = 2, flex = { grow = 1, shrink = 1, basis = 0 } })
end

local function order_button(colors, id, icon, tooltip, enabled, on_click)
    -- Greyed at the end of the stack, where it cannot move the mask further.
    local style = not enabled and { foreground = colors.text_disabled } or nil
    return ui.button(id, { icon = icon, tooltip = tooltip, enabled = enabled, on_click = on_click, style = style })
        :frame(theme.size.control_height, theme.size.control_height):padding(0)
end

local function editing_row(target, colors, mask, index, count)
    local values = mask_values(mask)
    local function move(direction)
        return function()
            return intent.move_group_mask(target.project, target.group, mask.id, direction)
        end
    end
    local transform_row = { number_field(target, colors, mask, values, "scale"),
        number_field(target, colors, mask, values, "rotation_degrees") }
    if mask.kind == "alpha" then
        transform_row[#transform_row + 1] = number_field(target, colors, mask, values, "opacity")
    end
    return ui.vstack({
        ui.hstack({
            row_title(colors, index, mask),
            ui.spacer(),
            order_button(colors, "down", icons.arrow_down, "Move mask down", index > 1, move("down")),
            order_button(colors, "up", icons.arrow_up, "Move mask up", index < count, move("up")),
            order_button(colors, "remove", icons.trash, "Remove mask", true, function()
                return intent.remove_group_mask(target.project, target.group, mask.id)
            end),
        }, { gap = 1, align = "center" }),
        ui.hstack({ number_field(target, colors, mask, values, "x"), number_field(target, colors, mask, values, "y") },
            { gap = theme.spacing.xs }),
        ui.hstack(transform_row, { gap = theme.spacing.xs }),
        ui.separator(),
    }, { gap = theme.spacing.xs, frame = { height = EDITING_ROW_HEIGHT }, padding = ROW_PADDING })
end

local function animation_row(target, colors, mask, index)
    -- The buttons of a line share it out by what each caption needs, so that a long one, as "Scale" is in German,
    -- is not cut beside the short "X" and "Y".
    local function animate(id, text, icon)
        return ui.button(id, {
            icon = icon,
            text = text,
            on_click = function()
                return intent.animate_group_mask_parameter(target.project, target.group, mask.id, id)
            end,
        }):frame(nil, theme.size.control_height):flex(1, 1, controls.caption_width({ text }, true))
    end
    return ui.vstack({
        row_title(colors, index, mask),
        ui.hstack({
            animate("position_x", "X", icons.arrow_right),
            animate("position_y", "Y", icons.arrow_down),
            animate("scale", "Scale", icons.selection),
        }, { gap = theme.spacing.xs }),
        ui.hstack({
            animate("rotation", "Rotate", icons["repeat"]),
            ui.when(mask.kind == "alpha", function()
                return animate("opacity", "Opacity", icons.eye)
            end),
        }, { gap = theme.spacing.xs }),
        ui.separator(),
    }, { gap = theme.spacing.xs, frame = { height = ANIMATION_ROW_HEIGHT }, padding = ROW_PADDING })
end

local function add_button(target, id, icon, text, kind, enabled)
    return ui.button(id, {
        icon = icon,
        text = text,
        enabled = enabled,
        on_click = function()
            return intent.add_group_mask(target.project, target.group, kind)
        end,
    }):frame(nil, theme.size.control_height):flex(1, 1, 90)
end

function masks.view(state, editing)
    local selection = state.selection or {}
    if selection.kind ~= "group" then
        return nil
    end
    local project = find_project(state, selection.project)
    local group = project ~= nil and find_by_id(project.groups, selection.group) or nil
    if group == nil then
        return nil
    end
    local colors = theme.colors(state)
    local list = {}
    for _, mask in ipairs(group.masks or {}) do
        if mask.id ~= nil then
            list[#list + 1] = mask
        end
    end
    local target = { project = project.id, group = group.id }
    return ui.scope("group_masks", function()
        local body
        local extent = editing and EDITING_ROW_HEIGHT or ANIMATION_ROW_HEIGHT
        if #list == 0 then
            local hint = editing and "Add a mask to clip this group." or "Add masks in Edit mode before animating them."
            body = ui.verbatim(controls.wrapped_words(hint, text_width(state))):foreground(colors.text_secondary)
        else
            body = ui.virtual_list("mask_list", list, {
                item_extent = extent,
                key = "id",
                overscan = 2,
                indicator = theme.scroll_indicator(colors),
                -- Up to three rows show before the list scrolls.
                style = {
                    frame = editing and { min_height = inspector_list_height(state, #list, extent) } or nil,
                    flex = { grow = 1, shrink = 1, basis = math.min(#list, VISIBLE_ROWS) * extent },
                    clip = true,
                },
            }, function(mask, index)
                if editing then
                    return editing_row(target, colors, mask, index, #list)
                end
                return animation_row(target, colors, mask, index)
            end)
        end
        local can_add = #list < MAX_MASKS
        return ui.vstack({
            fixed(ui.hstack({
                ui.label("Masks"):foreground(colors.text),
                ui.spacer(),
                ui.label(tostring(#list)):foreground(colors.text_secondary),
            }, { align = "center" })),
            ui.separator(),
            ui.when(editing, function()
                return fixed(ui.hstack({
                    add_button(target, "add_vector", icons.path, "Vector", "vector", can_add),
                    add_button(target, "add_alpha", icons.circle, "Alpha", "alpha", can_add),
                }, { gap = theme.spacing.xs }))
            end),
            body,
            fixed(notice(state, colors)),
        }, { padding = theme.spacing.sm, gap = theme.spacing.sm })
    end)
end

local function is_path(project, entity_id)
    local entity = project ~= nil and find_by_id(project.entities, entity_id) or nil
    local kind = entity ~= nil and entity.kind or nil
    return type(kind) == "table" and kind.type == "shape" and type(kind.geometry) == "table"
        and kind.geometry.type == "path"
end

function masks.capture_view(state)
    local selection = state.selection or {}
    local group, path
    for _, item in ipairs(selection.items or {}) do
        if item.kind == "group" and item.group ~= nil then
            group = item
        elseif item.kind == "entity" and item.entity ~= nil and is_path(find_project(state, item.project), item.entity)
        then
            path = item
        end
    end
    if group == nil or path == nil or group.project ~= path.project then
        return nil
    end
    local function capture(id, icon, text, kind)
        return ui.button(id, {
            icon = icon,
            text = text,
            on_click = function()
                return intent.add_path_group_mask(group.project, group.group, path.entity, kind)
            end,
        }):frame(nil, theme.size.control_height):flex(1, 1, 90)
    end
    return ui.scope("mask_capture", function()
        return ui.vstack({
            ui.label("Use selected path as mask"),
            ui.hstack({
                capture("path_vector", icons.path, "Vector", "vector"),
                capture("path_alpha", icons.circle, "Alpha", "alpha"),
            }, { gap = theme.spacing.xs }),
        }, { gap = theme.spacing.sm })
    end)
end

return masks
