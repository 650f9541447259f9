-- The layers panel: every project with its layers as a collapsible tree. Rows select, rename, hide, lock and
-- reorder layers by drag and drop; the header adds projects, marks and groups. Every change is an intent.

local intent = require("intent")
local names = require("toolbar.names")
local new_project = require("toolbar.new_project")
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

-- Per node id: false when collapsed; absent means expanded. The version counts the changes.
local expanded = {}
local expanded_version = 0
-- Per widget id of a row button: its node, refilled by every view.
local drop_targets = {}
local renaming = {}
local rename_values = {}
-- The name fields of this frame, by widget id, and the row each renames.
local rename_fields = {}

-- Escape leaves a name field without committing it; that ends the rename as well, with the name unchanged.
ui.observe_responses(function(responses)
    for _, response in ipairs(responses) do
        local node_id = rename_fields[response.id]
        if node_id ~= nil and response.focus_lost and not response.committed then
            renaming[node_id] = nil
            rename_values[node_id] = nil
        end
    end
end)

local function is_layer(node)
    return node.kind == "entity" or node.kind == "group"
end

-- Building the tree ------------------------------------------------------------------------------------------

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

local function reversed_children(values, project_id, entities, build)
    local children = {}
    for index = #values, 1, -1 do
        children[#children + 1] = build(values[index], project_id, entities)
    end
    return children
end

local function hierarchy_node(value, project_id, entities)
    local entity = value.kind == "entity" and entities[value.id] or nil
    local label = value.label or value.name
    local detail = value.detail
    if entity ~= nil then
        label = label or entity.name
        detail = detail or entity_kind(entity)
    end
    return {
        id = value.id,
        label = ui.single_line(label or "Untitled"),
        detail = detail,
        kind = value.kind,
        project = project_id,
        visible = value.visible ~= false,
        locked = value.locked == true,
        children = reversed_children(value.children or {}, project_id, entities, hierarchy_node),
    }
end

local function project_children(project)
    local entities = {}
    for _, entity in ipairs(project.entities or {}) do
        if entity.id ~= nil then
            entities[entity.id] = entity
        end
    end
    local hierarchy = project.hierarchy
    if hierarchy ~= nil then
        local values = hierarchy
        if hierarchy.kind == "project" then
            values = hierarchy.children or {}
        elseif hierarchy.kind ~= nil then
            values = { hierarchy }
        end
        return reversed_children(values, project.id, entities, hierarchy_node)
    end
    local children = {}
    local list = project.entities or {}
    for index = #list, 1, -1 do
        local entity = list[index]
        children[#children + 1] = {
            id = entity.id,
            label = ui.single_line(entity.name or "Untitled"),
            detail = entity_kind(entity),
            kind = "entity",
            project = project.id,
            visible = entity.visible ~= false,
            locked = entity.locked == true,
            children = {},
        }
    end
    return children
end

-- In the 3D view the camera and the lights come before the layers.
local function with_spatial_controls(project, children)
    local controls_first = {
        { id = "camera:" .. tostring(project.id), label = "Camera", kind = "camera", project = project.id,
            visible = true, locked = false, children = {} },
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
            children = {},
        }
    end
    for _, child in ipairs(children) do
        controls_first[#controls_first + 1] = child
    end
    return controls_first
end

-- The editor shows an unchanged project's table again in the next frame, so its layers need not be walked again.
local children_by_project = {}

local function remembered_children(project, remembered)
    local children = children_by_project[project] or project_children(project)
    remembered[project] = children
    return children
end

function debug.scene_tree(state)
    local scene = state.scene or {}
    local tree = {}
    local remembered = {}
    for _, project in ipairs(scene.projects or {}) do
        if state.spatial_view ~= true or project.id == state.spatial_project then
            local children = remembered_children(project, remembered)
            if state.spatial_view == true then
                children = with_spatial_controls(project, children)
            end
            tree[#tree + 1] = {
                id = project.id,
                label = ui.single_line(project.name or "Untitled"),
                kind = "project",
                project = project.id,
                visible = true,
                locked = false,
                children = children,
            }
        end
    end
    children_by_project = remembered
    return tree
end

-- Depth first, skipping collapsed children. A node met twice is listed once, since its row id must be unique.
function debug.visible_rows(tree)
    local rows, seen = {}, {}
    local function visit(nodes, depth, guides)
        for index, node in ipairs(nodes) do
            if node.id ~= nil and not seen[node.id] then
                seen[node.id] = true
                rows[#rows + 1] = { node = node, depth = depth, guides = guides, is_last = index == #nodes }
                if expanded[node.id] ~= false and #node.children > 0 then
                    local child_guides = guides
                    if depth > 0 then
                        child_guides = table.move(guides, 1, #guides, 1, {})
                        child_guides[#child_guides + 1] = index < #nodes
                    end
                    visit(node.children, depth + 1, child_guides)
                end
            end
        end
    end
    visit(tree, 0, {})
    return rows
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
        return expanded[node.id] == false and icons.folder or icons.folder_open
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
        if layer and id ~= nil and item.project == node.project and id ~= target.id and not seen[id]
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
    if target == nil or target.id == node.id or not is_layer(target) then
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
    local open = expanded[node.id] ~= false
    if #node.children > 0 then
        local disclosure = controls.disclosure(state, "disclosure", open, function()
            expanded[node.id] = not open
            expanded_version = expanded_version + 1
        end, open and "Collapse layer children" or "Expand layer children", { size = 18 })
        return controls.tree_node_slot(state, disclosure, open)
    end
    local icon = ui.label(node_icon(node)):frame(18, 18):foreground(colors.text_secondary)
        :align("center"):justify("center")
    return controls.tree_node_slot(state, icon, false)
end

local function rename_field(node)
    rename_fields[ui.id("rename")] = node.id
    return ui.text_field("rename", {
        label = "Layer name",
        value = rename_values[node.id] or node.label,
        autofocus = true,
        on_change = function(_, response)
            if response.text ~= nil then
                rename_values[node.id] = ui.single_line(response.text)
            end
        end,
        on_commit = function(_, response)
            local name = ui.single_line(response.text or rename_values[node.id] or node.label)
            renaming[node.id] = nil
            rename_values[node.id] = nil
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
    local layer = is_layer(node)
    -- The name is the user's own and stays as typed; the kind after it is translated.
    local text = node.kind == "camera" and i18n.ui(node.label) or node.label
    if node.detail ~= nil and node.kind ~= "light" and not names_its_kind(node) then
        text = text .. "  " .. i18n.ui(node.detail)
    end
    local style = theme.tree_item_style(state)
    -- A long name stops at the row's own buttons.
    style.clip = true
    local button = ui.button("row", {
        text = text,
        quiet = true,
        selected = is_selected(selected, node),
        draggable = layer,
        droppable = layer,
        style = style,
        on_click = function(_, response)
            local shift = response.modifiers ~= nil and response.modifiers.shift == true
            if shift and layer then
                return intent.toggle_component_selection(node.project, tree_item(node))
            end
            return select_node(node)
        end,
        on_double_click = function()
            if layer and editable then
                renaming[node.id] = true
                rename_values[node.id] = node.label
            end
        end,
        on_drop = function(_, response)
            return drop(state, selected, node, response)
        end,
    }):frame(nil, ROW_HEIGHT - 2):padding({ x = theme.spacing.xs, y = 0 }):flex(1, 1, 0)
    button.text = text
    drop_targets[button.id] = node
    return button
end

local function layer_buttons(state, node)
    return {
        ui.button("visibility", {
            icon = node.visible and icons.eye or icons.eye_slash,
            quiet = true,
            tooltip = node.visible and "Hide layer" or "Show layer",
            style = theme.icon_button_style(state, false),
            on_click = function()
                return intent.set_component_tree_item_visibility(node.project, tree_item(node), not node.visible)
            end,
        }):frame(ROW_BUTTON_SIZE, ROW_BUTTON_SIZE):padding(0),
        ui.button("lock", {
            icon = node.locked and icons.lock or icons.lock_open,
            quiet = true,
            selected = node.locked,
            tooltip = node.locked and "Unlock layer" or "Lock layer",
            style = theme.icon_button_style(state, node.locked),
            on_click = function()
                return intent.set_component_tree_item_locked(node.project, tree_item(node), not node.locked)
            end,
        }):frame(ROW_BUTTON_SIZE, ROW_BUTTON_SIZE):padding(0),
    }
end

local function tree_row(state, colors, selected, row)
    local node = row.node
    local editable = state.editor_mode ~= "animate"
    local body
    if renaming[node.id] and is_layer(node) and editable then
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
        ui.when(is_layer(node) and editable, function()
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
    local buttons = {
        icon_button("project", icons.rectangle, "Add project", function()
            new_project.open()
        end),
        icon_button("mark", icons.text_t, "Add mark", function()
            return intent.create_mark()
        end),
    }
    if selection.project ~= nil then
        local has_items = selection.items ~= nil and #selection.items > 0
        if has_items and selection.kind ~= "project" then
            buttons[#buttons + 1] = icon_button("group", icons.group, "Group selected layers", function()
                return intent.group_selection()
            end)
        else
            local parent = selection.kind == "group" and selection.group or nil
            buttons[#buttons + 1] = icon_button("group", icons.group, "Create group", function()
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
            ui.when(state.editor_mode ~= "animate", function()
                return header_buttons(state)
            end),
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
                return row.node.id
            end,
            overscan = 4,
            indicator = theme.scroll_indicator(colors),
            style = { flex = { grow = 1, shrink = 1, basis = 0 }, clip = true },
        }, function(row)
            return tree_row(state, colors, selected, row)
        end)
    end)
end

-- The rows of the last frame, and what they were built from: the collapsed groups, the 3D view and what the tree
-- reads of each project. While a layer is dragged or a project plays, its project's table is new every frame, and
-- so are the rows of the entities that move, but the snapshot keeps the hierarchy's table while the layers stay
-- the same: the rows are built again only when a value that they show differs.
local remembered_rows = nil

-- What a project's part of the tree was built from. An entity's row table stands for its facts while it is the same.
local ENTITY_FACTS = 5

-- Whether every entity row of the hierarchy names its kind in `detail`, as the snapshot's rows do: the rows then
-- read no entity's kind, and the hierarchy's table stands for the kinds they show.
local function names_every_kind(node)
    if node.kind == "entity" and node.detail == nil then
        return false
    end
    for _, child in ipairs(node.children or {}) do
        if not names_every_kind(child) then
            return false
        end
    end
    return true
end

local function reads_kinds(hierarchy)
    if hierarchy == nil then
        return true
    end
    if hierarchy.kind ~= nil then
        return not names_every_kind(hierarchy)
    end
    for _, value in ipairs(hierarchy) do
        if not names_every_kind(value) then
            return true
        end
    end
    return false
end

local function project_inputs(project)
    local entities = project.entities or {}
    local tables, facts = {}, {}
    local kinds = reads_kinds(project.hierarchy)
    for index = 1, #entities do
        local entity = entities[index]
        local base = (index - 1) * ENTITY_FACTS
        tables[index] = entity
        facts[base + 1] = entity.id
        facts[base + 2] = entity.name
        facts[base + 3] = kinds and entity_kind(entity)
        facts[base + 4] = entity.visible
        facts[base + 5] = entity.locked
    end
    local lights = {}
    for index, light in ipairs(project.lights_3d or {}) do
        lights[index] = { light.id, light.name, light.kind }
    end
    return { project = project, id = project.id, name = project.name, hierarchy = project.hierarchy,
        entity_count = #entities, entities = tables, facts = facts, reads_kinds = kinds, lights = lights }
end

local function same_entities(inputs, entities)
    if inputs.entity_count ~= #entities then
        return false
    end
    local tables, facts, kinds = inputs.entities, inputs.facts, inputs.reads_kinds
    for index = 1, #entities do
        local entity = entities[index]
        if tables[index] ~= entity then
            local base = (index - 1) * ENTITY_FACTS
            if facts[base + 1] ~= entity.id or facts[base + 2] ~= entity.name
                or (kinds and facts[base + 3] ~= entity_kind(entity))
                or facts[base + 4] ~= entity.visible or facts[base + 5] ~= entity.locked then
                return false
            end
            tables[index] = entity
        end
    end
    return true
end

local function same_lights(inputs, lights)
    if #inputs.lights ~= #lights then
        return false
    end
    for index, light in ipairs(lights) do
        local facts = inputs.lights[index]
        if facts[1] ~= light.id or facts[2] ~= light.name or facts[3] ~= light.kind then
            return false
        end
    end
    return true
end

local function same_project(inputs, project)
    if inputs.project == project then
        return true
    end
    if inputs.id ~= project.id or inputs.name ~= project.name or inputs.hierarchy ~= project.hierarchy
        or not same_entities(inputs, project.entities or {}) or not same_lights(inputs, project.lights_3d or {}) then
        return false
    end
    inputs.project = project
    return true
end

local function same_tree_inputs(remembered, state)
    if remembered == nil or remembered.expanded_version ~= expanded_version
        or remembered.spatial_view ~= (state.spatial_view == true)
        or remembered.spatial_project ~= state.spatial_project then
        return false
    end
    local projects = (state.scene or {}).projects or {}
    if #remembered.projects ~= #projects then
        return false
    end
    for index, project in ipairs(projects) do
        if not same_project(remembered.projects[index], project) then
            return false
        end
    end
    return true
end

function debug.rows(state)
    if same_tree_inputs(remembered_rows, state) then
        return remembered_rows.rows
    end
    remembered_rows = nil
    local projects = {}
    for index, project in ipairs((state.scene or {}).projects or {}) do
        projects[index] = project_inputs(project)
    end
    local rows = debug.visible_rows(debug.scene_tree(state))
    remembered_rows = { expanded_version = expanded_version, spatial_view = state.spatial_view == true,
        spatial_project = state.spatial_project, projects = projects, rows = rows }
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
