-- Composite controls shared by the panels: disclosures, tree guides, segmented buttons, dropdowns with search,
-- popovers, dialog headers and movable, resizable floating windows. Callers' callbacks make the intents; this module
-- makes none.

local ui = require("ui")
local i18n = require("ui.i18n")
local theme = require("ui.theme")
local icons = require("ui.icons")
local text_metrics = require("ui.text_metrics")

local components = {}

local POINTER_RESPONSE = "__ui_pointer"
local DEFAULT_VIEWPORT_WIDTH = 1280
local DEFAULT_VIEWPORT_HEIGHT = 720
local MIN_VIEWPORT_WIDTH = 800
local RIGHT_COLUMN_MIN, RIGHT_COLUMN_MAX, RIGHT_COLUMN_SHARE = 240, 340, 0.24
local DEFAULT_MENU_HEIGHT = 184
local TITLE_BAR_HEIGHT = 40
local RESIZE_EDGE = 10
local RESIZE_CORNER = 16
local BLACK = { r = 0, g = 0, b = 0, a = 1 }

-- The scope id of the one open dropdown or popover, and the trigger bounds of the click that opened it.
local open_dropdown = nil
local open_dropdown_bounds = nil
local close_open_dropdown_on_leave = false
local dropdown_queries = {}
-- The portal popup of this frame: { id, x, y, child }.
local active_popover = nil
-- Per window id: { x, y, width, height }.
local floating_windows = {}

local function close_open_dropdown()
    open_dropdown = nil
    open_dropdown_bounds = nil
    close_open_dropdown_on_leave = false
end

local function starts_with(text, prefix)
    return text:sub(1, #prefix) == prefix
end

local function is_inside(id, scope_id)
    return id == scope_id or starts_with(id, scope_id .. ".")
end

local function include_bounds(region, bounds)
    local x1, y1 = bounds.x + bounds.width, bounds.y + bounds.height
    if region == nil then
        return { x0 = bounds.x, y0 = bounds.y, x1 = x1, y1 = y1 }
    end
    region.x0, region.y0 = math.min(region.x0, bounds.x), math.min(region.y0, bounds.y)
    region.x1, region.y1 = math.max(region.x1, x1), math.max(region.y1, y1)
    return region
end

local function grown_region_contains(region, point, margin)
    return point.x >= region.x0 - margin and point.x <= region.x1 + margin and point.y >= region.y0 - margin
        and point.y <= region.y1 + margin
end

-- Closes the open control on a click outside it, when the keyboard left it, or when the pointer left a popover
-- that closes on leave. Runs before any widget's own handler. The focus moving from the trigger into the list, or
-- from one item to another, has not left it.
local function observe_open_dropdown(responses)
    if open_dropdown == nil then
        return
    end
    local trigger_descendants = open_dropdown .. ".trigger."
    local clicked_inside, clicked_outside, pressed_inside = false, false, false
    local focus_left, focused_inside, hovered_inside = false, false, false
    local pointer, region = nil, nil
    for _, response in ipairs(responses) do
        local id = response.id
        if id == POINTER_RESPONSE then
            pointer = response.point
        end
        local inside = type(id) == "string" and is_inside(id, open_dropdown)
        if response.clicked then
            clicked_inside = clicked_inside or inside
            clicked_outside = clicked_outside or not inside
        end
        if inside then
            -- A quick click on a slider or a colour picker presses and lets go within one frame: it is not held at
            -- the frame's end, but its drag started there.
            pressed_inside = pressed_inside or response.pressed == true or response.drag_started == true
            focus_left = focus_left or response.focus_lost == true
            focused_inside = focused_inside or response.focused == true
            hovered_inside = hovered_inside or response.hovered == true
            if response.bounds ~= nil and not starts_with(id, trigger_descendants) then
                region = include_bounds(region, response.bounds)
            end
        end
    end
    if close_open_dropdown_on_leave and pointer ~= nil and region ~= nil
        and grown_region_contains(region, pointer, theme.spacing.sm) then
        hovered_inside = true
    end
    if clicked_outside or (focus_left and not focused_inside and not clicked_inside and not pressed_inside)
        or (close_open_dropdown_on_leave and not hovered_inside) then
        close_open_dropdown()
    end
end

ui.observe_responses(observe_open_dropdown)

function components.begin_frame(state)
    active_popover = nil
    if state ~= nil and state.dismiss_overlays == true then
        close_open_dropdown()
    end
end

function components.dismiss_dropdown()
    close_open_dropdown()
end

-- Geometry ---------------------------------------------------------------------------------------------------

local function clamp(value, low, high)
    return math.max(low, math.min(value, high))
end

local function viewport_size(state)
    local viewport = state ~= nil and state.viewport or nil
    local width = viewport ~= nil and viewport.width or DEFAULT_VIEWPORT_WIDTH
    local height = viewport ~= nil and viewport.height or DEFAULT_VIEWPORT_HEIGHT
    return width, height
end

local function portal_anchor(config, inset)
    if open_dropdown_bounds ~= nil then
        return open_dropdown_bounds
    end
    return { x = inset, y = inset, width = config.width or 0, height = config.height or theme.size.control_height }
end

local function raise_popover(scope_id, child, position, menu, viewport, inset)
    local x = clamp(position.x, inset, math.max(inset, viewport.width - menu.width - inset))
    local y = clamp(position.y, inset, math.max(inset, viewport.height - menu.height - inset))
    active_popover = { id = scope_id .. ".portal", x = x, y = y, child = child }
end

local function portal_frame(state, config)
    local width, height = viewport_size(state)
    return { width = width, height = height }, config.viewport_inset or theme.spacing.app
end

local function place_dropdown_portal(state, scope_id, popup, config, menu)
    local viewport, inset = portal_frame(state, config)
    local anchor = portal_anchor(config, inset)
    local gap = theme.spacing.hairline
    local x = anchor.x
    if config.align == "end" then
        x = anchor.x + anchor.width - menu.width
    end
    local below = anchor.y + anchor.height + gap
    local above = anchor.y - menu.height - gap
    local y = below + menu.height <= viewport.height - inset and below or above
    raise_popover(scope_id, popup, { x = x, y = y }, menu, viewport, inset)
end

local function place_popover_portal(state, scope_id, popup, config, menu)
    local viewport, inset = portal_frame(state, config)
    local anchor = portal_anchor(config, inset)
    local gap = config.offset or theme.spacing.hairline
    local x, y
    if config.position == "right" then
        x = anchor.x + anchor.width + gap
        if x + menu.width > viewport.width - inset then
            x = anchor.x - menu.width - gap
        end
        y = anchor.y + (config.y or 0)
    else
        x = anchor.x
        if config.align == "end" then
            x = anchor.x + anchor.width - menu.width
        end
        x = x + (config.x or 0)
        local below = anchor.y + anchor.height + gap
        local above = anchor.y - menu.height - gap
        if below + menu.height <= viewport.height - inset or above < inset then
            y = below
        else
            y = above
        end
    end
    raise_popover(scope_id, popup, { x = x, y = y }, menu, viewport, inset)
end

local function absolute(horizontal, x, y)
    return { horizontal = horizontal, vertical = "start", x = x, y = y }
end

-- Small controls ---------------------------------------------------------------------------------------------

function components.disclosure(state, local_id, expanded, on_toggle, tooltip, config)
    config = config or {}
    local size = config.size or 18
    return ui.button(local_id, {
        icon = expanded and icons.caret_down or icons.caret_right,
        quiet = true,
        on_click = on_toggle,
        tooltip = tooltip,
        style = config.style or theme.disclosure_button_style(state, expanded),
    }):frame(size, size):padding(0)
end

function components.tree_prefix(state, guides, depth, is_last, config)
    config = config or {}
    local row_height = config.row_height or theme.size.tree_row_height
    local indent = config.indent or 20
    if depth == nil or depth <= 0 then
        return ui.hstack({}):frame(0, row_height)
    end
    return ui.tree_connector(guides or {}, is_last)
        :frame(depth * indent, row_height)
        :foreground(theme.colors(state).tree_guide)
end

-- A row-high slot for a node's icon; an expanded node draws the guide to its children under it.
function components.tree_node_slot(state, child, expanded, config)
    config = config or {}
    local row_height = config.row_height or theme.size.tree_row_height
    local slot_size = config.slot_size or 18
    local line_width = config.line_width or 1.25
    local slot_top = math.floor((row_height - slot_size) * 0.5)
    local layers = {}
    if expanded then
        -- Laid out in a column below the slot rather than placed absolutely, so that it stays with its row and
        -- under the slot's child, as the stack's first layer.
        local foot = slot_top + slot_size
        local guide = ui.label("")
            :frame(line_width, math.max(line_width, row_height - foot))
            :background(theme.colors(state).tree_guide)
            :corner_radius(0)
        layers[#layers + 1] = ui.vstack({ ui.label(""):frame(line_width, foot), guide }, { align = "center", gap = 0 })
            :frame(slot_size, row_height)
    end
    layers[#layers + 1] = child
    return ui.zstack(layers, { align = "center", justify = "center" }):frame(slot_size, row_height)
end

local function vertical_padding(padding)
    if type(padding) == "number" then
        return padding
    end
    if type(padding) == "table" then
        return padding.y or padding.vertical or 0
    end
    return 0
end

local function option_id(option)
    if option.id ~= nil then
        return option.id
    end
    return option.value
end

function components.segmented(state, local_id, options, value, on_select, config)
    config = config or {}
    local control_height = config.height or theme.size.control_height
    -- Segments are a set of choices when one of them is in force; without, as undo and redo, they are buttons.
    local chooses = false
    for _, option in ipairs(options) do
        chooses = chooses or option_id(option) == value
    end
    return ui.scope(local_id, function()
        local buttons = {}
        for _, option in ipairs(options) do
            local id = option_id(option)
            local selected = id == value
            local enabled = config.enabled ~= false and option.enabled ~= false
            local style = theme.segment_button_style(state, selected)
            -- A choice that cannot be made is greyed; the one in force keeps its accent dimmed, so that it still shows.
            if not enabled then
                local colors = theme.colors(state)
                style.foreground = selected and colors.accent_text_disabled or colors.text_disabled
            end
            local button = ui.button(id, {
                icon = option.icon,
                text = option.label,
                selected = (chooses or nil) and selected,
                announces = "checked",
                quiet = true,
                enabled = enabled,
                tooltip = option.tooltip,
                style = style,
                on_click = function()
                    if selected and config.reselect == false then
                        return nil
                    end
                    return on_select(id, option)
                end,
            })
            button:frame({ width = option.width, height = control_height, min_height = control_height })
                :padding(0)
                :justify(config.justify or "center")
            if option.width == nil then
                -- "caption" shares the line out by caption, so that a long one is not cut while short ones have
                -- room to spare.
                local basis = config.basis == "caption" and components.segment_width(option.label) or config.basis
                button:flex(1, 1, basis or 56)
            end
            buttons[#buttons + 1] = button
        end

        local padding = vertical_padding(config.padding)
        local style = theme.segmented_style(state)
        style.gap = 0
        style.align = "center"
        style.padding = config.padding or 0
        -- Lines of `columns` buttons each, for a panel too narrow for all of them side by side.
        local columns = config.columns
        if columns ~= nil and columns < #buttons then
            local lines = {}
            for first = 1, #buttons, columns do
                local line = {}
                for index = first, math.min(first + columns - 1, #buttons) do
                    line[#line + 1] = buttons[index]
                end
                lines[#lines + 1] = ui.hstack(line, { gap = 0, align = "center",
                    frame = { min_height = control_height } })
            end
            style.align = "stretch"
            style.frame = { min_height = control_height * #lines + 2 * padding }
            return ui.vstack(lines, style)
        end
        if config.vertical then
            style.frame = { min_height = control_height * #buttons + 2 * padding }
            return ui.vstack(buttons, style)
        end
        style.frame = { min_height = control_height + 2 * padding }
        return ui.hstack(buttons, style)
    end)
end

-- Text -----------------------------------------------------------------------------------------------------------

-- About how wide a glyph of the interface's text is, on average, for a state that measures no text, as the trial
-- frame of a load; where the toolkit draws, texts are measured as it lays them out.
local AVERAGE_GLYPH_WIDTH = 6.5
-- The room a segment takes beside its caption; a button's inset, and its icon with the gap after it.
local SEGMENT_PADDING = 12
local BUTTON_INSET = 8
local ICON_ROOM = 21

-- About how wide the dock's right-hand column is, as the shell lays it out for this window.
function components.right_column_width(state)
    local viewport = state ~= nil and state.viewport or nil
    local width = math.max(MIN_VIEWPORT_WIDTH, viewport ~= nil and viewport.width or DEFAULT_VIEWPORT_WIDTH)
    return math.max(RIGHT_COLUMN_MIN, math.min(RIGHT_COLUMN_MAX, RIGHT_COLUMN_SHARE * width))
end

-- How wide a text is drawn, as it stands: measured in the interface's font, or estimated where nothing is measured.
local function shown_width(shown)
    return text_metrics.width(shown) or AVERAGE_GLYPH_WIDTH * (utf8.len(shown) or #shown)
end

-- How wide a text is in the interface's language, translated first.
function components.text_width(text)
    return shown_width(i18n.ui(text) or "")
end

-- How wide a button must be to show the longest of these captions whole, beside an icon when it has one.
function components.caption_width(captions, with_icon)
    local widest = 0
    for _, caption in ipairs(captions) do
        widest = math.max(widest, components.text_width(caption))
    end
    return widest + BUTTON_INSET + (with_icon and ICON_ROOM or 0)
end

-- How wide a segment must be to show its caption whole.
function components.segment_width(caption)
    return components.text_width(caption) + SEGMENT_PADDING
end

-- How many segments of a segmented control fit a line of `width`, when not all of them do: their captions
-- share a line equally, so the longest one decides. Nil when they all fit side by side.
function components.segment_columns(options, width)
    local longest = 0
    for _, option in ipairs(options) do
        longest = math.max(longest, components.segment_width(option.label))
    end
    local columns = #options
    while columns > 2 and columns * longest > width do
        columns = math.ceil(columns / 2)
    end
    if columns >= #options then
        return nil
    end
    return columns
end

-- The longest start of a word that fits `width`, of one character at least. Bytes stand for characters in a word
-- that is not valid UTF-8.
local function fitting_start(word, width)
    local characters = utf8.len(word)
    local function start(count)
        return word:sub(1, characters and utf8.offset(word, count + 1) - 1 or count)
    end
    local fitting, beyond = 1, (characters or #word) + 1
    while beyond - fitting > 1 do
        local middle = (fitting + beyond) // 2
        if shown_width(start(middle)) <= width then
            fitting = middle
        else
            beyond = middle
        end
    end
    return start(fitting)
end

-- Lines of at most `width` from a text broken at spaces, since the toolkit breaks a text only at its line feeds. A
-- word longer than a line, such as a long path, is cut where the line ends.
local function broken_lines(text, width, whole_words)
    local lines = {}
    local line = ""
    for word in text:gmatch("%S+") do
        while not whole_words and shown_width(word) > width do
            local cut = fitting_start(word, width)
            -- A single character wider than the line stands on a line of its own.
            if cut == word then
                break
            end
            if line ~= "" then
                lines[#lines + 1] = line
                line = ""
            end
            lines[#lines + 1] = cut
            word = word:sub(#cut + 1)
        end
        local candidate = line == "" and word or line .. " " .. word
        if line ~= "" and shown_width(candidate) > width then
            lines[#lines + 1] = line
            line = word
        else
            line = candidate
        end
    end
    lines[#lines + 1] = line
    return table.concat(lines, "\n")
end

-- A text of the phrase catalogue broken into lines of at most `width`; it is translated first.
function components.wrapped_text(text, width)
    return broken_lines(i18n.ui(text) or "", width)
end

-- A text of the phrase catalogue, translated, broken into lines of at most `width` between its words only: a word
-- longer than a line stays whole on a line of its own.
function components.wrapped_words(text, width)
    return broken_lines(i18n.ui(text) or "", width, true)
end

-- The user's or the system's own words (paths, messages, codes) broken into lines of at most `width`, untranslated.
function components.wrapped_verbatim(text, width)
    return broken_lines(tostring(text or ""), width)
end

-- Dropdowns ----------------------------------------------------------------------------------------------------

local function visible_options(options, query)
    if query == "" then
        return options
    end
    local needle = query:lower()
    local visible = {}
    for _, option in ipairs(options) do
        if tostring(option.label or ""):lower():find(needle, 1, true) then
            visible[#visible + 1] = option
        end
    end
    return visible
end

local function chosen_label(options, value)
    for _, option in ipairs(options) do
        if option_id(option) == value then
            return option.label
        end
    end
end

-- What a list takes around its search field's placeholder: its border and padding, the field's own padding and
-- inset, and the scroll indicator beside it.
local SEARCH_FIELD_EDGES = 44

local function search_width(placeholder)
    return math.ceil(components.text_width(placeholder)) + SEARCH_FIELD_EDGES
end

-- One row per visible option (and the search field), within the cap.
local function dropdown_menu_height(config, rows)
    local control_height = theme.size.control_height
    local content = rows * (control_height + theme.spacing.hairline) + theme.spacing.sm
    return math.min(config.max_height or DEFAULT_MENU_HEIGHT, math.max(control_height, content))
end

local function dropdown_rows(state, scope_id, visible, value, on_select, config, query)
    local control_height = theme.size.control_height
    local rows = {}
    if config.searchable then
        -- A text field has a width of its own; in a row it grows to the list's width like the options below it.
        rows[#rows + 1] = ui.hstack({ ui.text_field("search", {
            label = config.search_label or "Filter options",
            placeholder = config.search_placeholder or "Search…",
            value = query,
            search = true,
            on_change = function(_, response)
                dropdown_queries[scope_id] = response.text or ""
            end,
        }):frame(nil, control_height):padding({ x = theme.spacing.xs, y = 0 }):flex(1, 1, 0) })
    end
    if #visible == 0 then
        rows[#rows + 1] = ui.label("No matching options")
            :foreground(theme.colors(state).text_secondary)
            :padding({ x = theme.spacing.sm, y = theme.spacing.xs })
        return rows
    end
    rows[#rows + 1] = ui.for_each(visible, option_id, function(option)
        local id = option_id(option)
        local enabled = option.enabled ~= false
        return ui.button("option", {
            text = option.label,
            icon = option.icon,
            enabled = enabled,
            selected = id == value,
            announces = "checked",
            tooltip = option.tooltip,
            style = theme.dropdown_option_style(state, id == value),
            on_click = function()
                if not enabled then
                    return nil
                end
                close_open_dropdown()
                return on_select(id, option)
            end,
        }):frame(nil, control_height):padding({ x = theme.spacing.sm, y = 0 }):justify("start")
    end)
    return rows
end

function components.dropdown(state, local_id, options, value, on_select, config)
    config = config or {}
    local scope_id = ui.id(local_id)
    local trigger_height = config.height or theme.size.control_height
    return ui.scope(local_id, function()
        -- A dropdown that cannot be used shows its choice and opens no list.
        local enabled = config.enabled ~= false
        if not enabled and open_dropdown == scope_id then
            close_open_dropdown()
        end
        local open = open_dropdown == scope_id
        local query = dropdown_queries[scope_id] or ""
        local trigger_style = theme.select_style(state, open)
        if not enabled then
            trigger_style.foreground = theme.colors(state).text_disabled
        end
        -- Beside its `label`, the trigger is named by it, and what it shows is read as its value, as a sighted user
        -- reads the pair; without one, it is named by its choice.
        local trigger = ui.button("trigger", {
            text = chosen_label(options, value) or config.placeholder or "Choose",
            icon = open and icons.caret_down or icons.caret_right,
            name = config.label ~= nil and ui.single_line(i18n.ui(config.label)) or nil,
            shows_value = config.label ~= nil,
            enabled = enabled,
            style = trigger_style,
            on_click = function(_, response)
                if open_dropdown == scope_id then
                    close_open_dropdown()
                    return nil
                end
                open_dropdown = scope_id
                open_dropdown_bounds = response.bounds
                close_open_dropdown_on_leave = false
                if config.on_open ~= nil then
                    return config.on_open()
                end
            end,
        }):frame(config.width, trigger_height):justify("between")

        local layers = { trigger }
        if open then
            local colors = theme.colors(state)
            local visible = visible_options(options, config.searchable and query or "")
            local rows = dropdown_rows(state, scope_id, visible, value, on_select, config, query)
            -- Without a width of its own the list is as wide as the trigger that opened it, and every option as
            -- wide as the list, so that each can be pressed anywhere along its row.
            local width = config.menu_width or config.width
            if width == nil and open_dropdown_bounds ~= nil then
                width = open_dropdown_bounds.width
            end
            -- A search field shows its placeholder whole, in every language, the list growing past its trigger.
            if config.searchable and width ~= nil then
                width = math.max(width, search_width(config.search_placeholder or "Search…"))
            end
            local menu = {
                width = width or 0,
                height = dropdown_menu_height(config, #visible + (config.searchable and 1 or 0)),
            }
            -- No wider than the list, inside its border: a longer option is cut with an ellipsis, as its trigger is,
            -- where the column took the width of the longest and every row, its ring and the list's edge were cut.
            local list = ui.vstack(rows, {
                gap = theme.spacing.hairline,
                padding = theme.spacing.xs,
                align = "stretch",
                frame = { width = width ~= nil and math.max(0, width - 2) or nil },
            })
            local scroll = ui.scroll("options", list, {
                axis = "vertical",
                indicator = { width = 4, inset = 3, min_thumb_length = 18, color = colors.scroll_indicator },
                style = { flex = { grow = 1, shrink = 1, basis = 0 } },
            })
            -- A portal leaves the panel that held the trigger, and with it the panel's text colour.
            local popup = ui.vstack({ scroll }, {
                -- The list holds the keyboard while it is open; Escape closes it as its trigger does.
                focus_scope = "menu",
                escape = scope_id .. ".trigger",
                frame = { width = width, height = menu.height, max_height = menu.height },
                clip = true,
                background = colors.panel,
                foreground = colors.text,
                border = { width = 1, color = colors.divider },
                corner_radius = theme.radius.control,
                shadow = { x = 0, y = 4, blur = 16, spread = 0, color = colors.floating_shadow },
            })
            if config.portal then
                place_dropdown_portal(state, scope_id, popup, config, menu)
            else
                popup.style.absolute = absolute(config.align == "end" and "end" or "start", 0,
                    trigger_height + theme.spacing.hairline)
                layers[#layers + 1] = popup
            end
        end
        return ui.zstack(layers, {
            frame = { width = config.width, height = trigger_height },
            clip = false,
            flex = { grow = 1, shrink = 1, basis = config.basis or 180 },
        })
    end)
end

-- Popovers -----------------------------------------------------------------------------------------------------

function components.popover(state, local_id, trigger_builder, content_builder, config)
    config = config or {}
    local scope_id = ui.id(local_id)
    local trigger_height = config.height or theme.size.control_height
    return ui.scope(local_id, function()
        local open = open_dropdown == scope_id
        -- `show` and `toggle` take the trigger's response when they have one, to place a portal under it.
        local function show(response)
            if open_dropdown == scope_id then
                return nil
            end
            open_dropdown = scope_id
            open_dropdown_bounds = response ~= nil and response.bounds or nil
            -- One opened from the keyboard, away from the pointer, stays open until the keyboard leaves it.
            close_open_dropdown_on_leave = config.dismiss_on_leave == true
                and (response == nil or response.hovered ~= false)
            if config.on_open ~= nil then
                return config.on_open()
            end
        end
        local function close()
            if open_dropdown == scope_id then
                close_open_dropdown()
            end
        end
        local function toggle(response)
            if open_dropdown == scope_id then
                close_open_dropdown()
                return nil
            end
            return show(response)
        end

        local layers = { trigger_builder(open, toggle, show) }
        if open then
            local style = theme.popover_style(state)
            style.frame = {
                width = config.menu_width or config.width,
                height = config.menu_height,
                max_height = config.max_height,
            }
            style.clip = config.clip ~= false
            style.focus_scope = "menu"
            style.escape = scope_id .. "." .. (config.trigger_id or "trigger")
            local popup = ui.vstack({ content_builder(close) }, style)
            if config.portal == true then
                local menu = {
                    width = config.menu_width or config.width or 0,
                    height = config.menu_height or config.max_height or DEFAULT_MENU_HEIGHT,
                }
                place_popover_portal(state, scope_id, popup, config, menu)
            elseif config.position == "right" then
                popup.style.absolute = absolute("start", (config.width or 0) + (config.offset or theme.spacing.xs),
                    config.y or 0)
                layers[#layers + 1] = popup
            else
                popup.style.absolute = absolute(config.align == "end" and "end" or "start", config.x or 0,
                    trigger_height + (config.offset or theme.spacing.hairline))
                layers[#layers + 1] = popup
            end
        end
        return ui.zstack(layers, { frame = { width = config.width, height = trigger_height }, clip = false })
    end)
end

-- The popup raised this frame, as an area of its own above everything. Build it outside any scope.
function components.overlay()
    if active_popover == nil then
        return nil
    end
    local popup = active_popover.child
    popup.style.absolute = absolute("start", 0, 0)
    return ui.area({
        id = active_popover.id,
        anchor = "left_top",
        margin = { x = active_popover.x, y = active_popover.y },
    }, ui.zstack({ popup }))
end

-- How far below the window's top a dialog opens, centred across it.
components.DIALOG_TOP = theme.size.top_bar_height + 32

-- A dialog at least `min_width` wide around `content`, where dialogs open. It holds the rest back from the keyboard;
-- Escape clicks the button of the full id `escape`, its Cancel, and Enter in one of its fields the button of the full
-- id `default_button`, its Create or OK.
function components.dialog(state, id, min_width, content, escape, default_button)
    local style = theme.popover_style(state)
    style.focus_scope = "modal"
    style.escape = escape
    style.default_button = default_button
    return ui.panel({
        id = id,
        anchor = "center_top",
        margin = { x = 0, y = components.DIALOG_TOP },
        min_width = min_width,
        style = style,
    }, content)
end

-- The top row of a dialog: its title, a text or a label view, and a button that closes it.
function components.dialog_header(title, on_close)
    return ui.hstack({
        type(title) == "string" and ui.label(title) or title,
        ui.spacer(),
        ui.button("close", {
            icon = icons.x,
            tooltip = "Close",
            on_click = on_close,
        }):frame(theme.size.control_height, theme.size.control_height):padding(0),
    }, { align = "center", gap = theme.spacing.sm })
end

-- Floating windows ---------------------------------------------------------------------------------------------

local resize_handles = {
    { name = "top", top = true, cursor = "resize_vertical" },
    { name = "bottom", bottom = true, cursor = "resize_vertical" },
    { name = "left", left = true, cursor = "resize_horizontal" },
    { name = "right", right = true, cursor = "resize_horizontal" },
    { name = "top_left", top = true, left = true, cursor = "resize_nwse" },
    { name = "top_right", top = true, right = true, cursor = "resize_nesw" },
    { name = "bottom_left", bottom = true, left = true, cursor = "resize_nesw" },
    { name = "bottom_right", bottom = true, right = true, cursor = "resize_nwse" },
}

-- Where a handle lies on a window of the given size: x, y, width, height.
local function handle_rect(handle, width, height)
    local corner, edge = RESIZE_CORNER, RESIZE_EDGE
    local horizontal_edge = handle.left or handle.right
    local vertical_edge = handle.top or handle.bottom
    if horizontal_edge and vertical_edge then
        return handle.left and 0 or width - corner, handle.top and 0 or height - corner, corner, corner
    end
    if vertical_edge then
        return corner, handle.top and 0 or height - edge, width - 2 * corner, edge
    end
    return handle.left and 0 or width - edge, corner, edge, height - 2 * corner
end

local function clamp_window(window, limits)
    window.width = math.max(limits.min_width, math.min(window.width, math.max(limits.min_width, limits.viewport_width)))
    window.height = math.max(limits.min_height,
        math.min(window.height, math.max(limits.min_height, limits.viewport_height)))
    window.x = math.max(0, math.min(window.x, math.max(0, limits.viewport_width - window.width)))
    window.y = math.max(0, math.min(window.y, math.max(0, limits.viewport_height - window.height)))
end

local function resize_window(window, handle, delta, limits)
    local right, bottom = window.x + window.width, window.y + window.height
    if handle.left then
        window.x = math.max(0, math.min(window.x + delta.x, right - limits.min_width))
        window.width = right - window.x
    elseif handle.right then
        window.width = math.max(window.x + limits.min_width, math.min(right + delta.x, limits.viewport_width))
            - window.x
    end
    if handle.top then
        window.y = math.max(0, math.min(window.y + delta.y, bottom - limits.min_height))
        window.height = bottom - window.y
    elseif handle.bottom then
        window.height = math.max(window.y + limits.min_height, math.min(bottom + delta.y, limits.viewport_height))
            - window.y
    end
    clamp_window(window, limits)
end

local function window_record(local_id, config, limits)
    local window = floating_windows[local_id]
    if window == nil then
        local width, height = config.width or 420, config.height or 300
        window = {
            width = width,
            height = height,
            x = config.x or math.max(0, (limits.viewport_width - width) * 0.5),
            y = config.y or math.max(theme.size.top_bar_height, (limits.viewport_height - height) * 0.5),
        }
        floating_windows[local_id] = window
    end
    clamp_window(window, limits)
    return window
end

local function closes_on_left(state, config)
    if config.close_side ~= nil then
        return config.close_side == "left"
    end
    local viewport = state ~= nil and state.viewport or nil
    return viewport ~= nil and (viewport.window_controls_inset or 0) > 0
end

local function title_bar(state, window, config, limits)
    local colors = theme.colors(state)
    local control_height = theme.size.control_height
    local radius = theme.radius.floating_panel
    local name = config.title or "window"
    local close = ui.button("close", {
        icon = icons.x,
        on_click = config.on_close,
        tooltip = "Close " .. name,
    }):frame(control_height, control_height):padding(0):corner_radius(theme.radius.control)
    -- The window's name, read as a text: no control, so neither a tab stop nor one that cannot be used.
    local title = ui.hstack({ ui.label(config.icon or icons.rectangle), ui.label(config.title or "Window") }, {
        gap = 5,
        align = "center",
        padding = { x = theme.spacing.sm, y = 0 },
        frame = { height = TITLE_BAR_HEIGHT },
    })
    local drag_surface = ui.button("titlebar", {
        text = "",
        quiet = true,
        pointer_only = true,
        draggable = true,
        drag_preview = false,
        tooltip = "Move " .. name,
        on_drag = function(_, response)
            window.x = window.x + response.drag_delta.x
            window.y = window.y + response.drag_delta.y
            clamp_window(window, limits)
        end,
    }):frame(nil, TITLE_BAR_HEIGHT)
    local title_slot = ui.zstack({ title, drag_surface }, { flex = { grow = 1, shrink = 1, basis = 0 } })

    local row = ui.hstack(closes_on_left(state, config) and { close, title_slot } or { title_slot, close }, {
        padding = { x = theme.spacing.sm, y = 0 },
        align = "center",
        gap = theme.spacing.xs,
        frame = { width = window.width, height = TITLE_BAR_HEIGHT },
    })
    local background = ui.label("")
        :frame(window.width, TITLE_BAR_HEIGHT)
        :background(colors.top_panel)
        :border(1, BLACK)
        :corner_radius(radius)
    -- Squares the lower corners of the rounded background, and draws the line under the bar.
    local lower_corners = ui.label(""):frame(window.width - 2, radius):background(colors.top_panel)
    lower_corners.style.absolute = absolute("start", 1, TITLE_BAR_HEIGHT - radius)
    local underline = ui.label(""):frame(window.width, 1):background(BLACK)
    underline.style.absolute = absolute("start", 0, TITLE_BAR_HEIGHT - 1)
    return ui.zstack({ background, lower_corners, underline, row }):frame(window.width, TITLE_BAR_HEIGHT)
end

local function resize_buttons(state, window, limits)
    local transparent = theme.colors(state).transparent
    local buttons = {}
    for _, handle in ipairs(resize_handles) do
        local x, y, width, height = handle_rect(handle, window.width, window.height)
        buttons[#buttons + 1] = ui.button("resize_" .. handle.name, {
            text = "",
            quiet = true,
            pointer_only = true,
            draggable = true,
            drag_preview = false,
            tooltip = "Resize window",
            style = {
                padding = 0,
                background = transparent,
                corner_radius = 0,
                cursor = handle.cursor,
                frame = { width = width, height = height },
                absolute = absolute("start", x, y),
            },
            on_drag = function(_, response)
                resize_window(window, handle, response.drag_delta, limits)
            end,
        })
    end
    return buttons
end

function components.floating_window(state, local_id, config, content_builder)
    config = config or {}
    local viewport_width, viewport_height = viewport_size(state)
    local limits = {
        min_width = config.min_width or 320,
        min_height = config.min_height or 180,
        viewport_width = viewport_width,
        viewport_height = viewport_height,
    }
    local window = window_record(local_id, config, limits)
    return ui.scope(local_id, function()
        local body = ui.vstack({ content_builder(window) }, {
            padding = theme.spacing.md,
            gap = theme.spacing.sm,
            flex = { grow = 1, shrink = 1, basis = 0 },
        })
        local content = ui.vstack({ title_bar(state, window, config, limits), ui.separator(), body }, {
            gap = 0,
            frame = { width = window.width, height = window.height },
        })
        local close_id = ui.id("close")
        local layers = { content }
        if config.resizable ~= false then
            for _, button in ipairs(resize_buttons(state, window, limits)) do
                layers[#layers + 1] = button
            end
        end
        local style = theme.floating_window_style(state)
        style.focus_scope = "window"
        style.escape = close_id
        style.default_button = config.default_button
        return ui.panel({
            id = "window",
            anchor = "left_top",
            margin = { x = window.x, y = window.y },
            min_width = window.width,
            style = style,
        }, ui.zstack(layers):frame(window.width, window.height))
    end)
end

return components
