-- The inspector's row controls: a label column and a control that grows. Every control lives in a scope of its
-- own id, so that ids may repeat across sections. A row's `send` makes the intent of a new value; the control
-- adds `commit_edit` where a gesture or a typed value ends.

local intent = require("intent")
local ui = require("ui")
local controls = require("ui.components")
local i18n = require("ui.i18n")
local theme = require("ui.theme")

local rows = {}

local LABEL_WIDTH = 84
-- The content of a scroll measures no wider than this, so that it takes the scroll view's width and its fields
-- shrink to fit, in place of widening the content past a narrow panel.
local NARROW_CONTENT = 1
local VALUE_LABEL_WIDTH = 64
-- The shortest track beside which a slider's knob can still be dragged to a value; a shorter one goes under its label.
local SLIDER_LEAST = 48
local SWATCH_WIDTH = 56
-- A swatch that cannot be used shows its own colour dimmed: its hue kept, its saturation lowered and its lightness
-- taken part of the way to the disabled text's, so that it reads as greyed whatever its colour (a white swatch on a
-- light panel as much as a black one on a dark panel), while a navy still shows navy.
local DIMMED_SWATCH_LIGHTNESS = 0.5
local DIMMED_SWATCH_SATURATION = 0.6
local POPOVER_WIDTH, POPOVER_HEIGHT = 256, 192
local PICKER_WIDTH, PICKER_HEIGHT = 240, 176
local NAME_LIMIT = 24

rows.LABEL_WIDTH = LABEL_WIDTH
-- The largest number that a document holds in single precision: a typed number past it would arrive as infinite.
rows.FLOAT_LIMIT = 3.4028234663852886e38

function rows.clamp(value, low, high)
    return math.max(low, math.min(high, value))
end

local function finite(value)
    return type(value) == "number" and value == value and value ~= math.huge and value ~= -math.huge
end
rows.finite = finite

-- A number or the fallback when the snapshot lacks it or holds no finite number.
function rows.number(value, fallback)
    if finite(value) then
        return value
    end
    return fallback
end

-- `places` decimals, halves rounded up, without trailing zeros or a trailing point.
function rows.format(value, places)
    local scale = 10 ^ (places or 0)
    local rounded = math.floor(value * scale + 0.5) / scale
    local text = string.format("%." .. (places or 0) .. "f", rounded)
    if text:find("%.") then
        text = text:gsub("0+$", ""):gsub("%.$", "")
    end
    if text == "-0" then
        return "0"
    end
    return text
end

function rows.parse(text)
    local number = tonumber((tostring(text or ""):gsub("^%s+", ""):gsub("%s+$", "")))
    if not finite(number) then
        return nil
    end
    return number
end

-- Names beyond 24 characters end in "..."; the whole name goes in the tooltip.
function rows.shorten(name)
    name = tostring(name or "")
    if utf8.len(name) == nil or utf8.len(name) <= NAME_LIMIT then
        return name
    end
    return name:sub(1, utf8.offset(name, NAME_LIMIT + 1) - 1) .. "..."
end

function rows.copy(source)
    local copy = {}
    for key, value in pairs(source or {}) do
        copy[key] = value
    end
    return copy
end

function rows.with(values, key, value)
    local copy = rows.copy(values)
    copy[key] = value
    return copy
end

-- A colour as it stands, components past 0..1 included, which a file may hold and each change of another row of its
-- record sends back unchanged.
function rows.color(value, fallback)
    if type(value) ~= "table" then
        return rows.copy(fallback)
    end
    return {
        r = rows.number(value.r, fallback.r),
        g = rows.number(value.g, fallback.g),
        b = rows.number(value.b, fallback.b),
        a = rows.number(value.a, fallback.a),
    }
end

-- The nearest colour that a swatch, a picker or a gradient can show.
function rows.shown_color(color)
    return {
        r = rows.clamp(color.r, 0, 1),
        g = rows.clamp(color.g, 0, 1),
        b = rows.clamp(color.b, 0, 1),
        a = rows.clamp(color.a, 0, 1),
    }
end

local function list(...)
    local items = {}
    for index = 1, select("#", ...) do
        local item = select(index, ...)
        if item ~= nil then
            items[#items + 1] = item
        end
    end
    return items
end
rows.list = list

local function committed(result)
    if result == nil then
        return nil
    end
    return list(result, intent.commit_edit())
end
rows.committed = committed

-- Whether the editor runs an intent of this type in the state's mode.
rows.allows = require("intent.mode").allows

-- Whether the inspector records edits as keyframes in animate mode ("Auto-key"), which the rows must know to tell
-- whether an edit of theirs would be kept.
local auto_key_enabled = false

function rows.auto_key()
    return auto_key_enabled
end

function rows.set_auto_key(enabled)
    auto_key_enabled = enabled == true
end

local function listed(items, value)
    for _, item in ipairs(items or {}) do
        if item == value then
            return true
        end
    end
    return false
end

-- Whether an edit of the selected layer's `property` becomes a keyframe: in animate mode, while auto-key is on, of a
-- property that the selection can animate, as the snapshot lists them (a locked layer can animate none).
function rows.keyable(state, property)
    return auto_key_enabled and rows.allows(state, "auto_key_scalar_property")
        and listed((state.selection or {}).animation_properties, property)
end

-- Whether a row may be used, decided here for every row of the inspector. A row names the intent it sends as
-- `intent`, and the property it records as a keyframe in animate mode, if any, as `keys`; its own conditions (a
-- border that exists, a sizing that leaves a side free) come as `enabled`. A row that keys a property is usable in
-- animate mode when that keyframe would be recorded, and any other row where the editor runs its intent in the
-- state's mode. A row that cannot be used is drawn greyed, as the layer rows are in animate mode, rather than take
-- an edit that the editor would drop.
local function usable(state, options)
    if options.enabled == false then
        return false
    end
    if options.keys ~= nil and state.editor_mode == "animate" then
        return rows.keyable(state, options.keys)
    end
    return options.intent == nil or rows.allows(state, options.intent)
end
rows.usable = usable

-- The label column is as wide as the widest label of the rows shown, in the interface's language, up to a share of
-- the panel; a label wider than that share breaks onto more lines, so that none is ever cut. Each label takes its own
-- width as it is made, and `rows.fitted` then gives every label made by a panel the widest of them.
local LABEL_SHARE = 0.45
local labels_made = nil
-- What a panel's padding, scroll bar and dock inset take of the right-hand column's width.
local PANEL_EDGES = 44
rows.PANEL_EDGES = PANEL_EDGES

local function label_cap(state)
    return math.max(LABEL_WIDTH, math.floor(LABEL_SHARE * (controls.right_column_width(state) - PANEL_EDGES)))
end

-- The widest that the label column grows for labels that break between their words, at least `least`.
function rows.column_cap(state, least)
    return math.max(least or LABEL_WIDTH, label_cap(state))
end

local function label_need(text)
    return math.ceil(controls.text_width(text)) + 2
end

local function set_label_width(label, width)
    label.style.frame = { width = width }
    label.style.flex = { grow = 0, shrink = 0, basis = width }
end

-- A property that has no name of its own is shown by its identifier, such as "material_roughness": one wider than
-- the cap may break after its underscores, as a text does between its words, rather than widen the column.
local function identifier_breaks(text, cap)
    local broken = false
    local shown = text:gsub("%S+", function(word)
        if label_need(word) > cap and word:find("_", 1, true) then
            broken = true
            return (word:gsub("_", "_ "))
        end
    end)
    return broken and shown or nil
end

-- A text of the phrase catalogue, translated and broken between its words into lines about `width` wide, or as wide
-- as its longest word where that is wider: a word is never cut. Also the width that the lines need.
function rows.broken_words(text, width)
    local shown = i18n.ui(text) or ""
    local identifier = identifier_breaks(shown, width)
    local longest = 0
    for word in (identifier or shown):gmatch("%S+") do
        longest = math.max(longest, label_need(word))
    end
    local need = math.max(width, longest)
    local line_width = need - 2
    if identifier ~= nil then
        -- Its pieces that share a line join up again.
        return (controls.wrapped_words(identifier, line_width):gsub("_ ", "_")), need
    end
    return controls.wrapped_words(text, line_width), need
end

-- Whether a text in the interface's language fits `width` on one line.
function rows.fits(text, width)
    return label_need(text) <= width
end

-- A label of the label column, at least `least` wide (the inspector's own column by default).
local function column_label(state, text, disabled, least)
    least = least or LABEL_WIDTH
    local colors = theme.colors(state)
    local cap = math.max(least, label_cap(state))
    local need = label_need(text)
    local label
    if need > cap then
        local lines
        lines, need = rows.broken_words(text, cap)
        label = ui.verbatim(lines)
    else
        label = ui.label(text)
    end
    label:foreground(disabled and colors.text_disabled or colors.text_secondary)
    set_label_width(label, math.max(least, need))
    if labels_made ~= nil then
        labels_made[#labels_made + 1] = label
    end
    return label
end
rows.column_label = column_label

-- The rows of `rows.column_row` made since the panel began, each with the width its control needs.
local rows_made = nil

-- The view that `make` returns, with every label of the label column made while it ran as wide as the widest of
-- them, so that the controls of a panel line up, and each control that would then be cut beside its label put under
-- it across the panel. A panel made inside another one keeps a column of its own.
function rows.fitted(make, ...)
    local outer_labels, outer_rows = labels_made, rows_made
    local made, placed = {}, {}
    labels_made, rows_made = made, placed
    local ok, view = pcall(make, ...)
    labels_made, rows_made = outer_labels, outer_rows
    if not ok then
        error(view, 0)
    end
    local widest = 0
    for _, label in ipairs(made) do
        widest = math.max(widest, label.style.frame.width)
    end
    for _, label in ipairs(made) do
        set_label_width(label, widest)
    end
    for _, row in ipairs(placed) do
        if row.needed > row.room - widest - theme.spacing.xs then
            local stacked = row.view
            stacked.type = "column"
            stacked.style.layout = "vertical"
            stacked.style.align = "stretch"
            stacked.style.gap = 2
            -- A basis of a stack's child is its height: the label keeps its width and the control its own height.
            stacked.children[1].style.flex = nil
            stacked.children[2].style.flex = nil
        end
    end
    return view
end

-- A label of the label column and a control beside it that needs `needed` wide, or under it across the panel where
-- the column leaves too little beside it. The label is at least `least` wide.
function rows.column_row(state, text, control, needed, least, disabled)
    local view = ui.hstack({
        column_label(state, text, disabled, least),
        ui.hstack({ control }, { flex = { grow = 1, shrink = 1, basis = 0 }, align = "center",
            frame = { min_height = theme.size.control_height } }),
    }, { gap = theme.spacing.xs, align = "center", frame = { min_height = theme.size.control_height } })
    if rows_made ~= nil and needed ~= nil then
        rows_made[#rows_made + 1] = { view = view, needed = needed,
            room = controls.right_column_width(state) - PANEL_EDGES }
    end
    return view
end

-- A secondary label of the label column, and the control growing beside it.
function rows.row(state, label, control, disabled)
    return ui.hstack({
        column_label(state, label, disabled),
        ui.hstack({ control },
            { flex = { grow = 1, shrink = 1, basis = 0 }, align = "center", gap = theme.spacing.xs }),
    }, { gap = theme.spacing.xs, align = "center", frame = { min_height = theme.size.control_height } })
end

-- The width a row's control gets in the right-hand column at this window's width, as the dock sizes that column,
-- beside a label column as wide as the row's own label needs.
local function control_width(state, label)
    local column = label_cap(state)
    if label ~= nil then
        column = math.max(LABEL_WIDTH, math.min(column, label_need(label)))
    end
    return controls.right_column_width(state) - column - PANEL_EDGES
end

-- About how wide a checkbox is with its caption in the interface's language: its box and the gap after it, its
-- caption and its own padding on either side.
local CHECKBOX_ROOM = 24 + 2 * 4
local function checkbox_width(text)
    return CHECKBOX_ROOM + controls.text_width(text)
end

-- How wide the widest choice of a segmented control is, so that each shows its caption whole.
local function segment_longest(choices)
    local longest = 0
    for _, choice in ipairs(choices) do
        longest = math.max(longest, controls.segment_width(choice.label))
    end
    return longest
end

-- How many choices of a segmented control share a line of `width`, when not all of them do: half or two as their
-- captions fit, as `segment_columns` has it, and one a line where even two would be cut. Nil when all fit.
function rows.segment_columns(choices, width)
    local longest = segment_longest(choices)
    if #choices * longest <= width then
        return nil
    end
    local columns = controls.segment_columns(choices, width) or #choices
    if columns * longest > width then
        return 1
    end
    return columns
end

-- A row whose control would be cut beside its label takes the whole width under it instead. Inside `rows.fitted` the
-- choice waits for the column's final width, that of the panel's widest label, since a control that fits beside its
-- own label may not fit beside a longer one.
local function fitted_row(state, label, control, needed, disabled)
    if rows_made ~= nil then
        return rows.column_row(state, label, control, needed, nil, disabled)
    end
    if needed <= control_width(state, label) then
        return rows.row(state, label, control, disabled)
    end
    local colors = theme.colors(state)
    return ui.vstack({
        ui.label(label):foreground(disabled and colors.text_disabled or colors.text_secondary),
        ui.hstack({ control }, { align = "center", frame = { min_height = theme.size.control_height } }),
    }, { gap = 2 })
end

-- A control beside its label where it has `needed` there, and else under it across the panel.
rows.fitted_row = fitted_row

-- About how wide a row button must be to show its caption whole: the caption and the button's padding and border.
function rows.button_width(text)
    return controls.text_width(text) + 2 * theme.spacing.sm + 2
end

-- Buttons that share a line across the panel equally where each of `captions`, their texts in order, fits its share,
-- and else stand one above the other across it.
function rows.button_line(state, buttons, captions)
    local gap = theme.spacing.xs
    local share = (controls.right_column_width(state) - PANEL_EDGES - (#buttons - 1) * gap) / #buttons
    for _, caption in ipairs(captions) do
        if rows.button_width(caption) > share then
            return ui.vstack(buttons, { gap = gap, align = "stretch" })
        end
    end
    for _, button in ipairs(buttons) do
        button:flex(1, 1, 0)
    end
    return ui.hstack(buttons, { gap = gap })
end

-- A hint or note of the panel, broken between its words to the panel's width so that it shows whole in every
-- language, in the secondary colour unless given another.
function rows.note(state, text, color)
    local lines = rows.broken_words(text, controls.right_column_width(state) - PANEL_EDGES)
    return ui.verbatim(lines):foreground(color or theme.colors(state).text_secondary)
end

function rows.title(state, text)
    return ui.label(text):foreground(theme.colors(state).text)
end

function rows.section(state, text)
    return ui.vstack({
        ui.separator(),
        ui.label(text):foreground(theme.colors(state).text):frame(nil, 22),
    }, { gap = theme.spacing.xs })
end

function rows.text(state, label, value, disabled)
    return rows.row(state, label, ui.label(value):foreground(theme.colors(state).text), disabled)
end

-- A typed number: unchanged text, no number, NaN or an infinity send nothing; a number is clamped first, into a
-- range that reaches at least as far as the value shown, which a document may hold beyond the row's own range. A
-- `percent` field shows "%" after its number, and strips the signs from the text before reading it.
function rows.numeric_field(state, id, options)
    local shown = rows.format(options.value, options.places or 1) .. (options.percent and "%" or "")
    local low, high = options.min, options.max
    if finite(options.value) then
        low, high = math.min(low, options.value), math.max(high, options.value)
    end
    local enabled = usable(state, options)
    return ui.scope(id, function()
        return ui.text_field("field", {
            label = options.label or id,
            value = shown,
            enabled = enabled,
            on_commit = function(_, response)
                local text = response.text
                if text == nil or text == shown then
                    return nil
                end
                local number = rows.parse(options.percent and (text:gsub("%%", "")) or text)
                if number == nil then
                    return nil
                end
                return committed(options.send(rows.clamp(number, low, high)))
            end,
            -- Greyed out like its label, so that a value that cannot be changed does not read as one that can.
            style = not enabled and { foreground = theme.colors(state).text_disabled } or nil,
        }):frame(nil, theme.size.control_height):flex(1, 1, 0)
    end)
end

function rows.numeric(state, id, label, options)
    options.label = options.label or label
    options.enabled = usable(state, options)
    return rows.row(state, label, rows.numeric_field(state, id, options), options.enabled == false)
end

-- A percentage with one decimal and "%".
function rows.percentage(state, id, label, options)
    options.places = 1
    options.percent = true
    return rows.numeric(state, id, label, options)
end

-- A slider that sends on every change and commits on release, so that a drag is one undo step.
function rows.slider(state, id, label, options)
    local colors = theme.colors(state)
    local value = rows.clamp(rows.number(options.value, options.min), options.min, options.max)
    local enabled = usable(state, options)
    local control = ui.scope(id, function()
        return ui.hstack({
            ui.slider("slider", {
                label = label,
                value = value,
                min = options.min,
                max = options.max,
                step = options.step,
                enabled = enabled,
                on_change = function(_, response)
                    if response.value == nil then
                        return nil
                    end
                    return options.send(rows.clamp(response.value, options.min, options.max))
                end,
                on_commit = function()
                    return intent.commit_edit()
                end,
            }):frame(nil, theme.size.control_height):flex(1, 1, 0),
            ui.label(rows.format(value, options.places or 0) .. (options.suffix or ""))
                :foreground(enabled and colors.text or colors.text_disabled)
                :frame(VALUE_LABEL_WIDTH, nil)
                :flex(0, 0, VALUE_LABEL_WIDTH),
        }, { gap = theme.spacing.xs, align = "center", flex = { grow = 1, shrink = 1, basis = 0 } })
    end)
    return fitted_row(state, label, control, SLIDER_LEAST + theme.spacing.xs + VALUE_LABEL_WIDTH, not enabled)
end

-- Hue (0..1), lightness and saturation of an opaque colour, as the HSL model takes them.
local function hue_lightness_saturation(color)
    local high = math.max(color.r, color.g, color.b)
    local low = math.min(color.r, color.g, color.b)
    local lightness = (high + low) / 2
    local spread = high - low
    if spread <= 0 then
        return 0, lightness, 0
    end
    local saturation = spread / (1 - math.abs(2 * lightness - 1))
    local hue
    if high == color.r then
        hue = ((color.g - color.b) / spread) % 6
    elseif high == color.g then
        hue = (color.b - color.r) / spread + 2
    else
        hue = (color.r - color.g) / spread + 4
    end
    return hue / 6, lightness, saturation
end

local function from_hue_lightness_saturation(hue, lightness, saturation)
    local chroma = (1 - math.abs(2 * lightness - 1)) * saturation
    local sector = hue * 6
    local second = chroma * (1 - math.abs(sector % 2 - 1))
    local r, g, b = 0, 0, 0
    if sector < 1 then
        r, g = chroma, second
    elseif sector < 2 then
        r, g = second, chroma
    elseif sector < 3 then
        g, b = chroma, second
    elseif sector < 4 then
        g, b = second, chroma
    elseif sector < 5 then
        r, b = second, chroma
    else
        r, b = chroma, second
    end
    local base = lightness - chroma / 2
    return { r = r + base, g = g + base, b = b + base }
end

local function dimmed_swatch(color, grey)
    local hue, lightness, saturation = hue_lightness_saturation(color)
    local _, grey_lightness = hue_lightness_saturation(grey)
    local shown = from_hue_lightness_saturation(hue,
        lightness + (grey_lightness - lightness) * DIMMED_SWATCH_LIGHTNESS, saturation * DIMMED_SWATCH_SATURATION)
    shown.a = color.a
    return shown
end

-- A swatch that opens a colour picker with alpha.
function rows.swatch(state, id, label, color, options)
    options = options or {}
    color = rows.shown_color(color)
    local enabled = usable(state, options)
    local size = theme.size.control_height
    local paint = { r = color.r, g = color.g, b = color.b, a = math.max(color.a, 0.15) }
    if not enabled then
        paint = dimmed_swatch(paint, theme.colors(state).text_disabled)
    end
    return controls.popover(state, id, function(open, toggle)
        return ui.button("swatch", {
            text = " ",
            tooltip = label,
            enabled = enabled,
            highlighted = open,
            -- One that cannot be used shows its colour dimmed, as a disabled slider still shows its value.
            style = {
                background = paint,
                border = { width = 1, color = enabled and theme.colors(state).divider_strong
                    or theme.colors(state).divider },
                corner_radius = theme.radius.control,
            },
            on_click = function(_, response)
                return toggle(response)
            end,
        }):frame(options.width or SWATCH_WIDTH, size):padding(0)
    end, function()
        return ui.color_picker("picker", {
            label = label,
            color = color,
            show_alpha = true,
            on_change = function(_, response)
                if response.color == nil then
                    return nil
                end
                return options.send(response.color)
            end,
            on_commit = function()
                return intent.commit_edit()
            end,
        }):frame(PICKER_WIDTH, PICKER_HEIGHT)
    end, {
        width = options.width or SWATCH_WIDTH,
        height = size,
        menu_width = POPOVER_WIDTH,
        menu_height = POPOVER_HEIGHT,
        portal = true,
        trigger_id = "swatch",
    })
end

-- A checkbox in its own scope; a click without a state flips what is shown.
local function scoped_checkbox(state, id, text, checked, enabled, send)
    return ui.scope(id, function()
        return ui.checkbox("check", {
            label = text,
            style = enabled and theme.checkbox_style(state) or { foreground = theme.colors(state).text_disabled },
            checked = checked,
            enabled = enabled,
            on_click = function(_, response)
                local value = response.checked
                if value == nil then
                    value = not checked
                end
                return committed(send(value))
            end,
        })
    end)
end

function rows.color_row(state, id, label, color, options)
    options.enabled = usable(state, options)
    return rows.row(state, label, rows.swatch(state, id, label, color, options), options.enabled == false)
end

-- An "Enabled" checkbox before the swatch, as the fill and border rows have.
-- The checkbox sends `toggle_intent` and the swatch `intent`, or keys `keys` in animate mode.
function rows.toggled_color_row(state, id, label, checked, color, options)
    local toggles = usable(state, { intent = options.toggle_intent, enabled = options.toggle_enabled })
    local colors = usable(state, { intent = options.intent, keys = options.keys, enabled = options.color_enabled })
    local items = { scoped_checkbox(state, id .. "_enabled", "Enabled", checked, toggles, options.toggle) }
    if options.color_enabled ~= nil then
        items[#items + 1] = rows.swatch(state, id, label, color, { enabled = colors, send = options.send })
    end
    local needed = checkbox_width("Enabled") + (options.color_enabled ~= nil and SWATCH_WIDTH + theme.spacing.sm or 0)
    return fitted_row(state, label, ui.hstack(items, { gap = theme.spacing.sm, align = "center" }), needed,
        not toggles and not (options.color_enabled ~= nil and colors))
end

function rows.checkbox(state, id, label, text, checked, options)
    options.enabled = usable(state, options)
    -- A caption too long for the whole width under its label breaks between its words there.
    local room = controls.right_column_width(state) - PANEL_EDGES - CHECKBOX_ROOM
    local caption = rows.fits(text, room) and text or rows.broken_words(text, room)
    local box = scoped_checkbox(state, id, caption, checked, options.enabled ~= false, options.send)
    return fitted_row(state, label, box, checkbox_width(text), options.enabled == false)
end

function rows.segmented(state, id, label, choices, value, options)
    options.enabled = usable(state, options)
    local control = controls.segmented(state, id, choices, value, function(choice)
        if choice == value then
            return nil
        end
        return committed(options.send(choice))
    end, { enabled = options.enabled ~= false, basis = options.basis or 40,
        columns = rows.segment_columns(choices, controls.right_column_width(state) - PANEL_EDGES) })
    control.style.flex = { grow = 1, shrink = 1, basis = 0 }
    -- Four or more choices take the whole width under their label, which a narrow panel needs; so do fewer whose
    -- captions would be cut beside it.
    local needed = math.huge
    if #choices < 4 then
        needed = #choices * segment_longest(choices)
    end
    return fitted_row(state, label, control, needed, options.enabled == false)
end

function rows.dropdown(state, id, label, choices, value, options)
    options.enabled = usable(state, options)
    -- The option itself follows its id, for a list whose options carry more than the id says.
    local control = controls.dropdown(state, id, choices, value, function(choice, option)
        return options.send(choice, option)
    end, {
        label = label,
        max_height = options.max_height,
        searchable = options.searchable,
        search_label = options.search_label,
        search_placeholder = options.search_placeholder,
        placeholder = options.placeholder,
        on_open = options.on_open,
        enabled = options.enabled,
        portal = true,
        basis = 120,
    })
    -- The choice shown takes the width under its label where it would be cut beside it.
    local shown = options.placeholder
    for _, choice in ipairs(choices) do
        if choice.id == value then
            shown = choice.label
        end
    end
    return fitted_row(state, label, control, controls.caption_width({ shown or "" }, true), options.enabled == false)
end

function rows.button(state, id, text, options)
    options = options or {}
    local enabled = usable(state, options)
    local style = theme.row_button_style(state, false)
    if not enabled then
        style.foreground = theme.colors(state).text_disabled
    end
    return ui.button(id, {
        icon = options.icon,
        text = text,
        tooltip = options.tooltip,
        enabled = enabled,
        on_click = options.on_click,
        style = style,
    }):frame(nil, theme.size.control_height):padding({ x = theme.spacing.sm, y = 0 }):border(1,
        theme.colors(state).divider_strong)
end

function rows.scroll(state, id, children)
    local colors = theme.colors(state)
    return ui.scroll(id, ui.vstack(children, {
        gap = theme.spacing.xs,
        padding = { top = 0, right = 10, bottom = theme.spacing.sm, left = 0 },
        frame = { max_width = NARROW_CONTENT },
    }), {
        indicator = theme.scroll_indicator(colors),
        style = { flex = { grow = 1, shrink = 1, basis = 0 }, clip = true },
    })
end

return rows
