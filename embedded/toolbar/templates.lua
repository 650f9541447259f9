-- The template gallery: lists the built-in templates, filters them by category, size and a search, and once one is
-- picked, asks for the texts and colours of its slots before the editor makes it into a project. The tiles' live
-- previews are drawn by the editor over each tile's empty "preview" button.

local intent = require("intent")
local i18n = require("ui.i18n")
local scene_lookup = require("toolbar.scene_lookup")
local theme = require("ui.theme")
local ui = require("ui")
local controls = require("ui.components")
local icons = require("ui.icons")

local templates = {}

local PANEL_MIN_WIDTH = 520
local LIST_WIDTH = 500
local LIST_HEIGHT = 360
-- What the gallery and the form hold besides their list, from the panel's top edge to its bottom edge.
local GALLERY_CHROME_HEIGHT = 180
local FORM_CHROME_HEIGHT = 121
local ROW_EXTENT = 140
local TILES_PER_ROW = 3
local TILE_WIDTH = 156
local PREVIEW_HEIGHT = 88
local ASPECT_BASIS = 72
local SWATCH_WIDTH = 64
local PICKER_HEIGHT = 156
-- Two lines of text and the field's padding.
local MULTILINE_FIELD_HEIGHT = 48
local CREATE_WIDTH = 142

local CATEGORIES = {
    { id = "all", label = "All" },
    { id = "logo", label = "Logo" },
    { id = "title", label = "Title" },
    { id = "social", label = "Social" },
    { id = "ui", label = "UI" },
    { id = "product", label = "Product" },
    { id = "lower_third", label = "Lower third" },
    { id = "testimonial", label = "Testimonial" },
    { id = "loader", label = "Loader" },
}

local ASPECTS = {
    { id = "all", label = "Any size" },
    { id = "16:9", label = "16:9" },
    { id = "1:1", label = "1:1" },
    { id = "4:5", label = "4:5" },
    { id = "9:16", label = "9:16" },
}

-- Kept across frames and across closing and opening; only the open flag and the active template are reset.
local view_state = {
    is_open = false,
    query = "",
    category = "all",
    aspect = "all",
    active_template_id = nil,
    replacement_values = {},
    expanded_colors = {},
}

function templates.open()
    view_state.is_open = true
end

local function lowered(text)
    return tostring(text or ""):lower()
end

local function trimmed_lower(text)
    return (lowered(text):gsub("^%s+", ""):gsub("%s+$", ""))
end

local function contains(text, needle)
    return lowered(text):find(needle, 1, true) ~= nil
end

function templates.matches(template, query, category, aspect)
    if category ~= "all" and template.category ~= category then
        return false
    end
    if aspect ~= "all" and template.aspect_ratio ~= aspect then
        return false
    end
    local needle = trimmed_lower(query)
    if needle == "" or contains(template.name, needle) or contains(template.description, needle) then
        return true
    end
    for _, tag in ipairs(template.tags or {}) do
        if contains(tag, needle) then
            return true
        end
    end
    return false
end

local function list_of(state)
    return state ~= nil and state.templates or {}
end

local function matching_templates(state)
    local matches = {}
    for _, template in ipairs(list_of(state)) do
        if templates.matches(template, view_state.query, view_state.category, view_state.aspect) then
            matches[#matches + 1] = template
        end
    end
    return matches
end

-- Rows of three tiles in order; each row is keyed by the slug of its first template.
function templates.rows(list)
    local rows = {}
    for index, template in ipairs(list) do
        if (index - 1) % TILES_PER_ROW == 0 then
            rows[#rows + 1] = { id = template.id, templates = {} }
        end
        local row = rows[#rows]
        row.templates[#row.templates + 1] = template
    end
    return rows
end

-- The number of characters of a text, 0 when it is not valid UTF-8.
local function length_of(text)
    return utf8.len(text or "") or 0
end

local function find_template(state, id)
    return scene_lookup.by_id(list_of(state), id)
end

local function copy_color(color)
    if color == nil then
        return { r = 0, g = 0, b = 0, a = 1 }
    end
    return { r = color.r, g = color.g, b = color.b, a = color.a }
end

local function open_form(template)
    view_state.active_template_id = template.id
    view_state.replacement_values = {}
    view_state.expanded_colors = {}
    for _, field in ipairs(template.replacement_fields or {}) do
        if field.kind == "text" then
            view_state.replacement_values[field.id] = field.value or ""
        elseif field.kind == "color" then
            view_state.replacement_values[field.id] = copy_color(field.value)
        end
    end
end

function templates.form_is_valid(template, values)
    for _, field in ipairs(template.replacement_fields or {}) do
        if field.kind == "text" and length_of(values[field.id]) > (field.max_characters or 0) then
            return false
        end
    end
    return true
end

function templates.replacements(template, values)
    local replacements = {}
    for _, field in ipairs(template.replacement_fields or {}) do
        if field.kind == "text" then
            replacements[#replacements + 1] = { slot = field.id, kind = "text", text = values[field.id] or "" }
        elseif field.kind == "color" then
            local color = values[field.id] or field.value
            replacements[#replacements + 1] = { slot = field.id, kind = "color", color = color }
        end
    end
    return replacements
end

local function close()
    view_state.is_open = false
    view_state.active_template_id = nil
end

-- As tall as it may be, less in a low window, so that the panel ends inside it; never less than one row of tiles.
local function list_height(state, chrome)
    local viewport_height = state ~= nil and state.viewport ~= nil and state.viewport.height or 720
    local room = viewport_height - theme.size.top_bar_height - 24 - chrome - theme.spacing.sm
    return math.max(ROW_EXTENT, math.min(LIST_HEIGHT, room))
end

-- A text field as wide as the row it stands in.
local function full_width(field, height)
    return ui.hstack({ field:frame(nil, height or theme.size.control_height):flex(1, 1, 0) })
end

local function square_button(id, icon, tooltip, on_click)
    return ui.button(id, { icon = icon, tooltip = tooltip, on_click = on_click })
        :frame(theme.size.control_height, theme.size.control_height):padding(0)
end

-- Gallery ------------------------------------------------------------------------------------------------------

-- The current filter is drawn as the new-project dialog draws its chosen size: the toolkit's own selected fill is
-- too close to a plain button's to be seen.
local function filter_row(colors, scope, filters, current, set, grow)
    return ui.scope(scope, function()
        local buttons = {}
        for _, filter in ipairs(filters) do
            buttons[#buttons + 1] = ui.scope(filter.id, function()
                local selected = current == filter.id
                local button = ui.button("filter", {
                    text = filter.label,
                    selected = selected,
                    announces = "checked",
                    style = selected and theme.accent_style(colors) or nil,
                    on_click = function()
                        set(filter.id)
                    end,
                }):frame(nil, theme.size.control_height):padding({ x = theme.spacing.sm, y = 0 }):justify("center")
                if grow then
                    -- They share the line out from what each caption needs, so that a long one, such as "Any size" in
                    -- Spanish, is not cut while the short ones have room to spare.
                    local caption = controls.text_width(filter.label) + 2 * theme.spacing.sm
                    button = button:flex(1, 1, math.max(ASPECT_BASIS, caption))
                end
                return button
            end)
        end
        return ui.hstack(buttons, { gap = theme.spacing.hairline })
    end)
end

local function tile(colors, template)
    return ui.scope(template.id, function()
        return ui.vstack({
            -- Named by its title, as the hub's cards are; the description is what its tooltip adds.
            ui.button("preview", {
                text = " ",
                name = ui.single_line(template.name),
                quiet = true,
                tooltip = template.description,
                on_click = function()
                    open_form(template)
                end,
            }):frame(TILE_WIDTH, PREVIEW_HEIGHT):background(colors.canvas):border(1, colors.divider_strong)
                :corner_radius(theme.radius.control),
            ui.verbatim(template.name):foreground(colors.text),
            ui.verbatim(string.format("%s  %.1fs", tostring(template.aspect_ratio or ""),
                tonumber(template.duration_seconds) or 0)):foreground(colors.text_secondary),
        }, { gap = theme.spacing.xs, frame = { width = TILE_WIDTH } })
    end)
end

local function grid(colors, matches, height)
    if #matches == 0 then
        return ui.vstack({
            ui.label("No matching templates"):foreground(colors.text_secondary),
        }, { frame = { width = LIST_WIDTH, height = height } })
    end
    return ui.virtual_list("grid", templates.rows(matches), {
        item_extent = ROW_EXTENT,
        key = "id",
        overscan = 1,
        style = { frame = { width = LIST_WIDTH, height = height }, clip = true },
    }, function(row)
        local tiles = {}
        for _, template in ipairs(row.templates) do
            tiles[#tiles + 1] = tile(colors, template)
        end
        return ui.hstack(tiles, { gap = theme.spacing.sm })
    end)
end

local function gallery(state, colors)
    return ui.vstack({
        ui.hstack({
            ui.label("Starter templates"):foreground(colors.text),
            ui.spacer(),
            square_button("close", icons.x, "Close", function()
                view_state.is_open = false
            end),
        }, { align = "center" }),
        full_width(ui.text_field("search", {
            label = "Search templates",
            placeholder = "Search templates",
            value = view_state.query,
            search = true,
            on_change = function(_, response)
                view_state.query = response.text or ""
            end,
        })),
        ui.scroll("categories", filter_row(colors, "category_filters", CATEGORIES, view_state.category, function(id)
            view_state.category = id
        end, false), {
            axis = "horizontal",
            -- As wide as the grid, so that longer category names scroll here instead of widening the panel.
            style = { frame = { width = LIST_WIDTH, height = theme.size.control_height + 8 } },
        }),
        filter_row(colors, "aspect_filters", ASPECTS, view_state.aspect, function(id)
            view_state.aspect = id
        end, true),
        ui.separator(),
        grid(colors, matching_templates(state), list_height(state, GALLERY_CHROME_HEIGHT)),
    }, { padding = theme.spacing.sm, gap = theme.spacing.sm })
end

-- Form ---------------------------------------------------------------------------------------------------------

local function has_line_break(text)
    return type(text) == "string" and text:find("[\r\n]") ~= nil
end

local function text_field(colors, field)
    local text = view_state.replacement_values[field.id] or ""
    local maximum = field.max_characters or 0
    local length = length_of(text)
    -- A slot authored on several lines, such as a stacked headline, is edited on several lines.
    local multiline = has_line_break(field.value) or has_line_break(text)
    return ui.vstack({
        ui.hstack({
            ui.verbatim(field.name):foreground(colors.text),
            ui.spacer(),
            ui.verbatim(string.format("%d / %d", length, maximum))
                :foreground(length > maximum and colors.danger or colors.text_secondary),
        }, { align = "center" }),
        full_width(ui.text_field("value", {
            label = field.name,
            value = text,
            multiline = multiline,
            on_change = function(_, response)
                if response.text ~= nil then
                    view_state.replacement_values[field.id] = response.text
                end
            end,
        }), multiline and MULTILINE_FIELD_HEIGHT or nil),
    }, { gap = theme.spacing.xs })
end

local function color_field(colors, field, state)
    local color = view_state.replacement_values[field.id] or copy_color(field.value)
    local expanded = view_state.expanded_colors[field.id] == true
    return ui.vstack({
        ui.hstack({
            ui.verbatim(field.name):foreground(colors.text),
            ui.spacer(),
            ui.button("swatch", {
                text = " ",
                tooltip = "Choose " .. tostring(field.name or ""),
                on_click = function()
                    view_state.expanded_colors[field.id] = not expanded or nil
                end,
            }):frame(SWATCH_WIDTH, theme.size.control_height):background(color):border(1, colors.divider_strong)
                :corner_radius(theme.radius.control),
        }, { align = "center" }),
        ui.when(expanded, function()
            return ui.color_picker("picker", {
                label = field.name,
                color = color,
                show_alpha = true,
                on_change = function(_, response)
                    if response.color ~= nil then
                        view_state.replacement_values[field.id] = response.color
                    end
                end,
            }):frame(nil, PICKER_HEIGHT)
        end),
        ui.when(field.mixed == true, function()
            return ui.verbatim(string.format(i18n.t(state, "unifies_colors"), field.target_count or 0))
                :foreground(colors.text_secondary)
        end),
    }, { gap = theme.spacing.xs })
end

local function media_field(colors, field)
    return ui.hstack({
        ui.verbatim(field.name):foreground(colors.text),
        ui.spacer(),
        ui.label("Replace in Properties after creating"):foreground(colors.text_secondary),
    }, { align = "center" })
end

local FIELD_BUILDERS = { text = text_field, color = color_field, media = media_field }

local function fields(state, colors, template)
    local rows = {}
    for _, field in ipairs(template.replacement_fields or {}) do
        local build = FIELD_BUILDERS[field.kind]
        if build ~= nil and field.id ~= nil then
            rows[#rows + 1] = ui.scope(field.id, function()
                return build(colors, field, state)
            end)
        end
    end
    return ui.vstack(rows, { gap = theme.spacing.sm })
end

local function form(state, colors, template)
    local valid = templates.form_is_valid(template, view_state.replacement_values)
    return ui.vstack({
        ui.hstack({
            square_button("back", icons.arrow_left, "Back to templates", function()
                view_state.active_template_id = nil
            end),
            ui.vstack({
                ui.verbatim(template.name):foreground(colors.text),
                ui.label("Set the content before creating your editable project"):foreground(colors.text_secondary),
            }, { gap = theme.spacing.xs }),
            ui.spacer(),
            square_button("close", icons.x, "Close", close),
        }, { gap = theme.spacing.sm, align = "center" }),
        ui.separator(),
        ui.scroll("replacement_fields", fields(state, colors, template), {
            axis = "vertical",
            indicator = theme.scroll_indicator(colors),
            style = { frame = { width = LIST_WIDTH, height = list_height(state, FORM_CHROME_HEIGHT) } },
        }),
        ui.hstack({
            ui.label("Media slots remain editable image layers"):foreground(colors.text_secondary),
            ui.spacer(),
            ui.button("create", {
                icon = icons.plus,
                text = "Create project",
                enabled = valid,
                on_click = function()
                    if not templates.form_is_valid(template, view_state.replacement_values) then
                        return nil
                    end
                    local replacements = templates.replacements(template, view_state.replacement_values)
                    close()
                    return intent.instantiate_template_with_replacements(template.id, replacements)
                end,
            }):frame(CREATE_WIDTH, theme.size.control_height),
        }, { align = "center" }),
    }, { padding = theme.spacing.sm, gap = theme.spacing.sm })
end

function templates.overlay(state)
    if not view_state.is_open then
        return nil
    end
    local colors = theme.colors(state)
    local active = view_state.active_template_id ~= nil and find_template(state, view_state.active_template_id) or nil
    local style = theme.popover_style(state)
    style.focus_scope = "modal"
    style.escape = "templates.close"
    style.default_button = "templates.create"
    return ui.panel({
        id = "shell.templates",
        anchor = "center_top",
        margin = { x = 0, y = theme.size.top_bar_height + 24 },
        min_width = PANEL_MIN_WIDTH,
        style = style,
    }, ui.scope("templates", function()
        return active ~= nil and form(state, colors, active) or gallery(state, colors)
    end))
end

return templates
