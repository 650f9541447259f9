-- The animation browser of animate mode: the built-in presets for the selection, text motion and counters for
-- text, single-property clips and visibility cues, path morphs for a path, and the motion of a group's masks.

local catalog = require("toolbar.presets.catalog")
local intent = require("intent")
local masks = require("toolbar.masks")
local scene_lookup = require("toolbar.scene_lookup")
local ui = require("ui")
local controls = require("ui.components")
local i18n = require("ui.i18n")
local icons = require("ui.icons")
local theme = require("ui.theme")

local presets = {}

local TILE_HEIGHT = 96
local TILE_BASIS = 96
-- A tile's name stands under its stage, this far in from the tile's sides, a line of the interface's text each.
local NAME_INSET = 8
local NAME_LINE_HEIGHT = 18
local CUSTOM_BASIS = 94
local CUSTOM_COLUMNS = 3
local STAGGER_FIELD_WIDTH = 64
local MAX_STAGGER = 60
local MAX_DECIMALS = 6
local MAX_PADDING = 12
local CATALOG_EDGES = 48
-- The dock's margins, the card's border, the header's padding and the gaps beside its spacer.
local HEADER_EDGES = 48

local preset_query = ""
local stagger = { seconds = 0 }
local text_motion = { seconds = 0.06, reverse = false }
local counter_defaults = { counter_from = "0", counter_to = "100", prefix = "", suffix = "", decimals = "0",
    minimum_integer_digits = "0", duration_seconds = "1.00" }
local semantic_text = { use_grouping = false }
for key, value in pairs(counter_defaults) do
    semantic_text[key] = value
end
local active_timeline_project = nil
local expanded_sections = { ["preset.in"] = true }

local blur_presets = { blur_reveal = true, blur_slide = true, zoom_blur = true }
local blur_appearances = { blur = true, fade_in_blur = true }
local tracking_presets = { tracking_expand = true, tracking_contract = true }

local find_by_id = scene_lookup.by_id

-- The selection that the last text motion press was for: why that press did nothing is told while it stays selected.
local text_motion_pressed_for = nil

local function selection_key(selection)
    return table.concat({ tostring(selection.kind), tostring(selection.project),
        tostring(selection.entity or selection.group) }, "|")
end

-- What the panel knows of the selection this frame.
function presets.selection_facts(state)
    local selection = state.selection or {}
    local facts = { kind = selection.kind, properties = {}, selection_key = selection_key(selection) }
    for _, property in ipairs(selection.animation_properties or {}) do
        facts.properties[property] = true
    end
    facts.can_apply = selection.kind == "entity" or selection.kind == "group"
    facts.can_animate = facts.can_apply and #(selection.animation_properties or {}) > 0
    if selection.kind == "group" then
        facts.selected_kind = "any"
        if selection.text_motion_eligible == true then
            facts.text_target = { existing = selection.text_motion_target }
        end
    elseif selection.kind == "entity" then
        local project = find_by_id((state.scene or {}).projects, selection.project)
        local entity = project ~= nil and find_by_id(project.entities, selection.entity) or nil
        local kind = entity ~= nil and type(entity.kind) == "table" and entity.kind or {}
        facts.selected_kind = kind.type
        facts.entity = entity
        if kind.type == "shape" and type(kind.geometry) == "table" then
            facts.geometry = kind.geometry.type
        end
        if kind.type == "text" then
            facts.text_target = {}
            facts.text_entity = entity
        end
    end
    for _, project in ipairs((state.scene or {}).projects or {}) do
        if #(project.entities or {}) > 0 then
            facts.enabled = true
        end
        -- The snapshot counts a project's texts, so that a large project is not read through for them.
        if project.text_count ~= nil then
            facts.any_text = facts.any_text or project.text_count > 0
        else
            for _, entity in ipairs(project.entities or {}) do
                if type(entity.kind) == "table" and entity.kind.type == "text" then
                    facts.any_text = true
                end
            end
        end
    end
    return facts
end

-- Search --------------------------------------------------------------------------------------------------------

local function matches(query, item, section)
    local words = { item.id, item.label, i18n.ui(item.label), item.tags or "", section, i18n.ui(section) }
    return table.concat(words, " "):lower():find(query, 1, true) ~= nil
end

function presets.search(state, facts, query)
    query = query:gsub("^%s+", ""):gsub("%s+$", ""):lower()
    local built_in, text = {}, {}
    if query == "" then
        return built_in, text
    end
    i18n.begin_frame(state)
    if facts.can_apply then
        for _, section in ipairs(catalog.sections) do
            for _, item in ipairs(section.presets) do
                if (item.id ~= "trace_path" or facts.geometry == "path") and matches(query, item, section.label) then
                    built_in[#built_in + 1] = item
                end
            end
        end
    end
    if facts.text_target ~= nil then
        for _, item in ipairs(catalog.text_motion) do
            if matches(query, item, "Text Motion") then
                text[#text + 1] = item
            end
        end
    end
    return built_in, text
end

-- Tiles ---------------------------------------------------------------------------------------------------------

-- About how wide the catalogue is: the right-hand column as the dock sizes it, less the card's and the scroll's edges.
local function catalog_width(state)
    return controls.right_column_width(state) - CATALOG_EDGES
end

-- Stands in a row's place that has no tile, as wide as a tile would be.
local function filler(basis)
    return ui.spacer():flex(1, 1, basis)
end

-- A tile's name is never cut: it breaks between its words where it is wider than the tile, and the tiles of its
-- row grow by a line for each line it takes. A grid puts two tiles a row, or one where a word of some name would not
-- fit half the row, so that no word is ever wider than its tile.
local function name_room(tile_width)
    return tile_width - 2 * NAME_INSET
end

local function fits(text, room)
    return controls.text_width(text) <= room
end

local function grid_columns(entries, width)
    local room = name_room((width - theme.spacing.sm) / 2)
    for _, entry in ipairs(entries) do
        for word in (i18n.ui(entry.label) or ""):gmatch("%S+") do
            if not fits(word, room) then
                return 1
            end
        end
    end
    return 2
end

-- The name as the tile shows it, translated, and the lines it takes.
local function tile_name(label, tile_width)
    local room = name_room(tile_width)
    if fits(label, room) then
        return i18n.ui(label), 1
    end
    local broken = controls.wrapped_words(label, room)
    local _, breaks = broken:gsub("\n", "")
    return broken, breaks + 1
end

-- Tiles of `entries` ({ label, tile = function(name, height) }) in rows across `width`, in the columns their names
-- allow unless given.
local function grid(entries, width, columns)
    columns = columns or grid_columns(entries, width)
    local tile_width = (width - (columns - 1) * theme.spacing.sm) / columns
    local rows = {}
    for first = 1, #entries, columns do
        local names, lines = {}, 1
        for index = first, math.min(first + columns - 1, #entries) do
            local name, count = tile_name(entries[index].label, tile_width)
            names[index], lines = name, math.max(lines, count)
        end
        -- The names of a row take as many lines as the longest, so that their stages match and they start level.
        local height = TILE_HEIGHT + (lines - 1) * NAME_LINE_HEIGHT
        local row = {}
        for index = first, first + columns - 1 do
            local entry = entries[index]
            if entry ~= nil then
                local _, breaks = names[index]:gsub("\n", "")
                row[#row + 1] = entry.tile(names[index] .. string.rep("\n", lines - 1 - breaks), height)
            else
                row[#row + 1] = filler(TILE_BASIS)
            end
        end
        rows[#rows + 1] = ui.hstack(row, { gap = theme.spacing.sm })
    end
    return ui.vstack(rows, { gap = theme.spacing.sm })
end

local function tile_style(state, enabled)
    local colors = theme.colors(state)
    -- The soft accent is too faint on the light theme's grey; its accent text reads there. A tile that cannot be
    -- applied is greyed, name and figure, as every control that cannot be used is, and lies flat in the disabled fill:
    -- on the raised grey the disabled text hardly showed.
    local foreground = state.theme == "light" and colors.accent_text or colors.accent_soft
    local background = colors.control_selected
    if not enabled then
        foreground, background = colors.text_disabled, nil
    end
    return { background = background, foreground = foreground,
        border = { width = 1, color = colors.divider_strong }, corner_radius = theme.radius.control }
end

-- The first "animation:" reference in a drop target.
function presets.dropped_animation(target)
    return tostring(target or ""):match("(animation:[0-9a-f%-]+)")
end

local function preset_tile(state, facts, item, name, height)
    return ui.scope(item.id, function()
        return ui.animation_preset_tile("apply", {
            label = name,
            preview = item.preview,
            tooltip = item.label,
            -- A preset has nothing to move while no project holds a layer.
            enabled = facts.enabled == true,
            style = tile_style(state, facts.enabled == true),
            on_click = function()
                if not facts.can_apply then
                    return nil
                end
                return intent.apply_animation_preset(item.id, { seconds = stagger.seconds, reverse = false,
                    distribute = false })
            end,
            on_drag_started = function()
                return intent.begin_animation_preset_drag(item.id)
            end,
            on_drop = function(_, response)
                local animation = presets.dropped_animation(response.drop_target)
                if animation == nil or active_timeline_project == nil then
                    return nil
                end
                return intent.apply_animation_preset_grouped(item.id, active_timeline_project, animation)
            end,
        }):frame(nil, height):flex(1, 1, TILE_BASIS)
    end)
end

-- How a text motion item applies to the current text target: the target sent, and why it may not apply.
function presets.text_motion_plan(facts, item)
    local target = facts.text_target
    if target == nil then
        return { enabled = false, target = item.target }
    end
    local existing = target.existing
    local plan = { enabled = true }
    if item.target == "layer" then
        plan.target = "layer"
    else
        plan.target = existing or item.target
    end
    if existing ~= nil then
        if blur_presets[item.id] or blur_appearances[item.appearance or ""] then
            plan.enabled = false
            plan.tooltip = "Blur text motion requires an unsplit text layer"
        elseif tracking_presets[item.id] and existing ~= "grapheme" then
            plan.enabled = false
            plan.tooltip = "Tracking presets require text split into grapheme units"
        elseif item.target ~= existing and item.target ~= "layer" then
            -- A layer item animates the whole text, whatever its units, so it says nothing of them.
            plan.tooltip = "Applies to the existing " .. existing .. " text units"
        end
    end
    return plan
end

local function text_tile(state, facts, item, name, height)
    local plan = presets.text_motion_plan(facts, item)
    return ui.scope(item.id, function()
        return ui.animation_preset_tile("apply", {
            label = name,
            preview = item.preview,
            enabled = plan.enabled,
            tooltip = plan.tooltip or item.label,
            style = tile_style(state, plan.enabled),
            on_click = function()
                if not plan.enabled then
                    return nil
                end
                text_motion_pressed_for = facts.selection_key
                return intent.apply_text_motion_preset(item.applies or item.id, plan.target,
                    text_motion.reverse and "reverse" or "forward", text_motion.seconds, item.appearance or "normal")
            end,
        }):frame(nil, height):flex(1, 1, TILE_BASIS)
    end)
end

-- The entries of a grid for catalogue items, each made into a tile by `make`.
local function tile_entries(state, facts, items, make)
    local entries = {}
    for _, item in ipairs(items) do
        entries[#entries + 1] = { label = item.label, tile = function(name, height)
            return make(state, facts, item, name, height)
        end }
    end
    return entries
end

-- Rows of controls ---------------------------------------------------------------------------------------------

-- About how wide a checkbox is with its caption in the interface's language: its box and the gap after it, and its
-- own padding on either side.
local CHECKBOX_ROOM = 24 + 2 * 4

local function caption_need(text)
    return math.ceil(controls.text_width(text))
end

-- Controls side by side while they fit `width`, and else on as many lines as they need, each at its own width, so
-- that none is squeezed until its caption is cut. `pieces` are { view, width }.
local function flow(pieces, width, style)
    local gap = style.gap or 0
    local lines, line, used = {}, {}, 0
    for _, piece in ipairs(pieces) do
        if #line > 0 and used + gap + piece.width > width then
            lines[#lines + 1] = ui.hstack(line, style)
            line, used = {}, 0
        end
        used = #line == 0 and piece.width or used + gap + piece.width
        line[#line + 1] = piece.view
    end
    lines[#lines + 1] = ui.hstack(line, style)
    if #lines == 1 then
        return lines[1]
    end
    return ui.vstack(lines, { gap = theme.spacing.xs })
end

local function checkbox_piece(view, label)
    return { view = view, width = CHECKBOX_ROOM + caption_need(label) }
end

-- Sections ------------------------------------------------------------------------------------------------------

local function section(state, id, icon, label, build)
    local colors = theme.colors(state)
    local open = expanded_sections[id] == true
    return ui.scope(id, function()
        local header = ui.zstack({
            ui.button("header", {
                icon = icon,
                text = label,
                quiet = true,
                tooltip = (open and "Hide " or "Show ") .. label,
                style = { background = colors.transparent, foreground = open and colors.text or colors.text_secondary,
                    corner_radius = theme.radius.control },
                on_click = function()
                    expanded_sections[id] = not open
                end,
            }):frame(nil, theme.size.tree_row_height):justify("start"),
            ui.hstack({ ui.spacer(), ui.label(open and icons.caret_down or icons.caret_right)
                :foreground(colors.text_secondary) }, { align = "center", padding = { x = theme.spacing.xs, y = 0 },
                frame = { height = theme.size.tree_row_height } }),
        })
        return ui.vstack({
            header,
            ui.when(open, function()
                return ui.vstack({ build() }, { gap = theme.spacing.sm, padding = { top = 0, right = 0, bottom = 0,
                    left = theme.spacing.sm } })
            end),
        }, { gap = theme.spacing.xs })
    end)
end

local function built_in_sections(state, facts)
    local views = {}
    for _, entry in ipairs(catalog.sections) do
        views[#views + 1] = section(state, entry.id, icons.animation, entry.label, function()
            local items = {}
            for _, item in ipairs(entry.presets) do
                if item.id ~= "trace_path" or facts.geometry == "path" then
                    items[#items + 1] = item
                end
            end
            return grid(tile_entries(state, facts, items, preset_tile), catalog_width(state))
        end)
    end
    return views
end

local function field(id, label, width, value, on_text)
    return ui.text_field(id, { label = label, value = value, on_change = function(_, response)
        on_text(response.text)
    end, on_commit = function(_, response)
        on_text(response.text)
    end }):frame(width, theme.size.control_height)
end

local function interpolate_tile(state, facts, name, height, enabled, tooltip)
    return ui.animation_preset_tile("apply", {
        label = name,
        preview = { waveform = "sweep", opacity = 0.25, subject = "text" },
        enabled = enabled,
        tooltip = tooltip,
        style = tile_style(state, enabled),
        on_click = function()
            local entity = facts.text_entity
            if entity == nil then
                return nil
            end
            local content = tostring(entity.kind.content or "")
            return intent.add_text_content_animation(content, content, 1.0, "blur")
        end,
        on_drag_started = function()
            return intent.begin_text_interpolation_drag()
        end,
    }):frame(nil, height):flex(1, 1, TILE_BASIS)
end

local function text_motion_controls(state, facts)
    local colors = theme.colors(state)
    local interpolate_enabled = facts.any_text == true
    local interpolate_tooltip
    if not interpolate_enabled then
        interpolate_tooltip = "Add a text layer to use this animation"
    elseif facts.text_entity == nil then
        interpolate_tooltip = "Drag onto a text layer"
    end
    local interpolate = { label = "Interpolate Text", tile = function(name, height)
        return ui.scope("interpolate_text", function()
            return interpolate_tile(state, facts, name, height, interpolate_enabled, interpolate_tooltip)
        end)
    end }
    local tiles = tile_entries(state, facts, catalog.text_motion, text_tile)
    local columns = grid_columns({ interpolate, table.unpack(tiles) }, catalog_width(state))
    local stagger_text = string.format("%.2f", text_motion.seconds)
    return {
        ui.label("Text Motion"):foreground(colors.text),
        grid(tiles, catalog_width(state), columns),
        -- A row of its own, its tile as wide as those above.
        grid({ interpolate }, catalog_width(state), columns),
        flow({
            { view = ui.label("Stagger"):foreground(colors.text_secondary):flex(0, 0),
                width = caption_need("Stagger") },
            { view = ui.text_field("text_motion_delay", { label = "Text motion stagger delay", value = stagger_text,
                on_commit = function(_, response)
                    local number = tonumber(response.text or "")
                    if number ~= nil and number == number and number >= 0 then
                        text_motion.seconds = math.min(number, MAX_STAGGER)
                    end
                end }):frame(STAGGER_FIELD_WIDTH, theme.size.control_height), width = STAGGER_FIELD_WIDTH },
            checkbox_piece(ui.checkbox("text_motion_reverse", { label = "Reverse", checked = text_motion.reverse,
                style = theme.checkbox_style(state),
                on_click = function(_, response)
                    if response.checked ~= nil then
                        text_motion.reverse = response.checked
                    else
                        text_motion.reverse = not text_motion.reverse
                    end
                end }):flex(0, 0), "Reverse"),
        }, catalog_width(state), { gap = theme.spacing.sm, align = "center" }),
    }
end

-- The counter's typed fields read as numbers; nothing when the button may not send.
function presets.counter_settings(values)
    local from, to = tonumber(values.counter_from), tonumber(values.counter_to)
    local duration = tonumber(values.duration_seconds) or 1
    local decimals = math.floor(tonumber(values.decimals) or 0)
    local padding = math.floor(tonumber(values.minimum_integer_digits) or 0)
    if from == nil or to == nil or from == to or duration ~= duration or duration <= 0
        or decimals < 0 or decimals > MAX_DECIMALS
        or padding < 0 or padding > MAX_PADDING then
        return nil
    end
    return { from = from, to = to, prefix = values.prefix, suffix = values.suffix, decimals = decimals,
        use_grouping = values.use_grouping, minimum_integer_digits = padding, duration_seconds = duration }
end

local function counter_controls(state, facts)
    local colors = theme.colors(state)
    local function keep(key)
        return function(text)
            if text == nil then
                return
            end
            if text == "" then
                text = counter_defaults[key]
            end
            semantic_text[key] = text
        end
    end
    local settings = presets.counter_settings(semantic_text)
    -- A field under its label, as wide as the wider of the two.
    local function labelled(id, label, width, key)
        local column = math.max(width, caption_need(label))
        return { width = column, view = ui.vstack({
            ui.label(label):foreground(colors.text_secondary),
            field(id, label, width, semantic_text[key], keep(key)),
        }, { gap = 2, frame = { width = column }, flex = { grow = 0, shrink = 0, basis = column } }) }
    end
    local width = catalog_width(state)
    local row = { gap = theme.spacing.xs }
    return {
        ui.label("Counter"):foreground(colors.text),
        flow({
            labelled("semantic_duration", "Duration", 84, "duration_seconds"),
            labelled("counter_from", "Start", 88, "counter_from"),
            labelled("counter_to", "End", 88, "counter_to"),
        }, width, row),
        flow({
            labelled("counter_prefix", "Prefix", 88, "prefix"),
            labelled("counter_suffix", "Suffix", 88, "suffix"),
        }, width, row),
        flow({
            labelled("counter_decimals", "Decimals", 76, "decimals"),
            labelled("counter_digits", "Padding", 76, "minimum_integer_digits"),
            checkbox_piece(ui.checkbox("counter_grouping", { label = "1,000", checked = semantic_text.use_grouping,
                style = theme.checkbox_style(state),
                on_click = function(_, response)
                    if response.checked ~= nil then
                        semantic_text.use_grouping = response.checked
                    else
                        semantic_text.use_grouping = not semantic_text.use_grouping
                    end
                end }):flex(0, 0), "1,000"),
        }, width, { gap = theme.spacing.xs, align = "end" }),
        ui.button("counter", { icon = icons.sliders, text = "Animate Counter",
            enabled = facts.text_entity ~= nil and settings ~= nil, on_click = function()
                if facts.text_entity == nil or settings == nil then
                    return nil
                end
                return intent.add_text_counter_animation(settings)
            end }):frame(nil, theme.size.control_height),
    }
end

local function custom_controls(state, facts)
    local colors = theme.colors(state)
    local buttons, captions = {}, {}
    for _, entry in ipairs(catalog.custom) do
        local property, label, icon = entry[1], entry[2], entry[3]
        if facts.properties[property] then
            captions[#captions + 1] = label
            buttons[#buttons + 1] = ui.scope(property, function()
                return ui.button("add", { icon = icons[icon], text = label,
                    tooltip = "Create an editable property clip at the playhead",
                    on_click = function()
                        return intent.add_property_animation(property, stagger)
                    end }):frame(nil, theme.size.control_height):flex(1, 1, CUSTOM_BASIS)
            end)
        end
    end
    -- Three a row, or fewer where the longest caption would not fit beside its icon.
    local per_row = CUSTOM_COLUMNS
    local needed = controls.caption_width(captions, true)
    local gap = theme.spacing.xs
    while per_row > 1 and (catalog_width(state) - (per_row - 1) * gap) / per_row < needed do
        per_row = per_row - 1
    end
    local lines = {}
    for index = 1, #buttons, per_row do
        local line = {}
        for at = index, index + per_row - 1 do
            line[#line + 1] = buttons[at] or filler(CUSTOM_BASIS)
        end
        lines[#lines + 1] = ui.hstack(line, { gap = gap })
    end
    return {
        ui.label("Custom"):foreground(colors.text),
        ui.vstack(lines, { gap = theme.spacing.xs }),
        ui.hstack({
            ui.button("show", { icon = icons.eye, text = "Show", on_click = function()
                return intent.add_visibility_cue(true, stagger)
            end }):frame(nil, theme.size.control_height):flex(1, 1, 0),
            ui.button("hide", { icon = icons.eye_slash, text = "Hide", on_click = function()
                return intent.add_visibility_cue(false, stagger)
            end }):frame(nil, theme.size.control_height):flex(1, 1, 0),
        }, { gap = theme.spacing.xs }),
    }
end

-- Whether a clip of the timeline morphs the selected path.
local function morph_exists(state, entity)
    for _, clip in ipairs((state.timeline or {}).clips or {}) do
        if clip.target == entity.id then
            for _, track in ipairs(clip.tracks or {}) do
                if track.property == "path_geometry" then
                    return true
                end
            end
        end
    end
    return false
end

local function path_morph_controls(state, facts)
    local colors = theme.colors(state)
    local exists = morph_exists(state, facts.entity)
    local authoring = state.authoring or {}
    local notice
    if authoring.kind == "morph" and type(authoring.message) == "string" and authoring.message ~= "" then
        notice = ui.label(authoring.message):foreground(authoring.state == "error" and colors.danger
            or colors.text_secondary):notice(authoring.generation)
    end
    return ui.scope("path_morph", function()
        return ui.vstack({
            ui.hstack({ ui.label("Path Morph"):foreground(colors.text), ui.spacer(),
                ui.label(exists and "Active" or "Not created"):foreground(colors.text_secondary) },
                { align = "center" }),
            exists and ui.button("capture", { icon = icons.path, text = "Capture current path",
                on_click = intent.capture_path_morph }):frame(nil, theme.size.control_height)
                or ui.button("create", { icon = icons.path, text = "Create morph",
                    on_click = intent.create_path_morph }):frame(nil, theme.size.control_height),
            notice,
            ui.separator(),
        }, { gap = theme.spacing.xs, flex = { grow = 0, shrink = 0 } })
    end)
end

-- Why the last text motion press did nothing. It stands above the catalogue, where it shows whichever tile was
-- pressed and whether the catalogue is searched; a press that works takes it back.
local function text_motion_refusal(state, facts)
    local authoring = state.authoring or {}
    if authoring.kind ~= "text_motion" or authoring.state ~= "error" or type(authoring.message) ~= "string"
        or authoring.message == "" or facts.selection_key ~= text_motion_pressed_for then
        return nil
    end
    -- The editor words it "Cannot apply {label}: {reason}"; the label and the reason are translated apart.
    local label, reason = authoring.message:match("^Cannot apply (.-): (.+)$")
    local text = label ~= nil and string.format(i18n.t(state, "cannot_apply"), i18n.ui(label), i18n.ui(reason))
        or i18n.ui(authoring.message)
    return ui.verbatim(controls.wrapped_verbatim(text, catalog_width(state))):foreground(theme.colors(state).danger)
        :notice(authoring.generation)
end

local function search_results(state, facts)
    local built_in, text = presets.search(state, facts, preset_query)
    local colors = theme.colors(state)
    if #built_in + #text == 0 then
        return ui.label(i18n.t(state, "no_matching_animations")):foreground(colors.text_secondary)
    end
    local built_tiles = tile_entries(state, facts, built_in, preset_tile)
    local text_tiles = tile_entries(state, facts, text, text_tile)
    local width = catalog_width(state)
    local both = { table.unpack(built_tiles) }
    table.move(text_tiles, 1, #text_tiles, #both + 1, both)
    local columns = grid_columns(both, width)
    return ui.vstack({
        ui.label(i18n.counted(state, "animation_results", #built_in + #text))
            :foreground(colors.text_secondary),
        grid(built_tiles, width, columns),
        grid(text_tiles, width, columns),
    }, { gap = theme.spacing.sm })
end

local function catalog_content(state, facts)
    local colors = theme.colors(state)
    local items = {}
    if preset_query:find("%S") then
        items[#items + 1] = search_results(state, facts)
    else
        if facts.can_apply then
            items[#items + 1] = built_in_sections(state, facts)
        end
        if facts.text_target ~= nil then
            items[#items + 1] = section(state, "text_motion", icons.text_t, "Text Motion", function()
                return { text_motion_controls(state, facts), ui.separator(), counter_controls(state, facts) }
            end)
        end
        if facts.can_animate then
            items[#items + 1] = section(state, "custom", icons.sliders, "Build Your Own", function()
                return custom_controls(state, facts)
            end)
        end
    end
    if not facts.can_apply then
        items[#items + 1] = ui.label(controls.wrapped_text(i18n.t(state, "select_layer"), catalog_width(state)))
            :foreground(colors.text_secondary)
    end
    if ((state.selection or {}).mask_count or 0) > 0 then
        items[#items + 1] = section(state, "group_masks", icons.path, "Mask Motion", function()
            return masks.view(state, false)
        end)
    end
    -- Measured narrow, the content takes the scroll view's width and the tiles share it.
    return ui.vstack(items, { gap = theme.spacing.sm, padding = { top = 0, right = 10, bottom = 0, left = 0 },
        frame = { max_width = 1 } })
end

function presets.view(state)
    active_timeline_project = (state.timeline or {}).project
    local facts = presets.selection_facts(state)
    local colors = theme.colors(state)
    local size = theme.size.control_height
    return ui.scope("preset_browser", function()
        -- The note on a group stands beside the title where both fit in the interface's language, and else under
        -- the header on lines of its own, broken between its words: it is never cut.
        local title = i18n.t(state, "animations")
        local note = facts.kind == "group" and "Group - all descendants" or nil
        local beside = note ~= nil and fits(title .. note, controls.right_column_width(state) - HEADER_EDGES)
        local header = ui.hstack({
            ui.label(title):foreground(colors.text):flex(0, 0),
            ui.spacer(),
            ui.when(beside, function()
                return ui.label(note):foreground(colors.text_secondary):flex(0, 0)
            end),
        }, theme.card_header_style(state))
        header.style.clip = true
        header.style.align = "center"
        header.style.frame = { height = 30 }
        header.style.flex = { grow = 0, shrink = 0, basis = 30 }
        local search = ui.hstack({
            ui.label(icons.magnifying_glass):foreground(colors.text_secondary),
            ui.text_field("query", { label = i18n.t(state, "filter_animations"),
                placeholder = i18n.t(state, "search_animations"), value = preset_query, search = true,
                on_change = function(_, response)
                    preset_query = response.text or ""
                end }):frame(nil, size):flex(1, 1, 120),
            ui.when(preset_query ~= "", function()
                return ui.button("clear", { icon = icons.x, quiet = true, tooltip = i18n.t(state,
                    "clear_animation_search"), on_click = function()
                        preset_query = ""
                    end }):frame(size, size):padding(0)
            end),
        }, { gap = theme.spacing.xs, align = "center", flex = { grow = 0, shrink = 0 } })
        local body_style = theme.card_body_style(state)
        body_style.flex = { grow = 1, shrink = 1, basis = 0 }
        local card_style = theme.card_style(state)
        card_style.flex = { grow = 1, shrink = 1, basis = 0 }
        return ui.vstack({
            header,
            ui.separator(),
            ui.vstack({
                ui.when(note ~= nil and not beside, function()
                    return ui.verbatim(controls.wrapped_words(note, catalog_width(state)))
                        :foreground(colors.text_secondary)
                end),
                search,
                ui.separator(),
                text_motion_refusal(state, facts),
                ui.when(facts.geometry == "path", function()
                    return path_morph_controls(state, facts)
                end),
                ui.scroll("catalog", catalog_content(state, facts), {
                    indicator = theme.scroll_indicator(colors),
                    style = { flex = { grow = 1, shrink = 1, basis = 100 }, clip = true },
                }),
            }, body_style),
        }, card_style)
    end)
end

return presets
