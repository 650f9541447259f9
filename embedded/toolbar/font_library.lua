-- The font library: browses the web font catalogue by name and category and adds a font to the project in one
-- click, or imports a local font file. The catalogue itself lives in the editor; this keeps only its view state.

local intent = require("intent")
local ui = require("ui")
local i18n = require("ui.i18n")
local controls = require("ui.components")
local icons = require("ui.icons")
local theme = require("ui.theme")

local font_library = {}

local PANEL_WIDTH = 440
local LIST_HEIGHT = 430
-- The rest of the panel around the list, and the margins that keep it inside the window.
local PANEL_CHROME_HEIGHT = 250
local MIN_LIST_HEIGHT = 4 * 42
local ROW_HEIGHT = 42
local MIN_ADD_WIDTH = 78
local CATEGORY_BASIS = 56
local DEFAULT_WEIGHT = 400

local CATEGORIES = {
    { id = "all", label = "All" },
    { id = "sans-serif", label = "Sans" },
    { id = "serif", label = "Serif" },
    { id = "display", label = "Display" },
    { id = "handwriting", label = "Hand" },
    { id = "monospace", label = "Mono" },
}

local view_state = { is_open = false, query = "", category = "all" }

local function catalog_of(state)
    return state ~= nil and state.font_catalog or nil
end

function font_library.open(state)
    view_state.is_open = true
    local catalog = catalog_of(state)
    if catalog == nil or catalog.state == nil or catalog.state == "" or catalog.state == "failed" then
        return intent.load_font_catalog()
    end
    return nil
end

-- The listed weight closest to 400, the earlier one on a tie.
function font_library.default_weight(weights)
    local best = weights ~= nil and tonumber(weights[1]) or nil
    if best == nil then
        return DEFAULT_WEIGHT
    end
    for _, weight in ipairs(weights) do
        weight = tonumber(weight)
        if weight ~= nil and math.abs(weight - DEFAULT_WEIGHT) < math.abs(best - DEFAULT_WEIGHT) then
            best = weight
        end
    end
    return math.tointeger(best) or math.floor(best)
end

function font_library.default_style(styles)
    if styles == nil or #styles == 0 then
        return "normal"
    end
    for _, style in ipairs(styles) do
        if style == "normal" then
            return "normal"
        end
    end
    return styles[1]
end

local function trimmed_lower(text)
    return (tostring(text or ""):lower():gsub("^%s+", ""):gsub("%s+$", ""))
end

local function matching_fonts(fonts)
    local needle = trimmed_lower(view_state.query)
    local category = view_state.category
    local matches, seen = {}, {}
    for _, font in ipairs(fonts or {}) do
        local in_category = category == "all" or font.category == category
        local family = tostring(font.family or ""):lower()
        -- A repeated id would give two rows one widget id, which fails the whole frame.
        if in_category and (needle == "" or family:find(needle, 1, true) ~= nil) and font.id ~= nil
            and not seen[font.id] then
            seen[font.id] = true
            matches[#matches + 1] = font
        end
    end
    return matches
end

local function header()
    return controls.dialog_header("Font library", function()
        view_state.is_open = false
    end)
end

local function category_row()
    local buttons = {}
    -- The buttons share the row equally while every caption fits its share; else each starts from its own.
    local labels = {}
    for index, category in ipairs(CATEGORIES) do
        labels[index] = category.label
    end
    local gaps = (#CATEGORIES - 1) * theme.spacing.hairline
    local shared = controls.caption_width(labels, false) * #CATEGORIES <= PANEL_WIDTH - 2 * theme.spacing.sm - gaps
    for _, category in ipairs(CATEGORIES) do
        local basis = shared and CATEGORY_BASIS or controls.caption_width({ category.label }, false)
        buttons[#buttons + 1] = ui.scope(category.id, function()
            return ui.button("category", {
                text = category.label,
                selected = view_state.category == category.id,
                announces = "checked",
                on_click = function()
                    view_state.category = category.id
                end,
            }):frame(nil, theme.size.control_height):flex(1, 1, basis):justify("center"):padding({ x = 2, y = 0 })
        end)
    end
    return ui.hstack(buttons, { gap = theme.spacing.hairline })
end

local function font_row(colors, font, downloading)
    -- Every row's button as wide as the longer caption needs, so that it neither cuts nor moves while one adds.
    local add_width = math.max(MIN_ADD_WIDTH, controls.caption_width({ "Add", "Adding" }, true))
    local busy = downloading ~= ""
    local adding = busy and downloading == font.id
    local weights = font.weights or {}
    return ui.hstack({
        ui.vstack({
            ui.verbatim(tostring(font.family or "")):foreground(colors.text),
            -- The catalogue's category as it names it, and the count in the language shown.
            ui.verbatim(tostring(font.category or "") .. " · " .. i18n.ui(i18n.count(#weights, "weights")))
                :foreground(colors.text_secondary),
        }, { gap = 2, flex = { grow = 1, shrink = 1, basis = 160 }, clip = true }),
        ui.button("add", {
            icon = adding and icons.clock or icons.plus,
            text = adding and "Adding" or "Add",
            enabled = not busy,
            style = busy and { foreground = colors.text_disabled } or nil,
            on_click = function()
                if busy then
                    return nil
                end
                return intent.download_font(font, font_library.default_weight(weights),
                    font_library.default_style(font.styles))
            end,
        }):frame(add_width, theme.size.control_height):justify("center"),
    }, {
        align = "center",
        gap = theme.spacing.sm,
        frame = { height = ROW_HEIGHT },
        -- Clear of the list's scroll indicator.
        padding = { top = 0, right = 10, bottom = 0, left = 0 },
    })
end

-- As tall as it may be, less in a low window, so that the import button stays in view.
local function list_height(state)
    local viewport_height = state.viewport ~= nil and state.viewport.height or 720
    local room = viewport_height - theme.size.top_bar_height - 2 * theme.spacing.sm - PANEL_CHROME_HEIGHT
    return math.max(MIN_LIST_HEIGHT, math.min(LIST_HEIGHT, room))
end

local function body(state, colors, catalog)
    local status = catalog.state or ""
    if status == "loading" then
        return ui.label("Loading font library..."):foreground(colors.text_secondary)
            :padding({ x = 0, y = theme.spacing.lg })
    end
    if status == "failed" then
        local message = catalog.message
        if message == nil or message == "" then
            message = "Could not load fonts"
        end
        return ui.vstack({
            ui.label(message):foreground(colors.danger):notice(),
            ui.button("retry", {
                icon = icons["repeat"],
                text = "Retry",
                on_click = function()
                    return intent.load_font_catalog()
                end,
            }):frame(nil, theme.size.control_height),
        }, { gap = theme.spacing.sm, align = "start" })
    end
    local fonts = matching_fonts(catalog.fonts)
    if #fonts == 0 then
        return ui.label("No fonts match this search"):foreground(colors.text_secondary)
    end
    local downloading = tostring(catalog.downloading_id or "")
    return ui.virtual_list("font_list", fonts, {
        item_extent = ROW_HEIGHT,
        key = "id",
        overscan = 4,
        indicator = theme.scroll_indicator(colors),
        style = { frame = { height = list_height(state) }, clip = true },
    }, function(font)
        return font_row(colors, font, downloading)
    end)
end

local function content(state)
    local colors = theme.colors(state)
    local catalog = catalog_of(state) or {}
    local message = catalog.message
    return ui.scope("font_library", function()
        return ui.vstack({
            header(),
            ui.label("Fontsource · fonts are embedded in this project"):foreground(colors.text_secondary),
            ui.hstack({ ui.text_field("search", {
                label = "Search fonts",
                placeholder = "Search font families",
                value = view_state.query,
                search = true,
                on_change = function(_, response)
                    view_state.query = response.text or ""
                end,
            }):frame(nil, theme.size.control_height):flex(1, 1, 0) }),
            category_row(),
            ui.separator(),
            body(state, colors, catalog),
            ui.when(catalog.state ~= "failed" and message ~= nil and message ~= "", function()
                return ui.label(message):foreground(colors.text_secondary):notice()
            end),
            ui.separator(),
            ui.button("local", {
                icon = icons.upload,
                text = "Import font file...",
                on_click = function()
                    return intent.import_font()
                end,
            }):frame(nil, theme.size.control_height),
        }, { padding = theme.spacing.sm, gap = theme.spacing.sm })
    end)
end

function font_library.overlay(state)
    if not view_state.is_open then
        return nil
    end
    local style = theme.popover_style(state)
    style.padding = 0
    style.focus_scope = "window"
    style.escape = "font_library.close"
    return ui.panel({
        id = "shell.font_library",
        anchor = "right_top",
        margin = { x = -theme.spacing.sm, y = theme.size.top_bar_height + theme.spacing.sm },
        min_width = PANEL_WIDTH,
        style = style,
    }, content(state))
end

return font_library
