-- The layers panel: every project with its layers as a collapsible tree. Rows select, rename, hide, lock and
-- reorder layers by drag and drop; the header adds projects, marks and groups. Every change is an intent.

local intent = require("intent")
local mode = require("intent.mode")
local names = require("toolbar.names")
local new_project = require("toolbar.new_project")
local row_parts = require("toolbar.row_parts")
local ui = require("ui")
local controls = require("ui.components")
local i18n = require("ui.i18n")
local icons = require("ui.icons")
local theme = require("ui.theme")

local debug = {}

local ROW_HEIGHT = theme.size.tree_row_height
local HEADER_HEIGHT = 30
-- The header, the separator and the body's padding around the rows.
local CHROME_HEIGHT = 31 + 16
local DEFAULT_VIEWPORT_HEIGHT = 720
local ROW_BUTTON_SIZE = 22
local MAX_MOVED_ITEMS = 4096

-- Ids need only be unique within their project, so a row is named by its project and its id: its scope, its
-- collapsed state, its rename, its selection mark and what it is dropped on.
local function node_key(node)
    return tostring(node.project) .. " " .. tostring(node.id)
end

-- Per project id, the ids of its collapsed rows; a row not listed is expanded. The version counts the changes.
local collapsed = {}
local collapsed_version = 0
-- Per widget id of a row button: its node, refilled by every view.
local drop_targets = {}
-- Per node key: true while the row shows its name field, and the text typed so far.
local renaming = {}
local rename_values = {}
-- The name fields of this frame, by widget id, and the key of the row each renames.
local rename_fields = {}

local function is_collapsed(node)
    local ids = collapsed[node.project]
    return ids ~= nil and ids[node.id] == true
end

local function set_collapsed(node, closed)
    local ids = collapsed[node.project]
    if ids == nil then
        ids = {}
        collapsed[node.project] = ids
    end
    ids[node.id] = closed or nil
    collapsed_version = collapsed_version + 1
end

-- Escape leaves a name field without committing it; that ends the rename as well, with the name unchanged.
ui.observe_responses(function(responses)
    for _, response in ipairs(responses) do
        local key = rename_fields[response.id]
        if key ~= nil and response.focus_lost and not response.committed then
            renaming[key] = nil
            rename_values[key] = nil
        end
    end
end)

local function is_layer(node)
    return node.kind == "entity" or node.kind == "group"
end

-- Building the rows ------------------------------------------------------------------------------------------
-- The snapshot lists each project's layers as the panel shows them (`project.layers`: depth first, the top-most
-- layer first, each row with its depth, its children, the rows below it that belong to it, and its guides), and
-- writes a row only when it is read. The panel reads the rows in view, so its work follows the window and not the
-- document. A state made without that list gets one here, from the project's tree or its entities.

local function entity_kind(entity)
    local kind = entity.kind
    if type(kind) == "table" and kind.type == "shape" and type(kind.geometry) == "table" then
        return kind.geometry.type or "shape"
    end
    if type(kind) == "table" and kind.type ~= nil then
        return kind.type
    end
    return "component"
end

-- The layers of a project as the snapshot lists them, from its tree, or its entities when it has none.
local function listed_layers(project)
    local entities = {}
    for _, entity in ipairs(project.entities or {}) do
        if entity.id ~= nil then
            entities[entity.id] = entity
        end
    end
    local rows, index = {}, {}
    local function add(value, depth, guides, last)
        if value.id == nil or index[value.id] ~= nil then
            return
        end
        local entity = value.kind == "entity" and entities[value.id] or nil
        local label = value.label or value.name
        local detail = value.detail
        if entity ~= nil then
            label = label or entity.name
            detail = detail or entity_kind(entity)
        end
        local children = value.children or {}
        local row = { id = value.id, kind = value.kind, name = label, detail = detail, visible = value.visible,
            locked = value.locked, depth = depth, child_count = #children, last = last, guides = guides }
        rows[#rows + 1] = row
        index[value.id] = #rows
        local start = #rows
        local child_guides = guides
        if #children > 0 then
            child_guides = table.move(guides, 1, #guides, 1, {})
            child_guides[#child_guides + 1] = not last
        end
        for position = #children, 1, -1 do
            add(children[position], depth + 1, child_guides, position == 1)
        end
        row.descendants = #rows - start
    end
    local hierarchy = project.hierarchy
    if hierarchy ~= nil then
        local values = hierarchy
        if hierarchy.kind == "project" then
            values = hierarchy.children or {}
        elseif hierarchy.kind ~= nil then
            values = { hierarchy }
        end
        for position = #values, 1, -1 do
            add(values[position], 1, {}, position == 1)
        end
    else
        local list = project.entities or {}
        for position = #list, 1, -1 do
            local entity = list[position]
            add({ id = entity.id, kind = "entity", name = entity.name, detail = entity_kind(entity),
                visible = entity.visible, locked = entity.locked }, 1, {}, position == 1)
        end
    end
    return { rows = rows, index = index }
end

-- How a project's layer rows are read: their count, a row, and where an id is.
local function layer_source(project)
    local layers = project.layers
    if layers ~= nil then
        local meta = getmetatable(layers)
        local find = type(meta) == "table" and rawget(meta, "find") or nil
        return {
            count = #layers,
            row = function(position)
                return layers[position]
            end,
            position = function(id)
                if find ~= nil then
                    local _, position = find(layers, id)
                    return position
                end
                for position, row in ipairs(layers) do
                    if row.id == id then
                        return position
                    end
                end
                return nil
            end,
        }
    end
    local listed = listed_layers(project)
    return {
        count = #listed.rows,
        row = function(position)
            return listed.rows[position]
        end,
        position = function(id)
            return listed.index[id]
        end,
    }
end

-- In the 3D view the camera and the lights come before the layers.
local function spatial_controls(project)
    local controls_first = {
        { id = "camera:" .. tostring(project.id), label = "Camera", kind = "camera", project = project.id,
            visible = true, locked = false, child_count = 0 },
    }
    for _, light in ipairs(project.lights_3d or {}) do
        controls_first[#controls_first + 1] = {
            id = light.id,
            label = ui.single_line(light.name or "Light"),
            detail = light.kind,
            kind = "light",
            light = light.id,
            project = project.id,
            visible = true,
            locked = false,
            child_count = 0,
        }
    end
    return controls_first
end

-- The stretches of a project's layer rows that show: all of them but those inside a collapsed layer.
local function shown_stretches(project_id, source)
    local hidden = {}
    for id in pairs(collapsed[project_id] or {}) do
        local position = source.position(id)
        if position ~= nil then
            local row = source.row(position)
            if (row.descendants or 0) > 0 then
                hidden[#hidden + 1] = { position + 1, position + row.descendants }
            end
        end
    end
    table.sort(hidden, function(a, b)
        return a[1] < b[1]
    end)
    local stretches, next_position = {}, 1
    -- A collapsed layer inside another's hidden rows starts before the rows that show again.
    for _, range in ipairs(hidden) do
        if range[1] >= next_position then
            if range[1] > next_position then
                stretches[#stretches + 1] = { next_position, range[1] - 1 }
            end
            next_position = range[2] + 1
        end
    end
    if next_position <= source.count then
        stretches[#stretches + 1] = { next_position, source.count }
    end
    return stretches
end

local function layer_node(project_id, row)
    return {
        id = row.id,
        label = ui.single_line(row.name or "Untitled"),
        detail = row.detail,
        kind = row.kind,
        project = project_id,
        visible = row.visible ~= false,
        locked = row.locked == true,
        child_count = row.child_count or 0,
    }
end

-- The parts of the list, in order: each listed project's row, its camera and lights in the 3D view, and the
-- stretches of its layers that show. `first` is the part's first index in the list.
local function list_parts(state)
    local parts, count = {}, 0
    local function add(part, size)
        part.first = count + 1
        part.size = size
        parts[#parts + 1] = part
        count = count + size
    end
    local listed = {}
    for _, project in ipairs((state.scene or {}).projects or {}) do
        if state.spatial_view ~= true or project.id == state.spatial_project then
            listed[#listed + 1] = project
        end
    end
    for index, project in ipairs(listed) do
        local source = layer_source(project)
        local controls_first = state.spatial_view == true and spatial_controls(project) or {}
        local node = { id = project.id, label = ui.single_line(project.name or "Untitled"), kind = "project",
            project = project.id, visible = true, locked = false, child_count = #controls_first + source.count }
        add({ kind = "project", node = node, last = index == #listed }, 1)
        if not is_collapsed(node) then
            if #controls_first > 0 then
                add({ kind = "controls", nodes = controls_first, last = source.count == 0 }, #controls_first)
            end
            for _, stretch in ipairs(shown_stretches(project.id, source)) do
                add({ kind = "layers", project = project.id, source = source, from = stretch[1] },
                    stretch[2] - stretch[1] + 1)
            end
        end
    end
    return parts, count
end

local function row_at(parts, index)
    local part = row_parts.at(parts, index)
    local offset = index - part.first
    if part.kind == "project" then
        return { node = part.node, depth = 0, guides = {}, is_last = part.last }
    elseif part.kind == "controls" then
        return { node = part.nodes[offset + 1], depth = 1, guides = {},
            is_last = part.last and offset + 1 == #part.nodes }
    end
    local row = part.source.row(part.from + offset)
    return { node = layer_node(part.project, row), depth = row.depth or 1, guides = row.guides or {},
        is_last = row.last == true }
end

-- The rows of the panel: a list whose rows are made as they are read, so that only those in view are.
function debug.visible_rows(state)
    local parts, count = list_parts(state)
    return setmetatable({}, {
        __len = function()
            return count
        end,
        __index = function(rows, index)
            if math.type(index) ~= "integer" or index < 1 or index > count then
                return nil
            end
            local row = row_at(parts, index)
            rawset(rows, index, row)
            return row
        end,
    })
end

-- Rows -------------------------------------------------------------------------------------------------------

local detail_icons = {
    text = icons.text_t,
    image = icons.image,
    rectangle = icons.rectangle,
    ellipse = icons.circle,
    arc = icons.circle,
    line = icons.line_segment,
    path = icons.pen,
    star = icons.sparkles,
}

local function node_icon(node)
    if node.kind == "project" then
        return icons.rectangle
    elseif node.kind == "camera" then
        return icons.camera
    elseif node.kind == "light" then
        return icons.sun
    elseif node.kind == "group" then
        return is_collapsed(node) and icons.folder or icons.folder_open
    end
    return detail_icons[node.detail] or icons.selection
end

local function item_key(kind, project, id)
    return tostring(kind) .. "|" .. tostring(project) .. "|" .. tostring(id)
end

local function item_id(item)
    if item.kind == "project" then
        return item.project
    end
    return item[item.kind]
end

-- The selected rows of this frame, as keys of kind, project and id.
local function selected_keys(state)
    local keys = {}
    local selection = state.selection or {}
    for _, item in ipairs(selection.items or {}) do
        local id = item_id(item)
        if id ~= nil then
            keys[item_key(item.kind, item.project, id)] = true
        end
    end
    local primary = item_id(selection)
    if primary ~= nil then
        keys[item_key(selection.kind, selection.project, primary)] = true
    end
    local spatial = state.spatial_selection or {}
    if spatial.kind == "camera" then
        keys[item_key("camera", spatial.project, "camera:" .. tostring(spatial.project))] = true
    elseif spatial.kind == "light" then
        keys[item_key("light", spatial.project, spatial.light)] = true
    end
    return keys
end

local function is_selected(selected, node)
    return selected[item_key(node.kind, node.project, node.id)] == true
end

local function tree_item(node)
    return { kind = node.kind, id = node.id }
end

local function select_node(node)
    if node.kind == "project" then
        return intent.select_project(node.id)
    elseif node.kind == "camera" then
        return intent.select_camera_3d(node.project)
    elseif node.kind == "light" then
        return intent.select_light_3d(node.project, node.light)
    elseif node.kind == "group" then
        return intent.select_component_group(node.project, node.id)
    end
    return intent.select_entity(node.project, node.id)
end

-- What a drag moves: the dragged layer, or every selected layer of its project but the drop target.
local function selected_drag_items(state, selected, node, target)
    if not is_selected(selected, node) then
        return { tree_item(node) }
    end
    local items, seen = {}, {}
    local selection = state.selection or {}
    for _, item in ipairs(selection.items or {}) do
        local id = item_id(item)
        local layer = item.kind == "group" or item.kind == "entity"
        local is_target = item.project == target.project and id == target.id
        if layer and id ~= nil and item.project == node.project and not is_target and not seen[id]
            and #items < MAX_MOVED_ITEMS then
            seen[id] = true
            items[#items + 1] = { kind = item.kind, id = id }
        end
    end
    if #items == 0 then
        return { tree_item(node) }
    end
    return items
end

-- The panel lists siblings last first, so above in the panel is after in the list.
local swapped_placements = { before = "after", after = "before", inside = "inside" }

local function drop(state, selected, node, response)
    local target = drop_targets[response.drop_target]
    -- A move names its target within the dragged layer's project, where a layer of another project may share its
    -- id: a drop there moves nothing.
    if target == nil or target.project ~= node.project or target.id == node.id or not is_layer(target) then
        return nil
    end
    local placement = response.drop_placement
    if placement == "inside" and target.kind == "entity" then
        placement = "after"
    end
    placement = swapped_placements[placement]
    if placement == nil then
        return nil
    end
    local items = selected_drag_items(state, selected, node, target)
    if #items == 1 then
        return intent.move_component_tree_item(node.project, items[1], tree_item(target), placement)
    end
    return intent.move_component_tree_items(node.project, items, tree_item(target), placement)
end

local function leading_slot(state, node, colors)
    local open = not is_collapsed(node)
    if node.child_count > 0 then
        local disclosure = controls.disclosure(state, "disclosure", open, function()
            set_collapsed(node, open)
        end, open and "Collapse layer children" or "Expand layer children", { size = 18 })
        return controls.tree_node_slot(state, disclosure, open)
    end
    local icon = ui.label(node_icon(node)):frame(18, 18):foreground(colors.text_secondary)
        :align("center"):justify("center")
    return controls.tree_node_slot(state, icon, false)
end

local function rename_field(node)
    local key = node_key(node)
    rename_fields[ui.id("rename")] = key
    return ui.text_field("rename", {
        label = "Layer name",
        value = rename_values[key] or node.label,
        autofocus = true,
        on_change = function(_, response)
            if response.text ~= nil then
                rename_values[key] = ui.single_line(response.text)
            end
        end,
        on_commit = function(_, response)
            local name = ui.single_line(response.text or rename_values[key] or node.label)
            renaming[key] = nil
            rename_values[key] = nil
            if name == node.label or not names.valid(name) then
                return nil
            end
            return intent.rename_component_tree_item(node.project, tree_item(node), name)
        end,
    }):frame(nil, ROW_HEIGHT - 2):flex(1, 1, 0)
end

-- A layer still called by its kind, as a new one is, would read its kind twice: "Text  text".
local function names_its_kind(node)
    local name = string.lower(tostring(node.label or ""))
    return name == string.lower(node.detail) or name == string.lower(i18n.ui(node.detail) or "")
end

local function row_button(state, selected, node, editable)
    local movable = editable.move
    local layer = is_layer(node)
    -- The name is the user's own and stays as typed; the kind after it is translated.
    local text = node.kind == "camera" and i18n.ui(node.label) or node.label
    if node.detail ~= nil and node.kind ~= "light" and not names_its_kind(node) then
        text = text .. "  " .. i18n.ui(node.detail)
    end
    local function start_rename()
        if layer and editable.rename then
            renaming[node_key(node)] = true
            rename_values[node_key(node)] = node.label
        end
    end
    local style = theme.tree_item_style(state)
    -- A long name stops at the row's own buttons.
    style.clip = true
    local button = ui.button("row", {
        text = text,
        quiet = true,
        selected = is_selected(selected, node),
        announces = "selected",
        -- Where the editor would drop a move, a row offers no drag.
        draggable = layer and movable,
        droppable = layer and movable,
        style = style,
        on_click = function(_, response)
            local shift = response.modifiers ~= nil and response.modifiers.shift == true
            if shift and layer then
                return intent.toggle_component_selection(node.project, tree_item(node))
            end
            return select_node(node)
        end,
        on_double_click = start_rename,
        on_rename = start_rename,
        on_drop = function(_, response)
            if movable then
                return drop(state, selected, node, response)
            end
        end,
    }):frame(nil, ROW_HEIGHT - 2):padding({ x = theme.spacing.xs, y = 0 }):flex(1, 1, 0)
    button.text = text
    drop_targets[button.id] = node
    return button
end

local function layer_buttons(state, node)
    local buttons = {}
    if mode.allows(state, "set_component_tree_item_visibility") then
        buttons[#buttons + 1] = ui.button("visibility", {
            icon = node.visible and icons.eye or icons.eye_slash,
            quiet = true,
            tooltip = node.visible and "Hide layer" or "Show layer",
            style = theme.icon_button_style(state, false),
            on_click = function()
                return intent.set_component_tree_item_visibility(node.project, tree_item(node), not node.visible)
            end,
        }):frame(ROW_BUTTON_SIZE, ROW_BUTTON_SIZE):padding(0)
    end
    if mode.allows(state, "set_component_tree_item_locked") then
        buttons[#buttons + 1] = ui.button("lock", {
            icon = node.locked and icons.lock or icons.lock_open,
            quiet = true,
            selected = node.locked,
            -- Heard as a toggle of one name, on or off, where the tooltip says what a press does.
            name = i18n.ui("Lock layer"),
            tooltip = node.locked and "Unlock layer" or "Lock layer",
            style = theme.icon_button_style(state, node.locked),
            on_click = function()
                return intent.set_component_tree_item_locked(node.project, tree_item(node), not node.locked)
            end,
        }):frame(ROW_BUTTON_SIZE, ROW_BUTTON_SIZE):padding(0)
    end
    return buttons
end

local function tree_row(state, colors, selected, row)
    local node = row.node
    -- What a row offers, as the editor runs it in the mode.
    local editable = {
        move = mode.allows(state, { "move_component_tree_item", "move_component_tree_items" }),
        rename = mode.allows(state, "rename_component_tree_item"),
    }
    local body
    if renaming[node_key(node)] and is_layer(node) and editable.rename then
        body = rename_field(node)
    else
        body = row_button(state, selected, node, editable)
    end
    local style = {
        frame = { height = ROW_HEIGHT },
        padding = { x = theme.spacing.xs, y = 0 },
        gap = theme.spacing.xs,
        align = "center",
    }
    if is_selected(selected, node) then
        style.background = colors.control
        style.corner_radius = theme.radius.control
    end
    return ui.hstack({
        controls.tree_prefix(state, row.guides, row.depth, row.is_last),
        leading_slot(state, node, colors),
        body,
        ui.when(is_layer(node), function()
            return layer_buttons(state, node)
        end),
    }, style)
end

-- The panel --------------------------------------------------------------------------------------------------

local function header_buttons(state)
    local selection = state.selection or {}
    local function icon_button(id, icon, tooltip, on_click)
        return ui.button(id, {
            icon = icon,
            quiet = true,
            tooltip = tooltip,
            style = theme.icon_button_style(state, false),
            on_click = on_click,
        }):frame(theme.size.control_height, theme.size.control_height):padding(0)
    end
    -- A button is shown, and so made, where the editor runs what it sends in the mode.
    local buttons = {}
    local function offer(sends, id, icon, tooltip, on_click)
        if mode.allows(state, sends) then
            buttons[#buttons + 1] = icon_button(id, icon, tooltip, on_click)
        end
    end
    offer({ "create_project", "create_project_with_size" }, "project", icons.rectangle, "Add project", function()
        new_project.open()
    end)
    offer("create_mark", "mark", icons.text_t, "Add mark", function()
        return intent.create_mark()
    end)
    if selection.project ~= nil then
        local has_items = selection.items ~= nil and #selection.items > 0
        if has_items and selection.kind ~= "project" then
            offer("group_selection", "group", icons.group, "Group selected layers", function()
                return intent.group_selection()
            end)
        else
            local parent = selection.kind == "group" and selection.group or nil
            offer("create_component_group", "group", icons.group, "Create group", function()
                return intent.create_component_group(selection.project, parent)
            end)
        end
    end
    return buttons
end

local function header(state)
    local style = theme.card_header_style(state)
    style.frame = { height = HEADER_HEIGHT }
    style.flex = { grow = 0, shrink = 0, basis = HEADER_HEIGHT }
    style.align = "center"
    return ui.scope("debug", function()
        return ui.hstack({
            ui.label(i18n.t(state, "layers")),
            ui.spacer(),
            header_buttons(state),
        }, style)
    end)
end

local function body(state, colors, rows)
    local selected = selected_keys(state)
    return ui.scope("tree.components", function()
        if #rows == 0 then
            return ui.label("No projects"):foreground(colors.text_secondary)
                :padding({ x = theme.spacing.md, y = theme.spacing.sm })
        end
        return ui.virtual_list("scroll", rows, {
            item_extent = ROW_HEIGHT,
            key = function(row)
                -- A project's row, or its project and then the row: the same id may name layers of two projects.
                if row.depth == 0 then
                    return row.node.id
                end
                return tostring(row.node.project) .. "." .. tostring(row.node.id)
            end,
            overscan = 4,
            indicator = theme.scroll_indicator(colors),
            style = { flex = { grow = 1, shrink = 1, basis = 0 }, clip = true },
        }, function(row)
            return tree_row(state, colors, selected, row)
        end)
    end)
end

-- The rows of the last frame, and what they were made from: the collapsed rows, the 3D view, and of each listed
-- project its name, its layers and its lights. While a layer is dragged or a project plays, its project's table is
-- new every frame, but the snapshot keeps its layers while they show the same; so do these rows, and the rows made
-- for the window stay made.
local remembered = nil

local function lights_facts(project)
    local facts = {}
    for _, light in ipairs(project.lights_3d or {}) do
        facts[#facts + 1] = tostring(light.id) .. "\n" .. tostring(light.name) .. "\n" .. tostring(light.kind)
    end
    return table.concat(facts, "\n")
end

-- What the rows read of each project; nil when a project has no kept layer list, whose rows are then made afresh.
local function row_inputs(state)
    local inputs = { collapsed_version, state.spatial_view == true, tostring(state.spatial_project) }
    for _, project in ipairs((state.scene or {}).projects or {}) do
        if project.layers == nil then
            return nil
        end
        inputs[#inputs + 1] = project.id
        inputs[#inputs + 1] = project.name or false
        inputs[#inputs + 1] = project.layers
        inputs[#inputs + 1] = state.spatial_view == true and lights_facts(project) or false
    end
    return inputs
end

local function same_inputs(first, second)
    if first == nil or second == nil or #first ~= #second then
        return false
    end
    for index = 1, #first do
        if first[index] ~= second[index] then
            return false
        end
    end
    return true
end

function debug.rows(state)
    local inputs = row_inputs(state)
    if remembered ~= nil and same_inputs(remembered.inputs, inputs) then
        return remembered.rows
    end
    local rows = debug.visible_rows(state)
    remembered = { inputs = inputs, rows = rows }
    return rows
end

function debug.view(state)
    drop_targets = {}
    rename_fields = {}
    local colors = theme.colors(state)
    local viewport_height = state.viewport ~= nil and state.viewport.height or DEFAULT_VIEWPORT_HEIGHT
    local max_height = math.min(theme.size.layers_panel_max_height,
        viewport_height * theme.size.layers_panel_viewport_ratio)
    local rows = debug.rows(state)
    local content_height = #rows > 0 and #rows * ROW_HEIGHT or ROW_HEIGHT + 12
    local height = math.min(max_height, CHROME_HEIGHT + content_height)
    local style = theme.card_style(state)
    style.frame = { height = height, max_height = max_height }
    return ui.vstack({
        header(state),
        ui.separator(),
        ui.vstack({ body(state, colors, rows) }, {
            padding = { x = theme.spacing.xs, y = theme.spacing.sm },
            flex = { grow = 1, shrink = 1, basis = 0 },
        }),
    }, style)
end

return debug
