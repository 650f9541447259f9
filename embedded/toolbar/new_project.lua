-- The new project dialog: a name, a canvas size from the social presets or typed in, and "Create".

local intent = require("intent")
local names = require("toolbar.names")
local ui = require("ui")
local controls = require("ui.components")
local theme = require("ui.theme")
local icons = require("ui.icons")
local i18n = require("ui.i18n")

local new_project = {}

local MIN_SIDE = 16
local MAX_SIDE = 16384
local PANEL_WIDTH = 392
local PRESET_WIDTH = 172
local PRESET_HEIGHT = 54
local PRESETS_PER_ROW = 2

local presets = {
    { id = "youtube_video", label = "YouTube Video", width = 1920, height = 1080 },
    { id = "youtube_shorts", label = "YouTube Shorts", width = 1080, height = 1920 },
    { id = "instagram_post", label = "Instagram Post", width = 1080, height = 1080 },
    { id = "instagram_portrait", label = "Instagram Portrait", width = 1080, height = 1350 },
    { id = "instagram_story", label = "Instagram Story", width = 1080, height = 1920 },
    { id = "facebook_reel", label = "Facebook Reel", width = 1080, height = 1920 },
    { id = "tiktok", label = "TikTok", width = 1080, height = 1920 },
    { id = "pinterest_pin", label = "Pinterest Pin", width = 1000, height = 1500 },
    { id = "x_post", label = "X / Twitter Post", width = 1600, height = 900 },
    { id = "linkedin_post", label = "LinkedIn Post", width = 1200, height = 627 },
    { id = "linkedin_portrait", label = "LinkedIn Portrait", width = 1080, height = 1350 },
    { id = "custom", label = "Custom" },
}

local presets_by_id = {}
for _, preset in ipairs(presets) do
    presets_by_id[preset.id] = preset
end

local panel = {
    open = false,
    preset = "youtube_video",
    -- Nil until the user types a name: the default is the program's "Untitled" in the language shown.
    name = nil,
    width = "1920",
    height = "1080",
}

function new_project.open()
    panel.open = true
end

-- The size that "Create" would send: two numbers, and whether they make a canvas. A fraction has no whole-pixel
-- canvas, so it is refused here rather than rounded behind the user's back.
local function dimensions()
    local preset = presets_by_id[panel.preset]
    if preset.id ~= "custom" then
        return preset.width, preset.height, "valid"
    end
    local width, height = tonumber(panel.width), tonumber(panel.height)
    if width == nil or height == nil or width ~= width or height ~= height then
        return nil, nil, "range"
    end
    if width < MIN_SIDE or width > MAX_SIDE or height < MIN_SIDE or height > MAX_SIDE then
        return nil, nil, "range"
    end
    width, height = math.tointeger(width), math.tointeger(height)
    if width == nil or height == nil then
        return nil, nil, "fraction"
    end
    return width, height, "valid"
end

-- A text field as wide as its column: a field alone keeps its own default width.
local function wide(field)
    return ui.hstack({ field:flex(1, 1, 0) })
end

local function project_name()
    return panel.name or i18n.ui("Untitled")
end

local function has_name()
    return names.valid(project_name())
end

local function choose(preset)
    panel.preset = preset.id
    if preset.id ~= "custom" then
        panel.width = string.format("%d", preset.width)
        panel.height = string.format("%d", preset.height)
    end
end

local function keep_text(field)
    return function(_, response)
        if response.text ~= nil then
            panel[field] = response.text
        end
    end
end

local function header()
    return controls.dialog_header("New project", function()
        panel.open = false
    end)
end

local function preset_button(colors, preset)
    local selected = panel.preset == preset.id
    local detail = preset.id == "custom" and i18n.ui("Enter dimensions")
        or string.format("%d x %d", preset.width, preset.height)
    return ui.scope(preset.id, function()
        return ui.button("select", {
            icon = preset.id == "custom" and icons.sliders or icons.rectangle,
            text = i18n.ui(preset.label) .. "\n" .. detail,
            selected = selected,
            announces = "checked",
            style = selected and theme.accent_style(colors) or nil,
            on_click = function()
                choose(preset)
            end,
        }):frame(nil, PRESET_HEIGHT):flex(1, 1, PRESET_WIDTH)
    end)
end

-- What the dialog needs besides the presets: paddings, header, name, rules, caption, footer and their gaps.
local CHROME_HEIGHT = 200
local CUSTOM_ROW_HEIGHT = theme.size.control_height + theme.spacing.sm
local BOTTOM_MARGIN = 12

local function preset_grid(colors)
    local rows = {}
    for first = 1, #presets, PRESETS_PER_ROW do
        local row = {}
        for index = first, math.min(#presets, first + PRESETS_PER_ROW - 1) do
            row[#row + 1] = preset_button(colors, presets[index])
        end
        rows[#rows + 1] = ui.hstack(row, { gap = theme.spacing.sm })
    end
    return ui.vstack(rows, { gap = theme.spacing.sm })
end

-- The presets scroll when the window is too low for all of them and the footer.
local function presets_view(state, colors)
    local grid = preset_grid(colors)
    local rows = math.ceil(#presets / PRESETS_PER_ROW)
    local full = rows * PRESET_HEIGHT + (rows - 1) * theme.spacing.sm
    local viewport_height = state.viewport ~= nil and state.viewport.height or 720
    local room = viewport_height - controls.DIALOG_TOP - BOTTOM_MARGIN - CHROME_HEIGHT
    if panel.preset == "custom" then
        room = room - CUSTOM_ROW_HEIGHT
    end
    if full <= room then
        return grid
    end
    return ui.scroll("presets", ui.vstack({ grid }, { padding = { top = 0, right = 10, bottom = 0, left = 0 } }), {
        axis = "vertical",
        indicator = { width = 4, inset = 2, min_thumb_length = 24, color = colors.scroll_indicator },
        style = { frame = { height = math.max(PRESET_HEIGHT * 2, room) } },
    })
end

local function size_field(colors, id, label)
    return ui.hstack({
        ui.label(label):foreground(colors.text_secondary),
        ui.text_field(id, {
            label = label,
            value = panel[id],
            on_change = keep_text(id),
        }):frame(nil, theme.size.control_height):flex(1, 1, 0),
    }, { gap = theme.spacing.xs, align = "center", flex = { grow = 1, shrink = 1, basis = 120 } })
end

local function footer(colors)
    local width, height, validity = dimensions()
    local summary
    if validity == "valid" then
        summary = ui.label(string.format("%d x %d px", width, height)):foreground(colors.text_secondary)
    elseif validity == "fraction" then
        summary = ui.label("Enter whole pixels from 16 to 16384"):foreground(colors.danger)
    else
        summary = ui.label("Enter a size from 16 to 16384 px"):foreground(colors.danger)
    end
    local can_create = validity == "valid" and has_name()
    return ui.hstack({
        summary,
        ui.spacer(),
        ui.button("cancel", {
            text = "Cancel",
            on_click = function()
                panel.open = false
            end,
        }):frame(76, theme.size.control_height):justify("center"),
        ui.button("create", {
            icon = icons.plus,
            text = "Create",
            highlighted = true,
            enabled = can_create,
            style = theme.accent_style(colors, can_create),
            on_click = function()
                local w, h, valid = dimensions()
                if valid ~= "valid" or not has_name() then
                    return nil
                end
                panel.open = false
                return intent.create_project_with_size(project_name(), w, h)
            end,
        }):frame(92, theme.size.control_height):justify("center"),
    }, { align = "center", gap = theme.spacing.sm })
end

local function content(state)
    local colors = theme.colors(state)
    return ui.scope("new_project", function()
        return ui.vstack({
            header(),
            wide(ui.text_field("project_name", {
                label = "Project name",
                value = project_name(),
                placeholder = "Untitled",
                on_change = keep_text("name"),
            }):frame(nil, theme.size.control_height)),
            ui.separator(),
            ui.label("Canvas size"):foreground(colors.text_secondary),
            presets_view(state, colors),
            ui.when(panel.preset == "custom", function()
                return ui.hstack({ size_field(colors, "width", "Width"), size_field(colors, "height", "Height") },
                    { gap = theme.spacing.sm })
            end),
            ui.separator(),
            footer(colors),
        }, { padding = theme.spacing.md, gap = theme.spacing.sm })
    end)
end

function new_project.overlay(state)
    if not panel.open then
        return nil
    end
    return controls.dialog(state, "shell.new_project", PANEL_WIDTH, content(state), "new_project.cancel",
        "new_project.create")
end

return new_project
