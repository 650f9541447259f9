-- The inspector's text section: content, typeface, typography, colour and the text container.

local font_library = require("toolbar.font_library")
local intent = require("intent")
local rows = require("toolbar.properties.rows")
local scene_lookup = require("toolbar.scene_lookup")
local ui = require("ui")
local i18n = require("ui.i18n")
local theme = require("ui.theme")

local text_section = {}

local MAX_ONLINE_FONTS = 80
local LINE_HEIGHT_LIMIT = 2048
local STROKE_WIDTH_LIMIT = 200
local SIZE_LIMIT = 16384
local MIN_LINE_RATIO = 1.2
local REGULAR = 400

local BLACK = { r = 0, g = 0, b = 0, a = 1 }
-- What nearly every row of the section sends.
local STYLE = "set_text_style_properties"

local function style_of(kind)
    local stroke = kind.stroke
    return {
        font_family = kind.font_family or "Roboto",
        font_weight = rows.number(kind.font_weight, REGULAR),
        font_style = kind.font_style or "normal",
        font_size = rows.number(kind.font_size, 16),
        line_height = rows.number(kind.line_height, 19.2),
        letter_spacing = rows.number(kind.letter_spacing, 0),
        alignment = kind.alignment or "start",
        fill = rows.color(kind.color, BLACK),
        stroke_enabled = type(stroke) == "table",
        stroke = rows.color(stroke, BLACK),
        stroke_width = rows.number(type(stroke) == "table" and stroke.width or nil, 1),
        opacity = rows.clamp(rows.number(kind.opacity, 1), 0, 1),
    }
end

-- The weight nearest to regular, the first on a tie.
local function nearest_weight(weights)
    local best
    for _, weight in ipairs(weights or {}) do
        if type(weight) == "number" and (best == nil or math.abs(weight - REGULAR) < math.abs(best - REGULAR)) then
            best = weight
        end
    end
    return best or REGULAR
end

local function online_style(styles)
    for _, style in ipairs(styles or {}) do
        if style == "normal" then
            return "normal"
        end
    end
    return (styles or {})[1] or "normal"
end

-- The choices of the last call and what they were made from: every frame that shows a text layer lists the same
-- fonts, and the system's alone are some hundred.
local remembered_choices = nil

-- Stands for nil among the inputs, a list without holes, and between the three lists in it.
local NONE, SEPARATOR = {}, {}

local function font_inputs(state, project)
    local inputs = {}
    local function add(value)
        inputs[#inputs + 1] = value == nil and NONE or value
    end
    for _, font in ipairs(project.fonts or {}) do
        add(font.id)
        add(font.family)
        add(font.weight)
        add(font.style)
    end
    add(SEPARATOR)
    for _, family in ipairs(state.system_fonts or {}) do
        add(family)
    end
    add(SEPARATOR)
    local catalog = state.font_catalog or {}
    for index, font in ipairs(catalog.fonts or {}) do
        if index > MAX_ONLINE_FONTS then
            break
        end
        add(font)
    end
    return inputs
end

local function build_font_choices(state, project)
    local choices = { { id = "builtin:roboto", label = "Roboto · Regular", family = "Roboto", weight = REGULAR,
        style = "normal" } }
    for _, font in ipairs(project.fonts or {}) do
        choices[#choices + 1] = { id = "project:" .. tostring(font.id), label = tostring(font.family) .. " · "
            .. rows.format(rows.number(font.weight, REGULAR), 0), family = font.family,
            weight = rows.number(font.weight, REGULAR), style = font.style or "normal", kind = "project" }
    end
    local seen = {}
    for _, family in ipairs(state.system_fonts or {}) do
        if type(family) == "string" and family ~= "Roboto" and not seen[family] then
            seen[family] = true
            choices[#choices + 1] = { id = "system:" .. family, label = family, family = family, weight = REGULAR,
                style = "normal", kind = "system" }
        end
    end
    local catalog = state.font_catalog or {}
    for index, font in ipairs(catalog.fonts or {}) do
        if index > MAX_ONLINE_FONTS then
            break
        end
        choices[#choices + 1] = { id = "online:" .. tostring(font.id), label = tostring(font.family),
            font = font.id, family = font.family, weight = nearest_weight(font.weights),
            style = online_style(font.styles), kind = "online" }
    end
    choices[#choices + 1] = { id = "action:browse", label = "Browse all fonts…", kind = "browse" }
    choices[#choices + 1] = { id = "action:import", label = "Import font file…", kind = "import" }
    return choices
end

function text_section.font_choices(state, project)
    local inputs = font_inputs(state, project)
    if remembered_choices ~= nil and scene_lookup.same_elements(remembered_choices.inputs, inputs) then
        return remembered_choices.choices
    end
    local choices = build_font_choices(state, project)
    remembered_choices = { inputs = inputs, choices = choices }
    return choices
end

function text_section.selected_font(choices, style)
    for _, choice in ipairs(choices) do
        if choice.kind == "project" and choice.family == style.font_family and choice.weight == style.font_weight
            and choice.style == style.font_style then
            return choice.id
        end
    end
    for _, choice in ipairs(choices) do
        if choice.kind == "system" and choice.family == style.font_family then
            return choice.id
        end
    end
    return "builtin:roboto"
end

local function catalog_needs_loading(state)
    local catalog = state.font_catalog
    return catalog == nil or catalog.state == nil or catalog.state == "" or catalog.state == "failed"
        or catalog.fonts == nil
end

function text_section.view(state, context)
    local kind = context.kind
    local style = style_of(kind)
    local editable = rows.allows(state, "set_text_content")
    local project, entity = context.project, context.entity.id
    local function send_style(field)
        return function(value)
            return intent.set_text_style_properties(project, entity, rows.with(style, field, value))
        end
    end
    local function auto_key(property, value)
        return intent.auto_key_scalar_property(project, entity, property, value, context.auto_key)
    end
    local sizing = kind.sizing or "fixed"
    local auto_width = sizing == "auto_width"
    local content = tostring(kind.content or "")
    local shown_content = auto_width and ui.single_line(content) or content
    local choices = text_section.font_choices(state, context.project_record)
    local display = kind.display_size or {}
    -- Each side is sent back as it stands with a change of the other.
    local box = { width = rows.number(display.width, 1), height = rows.number(display.height, 1) }
    local items = {
        rows.section(state, "Text"),
        rows.row(state, "Content", ui.scope("content", function()
            return ui.text_field("field", {
                label = "Content",
                value = shown_content,
                placeholder = "Enter text",
                multiline = not auto_width,
                enabled = editable,
                style = not editable and { foreground = theme.colors(state).text_disabled } or nil,
                on_change = function(_, response)
                    if response.text == nil or response.text == shown_content then
                        return nil
                    end
                    return intent.set_text_content(project, entity, response.text)
                end,
                on_commit = function()
                    return intent.commit_edit()
                end,
            }):frame(nil, auto_width and 26 or 56):flex(1, 1, 0)
        end), not editable),
        rows.dropdown(state, "font", "Font", choices, text_section.selected_font(choices, style), {
            intent = STYLE,
            searchable = true,
            max_height = 240,
            search_label = i18n.t(state, "filter_fonts"),
            search_placeholder = i18n.t(state, "search_fonts"),
            placeholder = style.font_family,
            on_open = function()
                if catalog_needs_loading(state) then
                    return intent.load_font_catalog()
                end
            end,
            send = function(id, choice)
                if choice.kind == "browse" then
                    font_library.open(state)
                    return nil
                end
                if choice.kind == "import" then
                    return intent.import_font()
                end
                if choice.kind == "online" then
                    return intent.download_font(choice.font, choice.weight, choice.style)
                end
                if id == nil then
                    return nil
                end
                local next_style = rows.copy(style)
                next_style.font_family, next_style.font_weight, next_style.font_style = choice.family, choice.weight,
                    choice.style
                return rows.committed(intent.set_text_style_properties(project, entity, next_style))
            end,
        }),
        rows.numeric(state, "weight", "Weight", { value = style.font_weight, places = 0, min = 1, max = 1000,
            intent = STYLE, send = send_style("font_weight") }),
        rows.segmented(state, "style", "Style", {
            { id = "normal", label = "Normal" }, { id = "italic", label = "Italic" },
            { id = "oblique", label = "Oblique" },
        }, style.font_style, { intent = STYLE, send = send_style("font_style") }),
        rows.numeric(state, "font_size", "Font size", { value = style.font_size, places = 1, min = 1, max = 1024,
            intent = STYLE, send = function(size)
                local ratio = math.max(MIN_LINE_RATIO, style.line_height / math.max(style.font_size, 1))
                local next_style = rows.with(style, "font_size", size)
                next_style.line_height = rows.clamp(size * ratio, 1, math.max(LINE_HEIGHT_LIMIT, style.line_height))
                return intent.set_text_style_properties(project, entity, next_style)
            end }),
        rows.percentage(state, "line_height", "Line height", {
            value = style.line_height / math.max(style.font_size, 1) * 100, min = 10, max = 1000, intent = STYLE,
            keys = "line_height",
            send = function(percent)
                local highest = math.max(LINE_HEIGHT_LIMIT, style.line_height)
                local height = rows.clamp(style.font_size * percent / 100, 1, highest)
                if context.animate then
                    return auto_key("line_height", height)
                end
                return send_style("line_height")(height)
            end,
        }),
        rows.numeric(state, "tracking", "Tracking", { value = style.letter_spacing, places = 1, min = -10000,
            max = 10000, intent = STYLE, keys = "letter_spacing", send = function(value)
                if context.animate then
                    return auto_key("letter_spacing", value)
                end
                return send_style("letter_spacing")(value)
            end }),
        rows.segmented(state, "alignment", "Alignment", {
            { id = "start", label = "Left" }, { id = "center", label = "Center" }, { id = "end", label = "Right" },
            { id = "justified", label = "Justify" },
        }, style.alignment, { intent = STYLE, send = send_style("alignment") }),
        rows.color_row(state, "fill", "Fill", style.fill, { intent = STYLE, send = send_style("fill") }),
        rows.toggled_color_row(state, "stroke", "Stroke", style.stroke_enabled, style.stroke, {
            toggle_intent = STYLE,
            toggle = send_style("stroke_enabled"),
            intent = STYLE,
            color_enabled = true,
            send = send_style("stroke"),
        }),
        rows.numeric(state, "stroke_width", "Stroke width", {
            value = style.stroke_width, places = 1, min = 0.1,
            max = STROKE_WIDTH_LIMIT, enabled = style.stroke_enabled, intent = STYLE, keys = "stroke_width",
            send = function(value)
                if context.animate then
                    return auto_key("stroke_width", value)
                end
                return send_style("stroke_width")(value)
            end }),
        rows.numeric(state, "text_opacity", "Text opacity", { value = style.opacity, places = 2, min = 0, max = 1,
            intent = STYLE, send = send_style("opacity") }),
        rows.section(state, "Text container"),
        rows.segmented(state, "sizing", "Sizing", {
            { id = "fixed", label = "Fixed" }, { id = "auto_width", label = "Auto W" },
            { id = "auto_height", label = "Auto H" }, { id = "fit_content", label = "Fit" },
        }, sizing, { intent = "set_text_sizing_mode", send = function(value)
            return intent.set_text_sizing_mode(project, entity, value)
        end }),
    }
    local width_open = sizing == "fixed" or sizing == "auto_height"
    local height_open = sizing == "fixed" or sizing == "auto_width"
    local function box_send(field)
        return function(value)
            if context.animate then
                return auto_key(field, value)
            end
            local size = rows.with(box, field, value)
            return intent.set_text_box_size(project, entity, size.width, size.height)
        end
    end
    items[#items + 1] = rows.numeric(state, "box_width", "Width", { value = box.width, places = 1, min = 1,
        max = SIZE_LIMIT, enabled = width_open, intent = "set_text_box_size", keys = "width",
        send = box_send("width") })
    items[#items + 1] = rows.numeric(state, "box_height", "Height", { value = box.height, places = 1, min = 1,
        max = SIZE_LIMIT, enabled = height_open, intent = "set_text_box_size", keys = "height",
        send = box_send("height") })
    return items
end

return text_section
