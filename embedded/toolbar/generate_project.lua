-- The project generator: a prompt, a name, a canvas size, a length and a seed, and "Generate". The local generator
-- makes an editable project of them; the generation report shows how it went.

local intent = require("intent")
local names = require("toolbar.names")
local controls = require("ui.components")
local ui = require("ui")
local theme = require("ui.theme")
local icons = require("ui.icons")

local generate_project = {}

local PANEL_WIDTH = 440
local PROMPT_HEIGHT = 84
local FRAMES_PER_SECOND = 60
local MAX_SIDE = 8192
local MIN_SECONDS = 0.05
local MAX_SECONDS = 300
local MAX_SEED = 9007199254740991

-- Named by their aspect, as the template gallery names its sizes. The canvas of each choice is kept apart from the
-- option fields, whose width is the button's.
local SIZES = {
    { id = "wide", label = "16:9", canvas = { 1920, 1080 } },
    { id = "square", label = "1:1", canvas = { 1080, 1080 } },
    { id = "tall", label = "9:16", canvas = { 1080, 1920 } },
}

local DEFAULT_NAME = "Generated project"
local NAME_WORDS = 6

-- Kept across closing and opening, so a retry starts from what was asked. Until the user names the project, its
-- name follows the prompt's first words.
local panel = {
    open = false,
    prompt = "",
    name = DEFAULT_NAME,
    name_typed = false,
    width = "1920",
    height = "1080",
    seconds = "5",
    seed = "1",
}

function generate_project.open()
    panel.open = true
end

function generate_project.is_open()
    return panel.open
end

local function close()
    panel.open = false
end

-- The prompt's first clause, at most a few words.
local function name_from_prompt(prompt)
    local clause = prompt:match("^%s*([^%.,;:!?\n]+)") or ""
    local words = {}
    for word in clause:gmatch("%S+") do
        if #words == NAME_WORDS then
            break
        end
        words[#words + 1] = word
    end
    if #words == 0 then
        return DEFAULT_NAME
    end
    return table.concat(words, " ")
end

local function whole_number(text, low, high)
    local value = tonumber(text)
    if value == nil or value ~= value or value < low or value > high then
        return nil
    end
    return math.tointeger(value)
end

-- The settings "Generate" would send, or nil when one of them is out of its range.
function generate_project.settings()
    local width = whole_number(panel.width, 1, MAX_SIDE)
    local height = whole_number(panel.height, 1, MAX_SIDE)
    local seed = whole_number(panel.seed, 0, MAX_SEED)
    local seconds = tonumber(panel.seconds)
    if seconds == nil or seconds ~= seconds or seconds < MIN_SECONDS or seconds > MAX_SECONDS then
        return nil
    end
    if width == nil or height == nil or seed == nil then
        return nil
    end
    if panel.prompt:find("%S") == nil or not names.valid(panel.name) then
        return nil
    end
    return {
        prompt = panel.prompt,
        name = panel.name,
        width = width,
        height = height,
        duration_seconds = seconds,
        frames_per_second = FRAMES_PER_SECOND,
        seed = seed,
    }
end

local function size_choice()
    for _, size in ipairs(SIZES) do
        local width, height = string.format("%d", size.canvas[1]), string.format("%d", size.canvas[2])
        if panel.width == width and panel.height == height then
            return size.id
        end
    end
    return nil
end

local function keep_text(field)
    return function(_, response)
        if response.text == nil then
            return
        end
        panel[field] = response.text
        if field == "name" then
            panel.name_typed = true
        elseif field == "prompt" and not panel.name_typed then
            panel.name = name_from_prompt(response.text)
        end
    end
end

local function header()
    return controls.dialog_header("Generate project", close)
end

local function field(colors, id, label, basis)
    return ui.vstack({
        ui.label(label):foreground(colors.text_secondary),
        ui.text_field(id, {
            label = label,
            value = panel[id],
            on_change = keep_text(id),
        }):frame(nil, theme.size.control_height),
    }, { gap = theme.spacing.xs, flex = { grow = 1, shrink = 1, basis = basis } })
end

local function size_row(state, colors)
    return ui.vstack({
        ui.label("Canvas size"):foreground(colors.text_secondary),
        controls.segmented(state, "size", SIZES, size_choice(), function(id)
            for _, size in ipairs(SIZES) do
                if size.id == id then
                    panel.width = string.format("%d", size.canvas[1])
                    panel.height = string.format("%d", size.canvas[2])
                end
            end
        end, { height = theme.size.control_height, basis = 96 }),
        ui.hstack({
            field(colors, "width", "Width", 90),
            field(colors, "height", "Height", 90),
            field(colors, "seconds", "Seconds", 90),
            field(colors, "seed", "Seed", 90),
        }, { gap = theme.spacing.sm }),
    }, { gap = theme.spacing.xs })
end

local function footer(colors)
    local settings = generate_project.settings()
    -- An untouched prompt only keeps "Generate" disabled; anything typed that cannot be sent is named.
    return ui.hstack({
        ui.when(settings == nil and panel.prompt ~= "", function()
            return ui.label("Check prompt and output settings"):foreground(colors.danger)
        end),
        ui.spacer(),
        ui.button("cancel", {
            text = "Cancel",
            on_click = close,
        }):frame(76, theme.size.control_height):justify("center"),
        ui.button("generate", {
            icon = icons.magic_wand,
            text = "Generate",
            highlighted = true,
            enabled = settings ~= nil,
            style = theme.accent_style(colors, settings ~= nil),
            on_click = function()
                local chosen = generate_project.settings()
                if chosen == nil then
                    return nil
                end
                panel.open = false
                return intent.generate_project(chosen)
            end,
        }):frame(112, theme.size.control_height):justify("center"),
    }, { align = "center", gap = theme.spacing.sm })
end

local function content(state)
    local colors = theme.colors(state)
    return ui.scope("generate_project", function()
        return ui.vstack({
            header(),
            ui.hstack({
                ui.label("Provider"):foreground(colors.text_secondary),
                ui.spacer(),
                ui.label("Local generator"),
            }, { align = "center" }),
            ui.separator(),
            ui.label("Prompt"):foreground(colors.text_secondary),
            ui.hstack({
                ui.text_field("prompt", {
                    label = "Prompt",
                    value = panel.prompt,
                    multiline = true,
                    on_change = keep_text("prompt"),
                }):frame(nil, PROMPT_HEIGHT):flex(1, 1, 0),
            }),
            ui.label("Project name"):foreground(colors.text_secondary),
            ui.hstack({
                ui.text_field("name", {
                    label = "Project name",
                    value = panel.name,
                    placeholder = "Generated project",
                    on_change = keep_text("name"),
                }):frame(nil, theme.size.control_height):flex(1, 1, 0),
            }),
            size_row(state, colors),
            ui.separator(),
            footer(colors),
        }, { padding = theme.spacing.md, gap = theme.spacing.sm })
    end)
end

function generate_project.overlay(state)
    if not panel.open then
        return nil
    end
    return controls.dialog(state, "shell.generate_project", PANEL_WIDTH, content(state), "generate_project.cancel",
        "generate_project.generate")
end

return generate_project
