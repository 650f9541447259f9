-- The component library: the definitions of the selected project, made from the selection, renamed and
-- instantiated here, and the linked instance that the selection belongs to, with its style overrides.

local intent = require("intent")
local names = require("toolbar.names")
local scene_lookup = require("toolbar.scene_lookup")
local ui = require("ui")
local i18n = require("ui.i18n")
local icons = require("ui.icons")
local theme = require("ui.theme")

local component_library = {}

local ROW_HEIGHT = 58
local INDICATOR_ROOM = 10
local CONTROL_HEIGHT = theme.size.control_height

local query = ""
local new_name = "Component"
-- Per component id: the name typed into its field. Kept after a commit, so the field shows what was sent.
local rename_values = {}

-- Rows that keep their height when the panel is short; only the list gives way.
local function fixed(view)
    if view ~= nil then
        view.style.flex = { grow = 0, shrink = 0 }
    end
    return view
end

local function has_text(text)
    return text ~= nil and text:find("%S") ~= nil
end

local find_by_id = scene_lookup.by_id

local function active_project(state)
    local selection = state.selection or {}
    local scene = state.scene or {}
    return find_by_id(scene.projects, selection.project)
end

local function matching_components(project)
    local needle = query:lower():gsub("^%s+", ""):gsub("%s+$", "")
    local matches = {}
    for _, component in ipairs(project.components or {}) do
        local name = tostring(component.name or ""):lower()
        if component.id ~= nil and (needle == "" or name:find(needle, 1, true) ~= nil) then
            matches[#matches + 1] = component
        end
    end
    return matches
end

local function linked_instance(state, project)
    local selection = state.selection or {}
    if project == nil or selection.component_state ~= "linked" then
        return nil
    end
    return find_by_id(project.component_instances, selection.component_instance)
end

local function creation_row(state, project)
    local kind = (state.selection or {}).kind
    local can_create = project ~= nil and (kind == "entity" or kind == "group") and names.valid(new_name)
    return ui.hstack({
        ui.text_field("new_name", {
            label = "New component name",
            value = new_name,
            on_change = function(_, response)
                if response.text ~= nil then
                    new_name = ui.single_line(response.text)
                end
            end,
        }):frame(nil, CONTROL_HEIGHT):flex(1, 1, 140),
        ui.button("create", {
            icon = icons.stack,
            text = "Create",
            enabled = can_create,
            on_click = function()
                if not can_create then
                    return nil
                end
                return intent.create_component_from_selection(new_name)
            end,
        }):frame(86, CONTROL_HEIGHT):justify("center"),
    }, { gap = theme.spacing.sm, align = "center" })
end

local function overridden_fields(override)
    local fields = {}
    if override.fill then
        fields[#fields + 1] = "fill"
    end
    if override.stroke then
        fields[#fields + 1] = "stroke"
    end
    if override.opacity ~= nil then
        fields[#fields + 1] = "opacity"
    end
    return table.concat(fields, ", ")
end

local function override_rows(colors, project, instance)
    local rows = {}
    local seen = {}
    for _, override in ipairs(instance.overrides or {}) do
        local scope = override.entity or tostring(#rows)
        if not seen[scope] then
            seen[scope] = true
            local name = ui.single_line(override.name or i18n.ui("Layer"))
            rows[#rows + 1] = ui.scope(scope, function()
                return ui.hstack({
                    ui.verbatim(name .. "  " .. i18n.ui(overridden_fields(override)))
                        :foreground(colors.text_secondary)
                        :flex(1, 1, 0),
                    ui.button("reset", {
                        icon = icons.x,
                        tooltip = "Reset this layer override",
                        on_click = function()
                            return intent.reset_component_style_override(project.id, instance.id, override.entity)
                        end,
                    }):frame(CONTROL_HEIGHT, CONTROL_HEIGHT):padding(0),
                }, { gap = theme.spacing.xs, align = "center" })
            end)
        end
    end
    return rows
end

local function selected_layer_row(state, project, instance)
    local selection = state.selection
    return ui.hstack({
        ui.button("capture", {
            icon = icons.floppy_disk,
            text = "Keep layer style",
            tooltip = "Preserve this layer’s current fill, stroke, and opacity",
            on_click = function()
                return intent.capture_component_style_override(project.id, instance.id, selection.entity)
            end,
        }):frame(nil, CONTROL_HEIGHT):flex(1, 1, 120),
        ui.button("reset_selected", {
            icon = icons["repeat"],
            text = "Reset layer",
            enabled = selection.has_style_override == true,
            on_click = function()
                if selection.has_style_override ~= true then
                    return nil
                end
                return intent.reset_component_style_override(project.id, instance.id, selection.entity)
            end,
        }):frame(nil, CONTROL_HEIGHT):flex(1, 1, 110),
    }, { gap = theme.spacing.xs })
end

local function instance_actions(project, instance, override_count)
    return ui.hstack({
        ui.button("synchronize", {
            icon = icons["repeat"],
            text = "Sync",
            tooltip = "Refresh from the definition and preserve overrides",
            on_click = function()
                return intent.synchronize_component_instance(project.id, instance.id)
            end,
        }):frame(nil, CONTROL_HEIGHT):flex(1, 1, 76),
        ui.button("reset_all", {
            icon = icons.stack_minus,
            text = "Reset all",
            enabled = override_count > 0,
            on_click = function()
                if override_count == 0 then
                    return nil
                end
                return intent.reset_component_style_override(project.id, instance.id, nil)
            end,
        }):frame(nil, CONTROL_HEIGHT):flex(1, 1, 92),
        ui.button("detach", {
            icon = icons.link,
            text = "Detach",
            on_click = function()
                return intent.detach_component_instance(project.id, instance.id)
            end,
        }):frame(nil, CONTROL_HEIGHT):flex(1, 1, 84),
    }, { gap = theme.spacing.xs })
end

local function instance_section(state, colors, project)
    local selection = state.selection or {}
    if selection.kind ~= "group" and selection.kind ~= "entity" then
        return nil
    end
    local instance = linked_instance(state, project)
    if instance == nil then
        return ui.hstack({
            ui.label(selection.kind == "group" and "Independent group" or "Independent layer")
                :foreground(colors.text_secondary),
            ui.spacer(),
            ui.label("Detached or regular"):foreground(colors.text_secondary),
        }, { align = "center", gap = theme.spacing.sm })
    end
    local override_count = math.tointeger(instance.override_count) or 0
    local name = instance.component_name or selection.component_name or "Linked instance"
    return ui.vstack({
        ui.hstack({
            ui.verbatim(ui.single_line(name)):foreground(colors.text),
            ui.spacer(),
            ui.label(i18n.count(override_count, "overrides")):foreground(colors.text_secondary),
        }, { align = "center", gap = theme.spacing.sm }),
        override_rows(colors, project, instance),
        ui.when(selection.kind == "entity", function()
            return selected_layer_row(state, project, instance)
        end),
        instance_actions(project, instance, override_count),
    }, { gap = theme.spacing.xs })
end

local function counts(component)
    local function count(key)
        return math.tointeger(component[key]) or 0
    end
    return table.concat({ i18n.count(count("entity_count") + count("group_count"), "layers"),
        i18n.count(count("animation_count"), "animations"), i18n.count(count("instance_count"), "instances") }, "  ")
end

local function definition_row(colors, project, component)
    local function typed()
        return rename_values[component.id] or ui.single_line(component.name)
    end
    return ui.hstack({
        ui.vstack({
            ui.hstack({ ui.text_field("name", {
                label = "Component name",
                value = typed(),
                on_change = function(_, response)
                    if response.text ~= nil then
                        rename_values[component.id] = ui.single_line(response.text)
                    end
                end,
                on_commit = function(_, response)
                    local value = ui.single_line(response.text or typed())
                    if not names.valid(value) or value == component.name then
                        return nil
                    end
                    rename_values[component.id] = value
                    return intent.rename_component_definition(project.id, component.id, value)
                end,
            }):frame(nil, CONTROL_HEIGHT):flex(1, 1, 0) }),
            ui.label(counts(component)):foreground(colors.text_secondary),
        }, { gap = theme.spacing.xs, flex = { grow = 1, shrink = 1, basis = 150 } }),
        ui.button("instantiate", {
            icon = icons.plus,
            tooltip = "Add instance",
            on_click = function()
                return intent.instantiate_component(project.id, component.id)
            end,
        }):frame(CONTROL_HEIGHT, CONTROL_HEIGHT):padding(0),
    }, {
        gap = theme.spacing.sm,
        align = "start",
        frame = { height = ROW_HEIGHT },
        -- Clear of the list's scroll indicator.
        padding = { top = 0, right = INDICATOR_ROOM, bottom = 0, left = 0 },
    })
end

local function definitions(colors, project)
    if project == nil then
        return ui.label("Select a project or layer"):foreground(colors.text_secondary)
    end
    local matches = matching_components(project)
    if #matches == 0 then
        return ui.label(query == "" and "No components yet" or "No matching components")
            :foreground(colors.text_secondary)
    end
    return ui.virtual_list("definitions", matches, {
        item_extent = ROW_HEIGHT,
        key = "id",
        overscan = 4,
        indicator = theme.scroll_indicator(colors),
        style = { flex = { grow = 1, shrink = 1, basis = 120 }, clip = true },
    }, function(component)
        return definition_row(colors, project, component)
    end)
end

local function notice(state, colors)
    local authoring = state.authoring
    if authoring == nil or authoring.kind ~= "component" or not has_text(authoring.message) then
        return nil
    end
    local color = authoring.state == "error" and colors.danger or colors.text_secondary
    return ui.label(authoring.message):foreground(color)
end

function component_library.view(state)
    local colors = theme.colors(state)
    local project = active_project(state)
    return ui.scope("component_library", function()
        return ui.vstack({
            fixed(creation_row(state, project)),
            fixed(instance_section(state, colors, project)),
            ui.separator(),
            ui.hstack({ ui.text_field("search", {
                label = "Search components",
                placeholder = "Search components",
                value = query,
                search = true,
                on_change = function(_, response)
                    query = response.text or ""
                end,
            }):frame(nil, CONTROL_HEIGHT):flex(1, 1, 0) }, { flex = { grow = 0, shrink = 0 } }),
            definitions(colors, project),
            fixed(notice(state, colors)),
        }, { padding = theme.spacing.sm, gap = theme.spacing.sm, foreground = colors.text })
    end)
end

return component_library
