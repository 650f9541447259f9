-- The animation inspector: the primary clip's name, timing, easing, anchor and values, its keyframe lanes with the
-- editor of the selected keyframe, or the selected cohort.

local intent = require("intent")
local labels = require("toolbar.timeline.labels")
local lanes = require("toolbar.timeline.lanes")
local model = require("toolbar.timeline.model")
local rows = require("toolbar.properties.rows")
local ui = require("ui")
local controls = require("ui.components")
local i18n = require("ui.i18n")
local icons = require("ui.icons")
local theme = require("ui.theme")

local inspector = {}

local STAGE_WIDTH = 96
local FIELD_WIDTH = 72
local TEXT_WIDTH = 112
local COUNTER_WIDTH = 88
local SWATCH_WIDTH = 32
local LETTERS_WIDTH = 180
local ROW_LABEL_WIDTH = 76
local INTERPOLATION_LABEL_WIDTH = 80
-- What the panel's padding, scroll bar and dock inset take of the column's width.
local INSPECTOR_EDGES = 44

-- The clip's current values, the base of every `set_animation_clip_properties`.
function inspector.clip_properties(clip)
    local rep = type(clip["repeat"]) == "table" and clip["repeat"] or {}
    local fill = type(clip.fill) == "table" and clip.fill or {}
    return {
        name = clip.name or "",
        phase = clip.phase,
        anchor = clip.anchor or "center",
        start_seconds = model.number(clip.start_seconds, 0),
        duration_seconds = model.number(clip.duration_seconds, 0),
        fill_before = fill.before == true,
        fill_after = fill.after == true,
        repeat_count = model.number(rep.count, 1),
        repeat_infinite = rep.type == "infinite",
        alternate = rep.alternate == true,
        repeat_period_seconds = clip.repeat_period_seconds,
    }
end

local function properties_intent(project, clip, field, value)
    local properties = inspector.clip_properties(clip)
    properties[field] = value
    return intent.set_animation_clip_properties(project, clip.animation, properties)
end

-- A row of the inspector's label column, which every row of a clip or group shares, as the layer inspector's rows
-- do: as wide as the widest label shown in the interface's language and at least `least`, up to a share of the
-- panel, a longer label breaking between its words, so that no label is cut and the controls line up. A control
-- that needs more than `needed` beside the column takes the width under its label instead.
local function label_row(state, text, control, needed, least)
    return rows.column_row(state, text, control, needed, least or STAGE_WIDTH)
end

-- A text beside its label, broken between its words to the room that the widest column leaves beside it.
local function value_row(state, label, text)
    local room = controls.right_column_width(state) - INSPECTOR_EDGES
    local lines = controls.wrapped_words(text, room - rows.column_cap(state, STAGE_WIDTH) - theme.spacing.xs)
    local widest = 0
    for line in lines:gmatch("[^\n]+") do
        widest = math.max(widest, controls.text_width(line))
    end
    return label_row(state, label, ui.verbatim(lines):foreground(theme.colors(state).text), widest)
end

-- What a dropdown needs to show the longest of its choices whole.
local function dropdown_width(choices)
    local captions = {}
    for index, choice in ipairs(choices) do
        captions[index] = choice.label
    end
    return controls.caption_width(captions, true)
end

-- A note across the panel, broken between its words to the panel's width.
local function note(state, text, color)
    return ui.verbatim(controls.wrapped_words(text, controls.right_column_width(state) - INSPECTOR_EDGES))
        :foreground(color)
end

local function number_field(id, label, value, limits, send)
    local shown = string.format("%.2f", value)
    return ui.text_field(id, {
        label = label,
        value = shown,
        on_commit = function(_, response)
            local number = tonumber(response.text or "")
            if response.text == shown or number == nil or number ~= number or number == math.huge
                or number == -math.huge then
                return nil
            end
            local result = send(model.clamp(number, limits[1], math.max(limits[1], limits[2])))
            if result == nil then
                return nil
            end
            return { result, intent.commit_edit() }
        end,
    }):frame(FIELD_WIDTH, theme.size.control_height)
end

-- Easing of the whole clip ------------------------------------------------------------------------------------

local function easable_segments(clip)
    local segments = {}
    for _, track in ipairs(clip.tracks or {}) do
        local keyframes = track.keyframes or {}
        for index = 1, #keyframes - 1 do
            if labels.segment_easable(keyframes[index], keyframes[index + 1]) then
                segments[#segments + 1] = { track = track, keyframe = keyframes[index] }
            end
        end
    end
    return segments
end
inspector.easable_segments = easable_segments

function inspector.clip_easing(clip)
    local segments = easable_segments(clip)
    if #segments == 0 then
        return "custom"
    end
    local name = labels.easing_name(segments[1].keyframe.easing)
    for index = 2, #segments do
        if labels.easing_name(segments[index].keyframe.easing) ~= name then
            return "mixed"
        end
    end
    return name
end

local function easing_row(state, project, clip)
    local current = inspector.clip_easing(clip)
    local choices = {}
    if current == "mixed" or current == "custom" then
        choices[1] = { id = current, label = current == "mixed" and "Mixed" or "Custom", enabled = false }
    end
    for _, choice in ipairs(labels.easings) do
        if choice.curve ~= nil or choice.type == "linear" then
            choices[#choices + 1] = { id = choice.id, label = choice.label }
        elseif choice.id == current then
            -- Steps are chosen per keyframe, not here; a clip that steps still names its easing, above the rest.
            table.insert(choices, 1, { id = choice.id, label = choice.label, enabled = false })
        end
    end
    return label_row(state, "Easing", controls.dropdown(state, "easing", choices, current, function(id)
        local actions = {}
        for _, segment in ipairs(easable_segments(clip)) do
            actions[#actions + 1] = intent.set_keyframe_easing(project, clip.animation, segment.track.track,
                segment.keyframe.keyframe, id)
        end
        actions[#actions + 1] = intent.commit_edit()
        return actions
    end, { label = "Easing", portal = true, basis = 120 }), dropdown_width(choices), ROW_LABEL_WIDTH)
end

-- Property cards ------------------------------------------------------------------------------------------------

local function stage_labels(property, count)
    local word = labels.value_word(property)
    if count == 1 then
        return { word }
    end
    if count == 2 then
        local from, to = labels.from_to(property)
        return { from, to }
    end
    return nil
end

local function stage_label(property, keyframes, index)
    local fixed = stage_labels(property, #keyframes)
    if fixed ~= nil then
        return fixed[index]
    end
    local word = labels.value_word(property)
    if index == 1 then
        return "Start " .. word
    elseif index == #keyframes then
        return "End " .. word
    elseif #keyframes == 3 then
        return "Peak " .. word
    end
    return string.format("%s at %d%%", word, math.floor(model.number(keyframes[index].position, 0) * 100 + 0.5))
end

local function track_by_property(clip, property)
    for _, track in ipairs(clip.tracks or {}) do
        if track.property == property then
            return track
        end
    end
end

-- Linked scale axes: scale_x and scale_y of equal keyframe counts and positions.
local function linkable_axes(clip)
    local x, y = track_by_property(clip, "scale_x"), track_by_property(clip, "scale_y")
    if x == nil or y == nil then
        return nil
    end
    local kx, ky = x.keyframes or {}, y.keyframes or {}
    if #kx == 0 or #kx ~= #ky then
        return nil
    end
    for index = 1, #kx do
        if labels.value_type(kx[index]) ~= "scalar" or labels.value_type(ky[index]) ~= "scalar"
            or math.abs(model.number(kx[index].position, 0) - model.number(ky[index].position, 0)) > 0.0001 then
            return nil
        end
    end
    return x, y
end

local function axes_equal(x, y)
    for index, keyframe in ipairs(x.keyframes) do
        if math.abs(model.number(keyframe.value.value, 0) - model.number(y.keyframes[index].value.value, 0)) > 0.0001
        then
            return false
        end
    end
    return true
end

function inspector.scale_mode(clip)
    local remembered = model.scale_axis_modes[clip.animation]
    local x, y = linkable_axes(clip)
    if x ~= nil then
        return remembered or (axes_equal(x, y) and "together" or "separate"), x, y
    end
    if track_by_property(clip, "scale") ~= nil then
        return remembered or "together", nil, nil, true
    end
    return nil
end

local function scalar_card(state, project, clip, track, linked_y)
    local keyframes = track.keyframes or {}
    local range = labels.range(track.property)
    local items = {}
    for index, keyframe in ipairs(keyframes) do
        local id = #keyframes == 2 and (index == 1 and "from" or "to") or "value"
        items[#items + 1] = ui.scope(tostring(keyframe.keyframe), function()
            return label_row(state, stage_label(track.property, keyframes, index), number_field(id,
                stage_label(track.property, keyframes, index), range.to_display(model.number(keyframe.value.value, 0)),
                { range.min, range.max }, function(value)
                    local stored = range.to_document(value)
                    local list = { intent.set_keyframe_scalar(project, clip.animation, track.track, keyframe.keyframe,
                        stored) }
                    local partner = linked_y and linked_y.keyframes[index]
                    if partner ~= nil then
                        list[#list + 1] = intent.set_keyframe_scalar(project, clip.animation, linked_y.track,
                            partner.keyframe, stored)
                    end
                    return list
                end), FIELD_WIDTH)
        end)
    end
    return items
end

local function color_card(state, project, clip, track)
    local keyframes = track.keyframes or {}
    local items = {}
    for index, keyframe in ipairs(keyframes) do
        local color = keyframe.value.value or { r = 0, g = 0, b = 0, a = 1 }
        local stage
        if #keyframes == 1 then
            stage = "Color"
        elseif index == 1 then
            stage = "Start"
        elseif index == #keyframes then
            stage = "End"
        else
            stage = string.format("At %d%%", math.floor(model.number(keyframe.position, 0) * 100 + 0.5))
        end
        items[#items + 1] = ui.scope(tostring(keyframe.keyframe), function()
            return label_row(state, stage, controls.popover(state, "swatch", function(open, toggle)
                return ui.button("trigger", { text = " ", tooltip = stage, highlighted = open,
                    style = { background = color, border = { width = 1, color = theme.colors(state).divider_strong },
                        corner_radius = theme.radius.control },
                    on_click = function(_, response)
                        return toggle(response)
                    end }):frame(SWATCH_WIDTH, 22):padding(0)
            end, function()
                return ui.color_picker("picker", { label = stage, color = color, show_alpha = true,
                    on_change = function(_, response)
                        if response.color ~= nil then
                            return intent.set_keyframe_color(project, clip.animation, track.track, keyframe.keyframe,
                                response.color)
                        end
                    end,
                    on_commit = function()
                        return intent.commit_edit()
                    end }):frame(240, 176)
            end, { width = SWATCH_WIDTH, height = 22, menu_width = 256, menu_height = 192, portal = true }),
                SWATCH_WIDTH)
        end)
    end
    return items
end

local function other_card(state, project, clip, track, kind)
    local keyframes = track.keyframes or {}
    local items = {}
    for index, keyframe in ipairs(keyframes) do
        local stage = stage_label(track.property, keyframes, index)
        items[#items + 1] = ui.scope(tostring(keyframe.keyframe), function()
            if kind == "bool" then
                local checked = keyframe.value.value == true
                local function on_click(_, response)
                    local value = response.checked
                    if value == nil then
                        value = not checked
                    end
                    return { intent.set_keyframe_visibility(project, clip.animation, track.track, keyframe.keyframe,
                        value), intent.commit_edit() }
                end
                return ui.checkbox("visible", { label = stage, checked = checked, style = theme.checkbox_style(state),
                    on_click = on_click })
            end
            if kind == "text" then
                local shown = ui.single_line(keyframe.value.value)
                return label_row(state, stage, ui.text_field("text", { label = stage, value = shown,
                    on_commit = function(_, response)
                        if response.text == nil or response.text == shown then
                            return nil
                        end
                        return { intent.set_keyframe_text(project, clip.animation, track.track, keyframe.keyframe,
                            response.text), intent.commit_edit() }
                    end }):frame(TEXT_WIDTH, theme.size.control_height), TEXT_WIDTH)
            end
            local shown = tostring(model.number(keyframe.value.value, 0))
            return label_row(state, stage, ui.text_field("counter", { label = stage, value = shown,
                on_commit = function(_, response)
                    local number = tonumber(response.text or "")
                    if number == nil or response.text == shown or number ~= number then
                        return nil
                    end
                    return { intent.set_keyframe_counter(project, clip.animation, track.track, keyframe.keyframe,
                        number), intent.commit_edit() }
                end }):frame(COUNTER_WIDTH, theme.size.control_height), COUNTER_WIDTH)
        end)
    end
    return items
end

local function path_card(state)
    return {
        note(state, "Edit the path at the playhead, then capture its geometry.", theme.colors(state).text_secondary),
        ui.button("capture", { icon = icons.path, text = "Capture current path", on_click = intent.capture_path_morph })
            :frame(nil, theme.size.control_height),
    }
end

local function card_body(state, project, clip, track, kind, linked_y)
    if kind == "scalar" then
        return scalar_card(state, project, clip, track, linked_y)
    elseif kind == "color" then
        return color_card(state, project, clip, track)
    elseif kind == "path" then
        return path_card(state)
    end
    return other_card(state, project, clip, track, kind)
end

local card_kinds = { scalar = true, color = true, path = true, bool = true, text = true, counter = true,
    integer = true }

local function property_card(state, project, clip, track, title_property, linked_y)
    local kind = labels.value_type((track.keyframes or {})[1])
    if not card_kinds[kind] then
        return nil
    end
    return ui.scope(tostring(track.track), function()
        local body = card_body(state, project, clip, track, kind, linked_y)
        return ui.vstack({
            ui.hstack({ ui.label(icons.sliders):foreground(theme.colors(state).text_secondary),
                ui.label(labels.property(title_property or track.property)):foreground(theme.colors(state).text) },
                { gap = theme.spacing.xs, align = "center" }),
            body,
        }, { gap = theme.spacing.xs })
    end)
end

local function scale_switch(state, project, clip, mode, x, y, unsplit)
    local switch = controls.segmented(state, "scale_axis_mode", {
        { id = "together", label = "Together", tooltip = "Edit Scale X and Scale Y together" },
        { id = "separate", label = "Separate", tooltip = "Edit Scale X and Scale Y independently" },
    }, mode, function(choice)
        model.scale_axis_modes[clip.animation] = choice
        if choice == "separate" and unsplit then
            return intent.split_animation_scale_axes(project, clip.animation)
        end
        if choice == "together" and x ~= nil then
            local actions = {}
            for index, keyframe in ipairs(x.keyframes) do
                actions[#actions + 1] = intent.set_keyframe_scalar(project, clip.animation, y.track,
                    y.keyframes[index].keyframe, model.number(keyframe.value.value, 0))
            end
            actions[#actions + 1] = intent.commit_edit()
            return actions
        end
    end)
    switch.style.flex = { grow = 1, shrink = 1, basis = 0 }
    -- The two share the line equally, so the longer caption decides.
    local needed = 2 * math.max(controls.segment_width("Together"), controls.segment_width("Separate"))
    return label_row(state, "Scale axes", switch, needed, ROW_LABEL_WIDTH)
end

-- Text interpolation ------------------------------------------------------------------------------------------

local interpolation_tracks = { text_content = true, text_transition = true, text_transition_displacement = true }

local function text_interpolation(clip)
    local content, transition = track_by_property(clip, "text_content"), track_by_property(clip, "text_transition")
    if content == nil or transition == nil then
        return nil
    end
    local keys = content.keyframes or {}
    if #keys == 0 or labels.value_type(keys[1]) ~= "text" or labels.value_type(keys[#keys]) ~= "text"
        or labels.value_type((transition.keyframes or {})[1]) ~= "text_transition" then
        return nil
    end
    return content, transition, track_by_property(clip, "text_transition_displacement")
end

local function interpolation_editor(state, project, clip, content, transition, displacement)
    local colors = theme.colors(state)
    local keys = content.keyframes
    local parameters = type(clip.text_transition) == "table" and clip.text_transition or {}
    local values = {
        blur_radius = model.number(parameters.blur_radius, 12),
        motion_scale = model.number(parameters.motion_scale, 1),
        delay = model.number(parameters.delay, 0),
        settle_start = model.number(parameters.settle_start, 0.5),
    }
    local duration = math.max(model.number(clip.duration_seconds, 0), 0.000001)
    local function text_row(id, label, field_label, keyframe)
        local shown = ui.single_line(keyframe.value.value)
        return label_row(state, label, ui.text_field(id, { label = field_label, value = shown,
            on_change = function(_, response)
                -- A cleared text is no value the document can hold.
                if response.text == nil or response.text == shown or response.text == "" then
                    return nil
                end
                return intent.set_keyframe_text(project, clip.animation, content.track, keyframe.keyframe,
                    response.text)
            end,
            on_commit = function()
                return intent.commit_edit()
            end }):frame(nil, theme.size.control_height):flex(1, 1, 0), nil, INTERPOLATION_LABEL_WIDTH)
    end
    local function parameter(id, label, field, shown, store, limit)
        local text = string.format("%.2f", shown)
        local send = function(response)
            local number = tonumber(response.text or "")
            if number == nil or number ~= number or number == math.huge or number == -math.huge then
                return nil
            end
            local edited = {}
            for key, value in pairs(values) do
                edited[key] = value
            end
            edited[field] = model.clamp(store(number), 0, limit)
            return intent.set_text_interpolation_parameters(project, clip.animation, edited)
        end
        return label_row(state, label, ui.text_field(id, { label = label, value = text,
            on_change = function(_, response)
                if response.text == text then
                    return nil
                end
                return send(response)
            end,
            on_commit = function()
                return intent.commit_edit()
            end }):frame(FIELD_WIDTH, theme.size.control_height), FIELD_WIDTH, INTERPOLATION_LABEL_WIDTH)
    end
    local current_transition = transition.keyframes[1].value.value
    local current_displacement = displacement ~= nil and displacement.keyframes[1] ~= nil
        and displacement.keyframes[1].value.value or "natural"
    return ui.scope("interpolate_text", function()
        return ui.vstack({
            ui.label("Interpolate Text"):foreground(colors.text),
            ui.label("Editable text transition"):foreground(colors.text_secondary),
            text_row("start", "Source text", "Interpolate Text source value", keys[1]),
            text_row("final", "Destination text", "Interpolate Text destination value", keys[#keys]),
            label_row(state, "Effect", controls.dropdown(state, "effect", labels.transitions, current_transition,
                function(id)
                    return { intent.set_keyframe_text_transition(project, clip.animation, transition.track,
                        transition.keyframes[1].keyframe, id), intent.commit_edit() }
                end, { label = "Effect", portal = true, basis = 120 }), dropdown_width(labels.transitions),
                INTERPOLATION_LABEL_WIDTH),
            label_row(state, "Make room", controls.dropdown(state, "make_room", labels.displacements,
                current_displacement, function(id)
                    return { intent.set_text_interpolation_displacement(project, clip.animation, id),
                        intent.commit_edit() }
                end, { label = "Make room", portal = true, basis = 120 }), dropdown_width(labels.displacements),
                INTERPOLATION_LABEL_WIDTH),
            parameter("blur_radius", "Blur px", "blur_radius", values.blur_radius, function(v) return v end, 64),
            parameter("motion_scale", "Motion %", "motion_scale", values.motion_scale * 100,
                function(v) return v / 100 end, 4),
            parameter("delay", "Delay sec", "delay", values.delay * duration, function(v) return v / duration end,
                0.95),
            parameter("settle_start", "Settle sec", "settle_start", values.settle_start * duration,
                function(v) return v / duration end, 0.999),
            ui.button("continue", { text = "Continue transition", on_click = function()
                return intent.chain_text_interpolation(project, clip.animation)
            end }):frame(nil, theme.size.control_height),
        }, { gap = theme.spacing.xs })
    end)
end

-- The clip inspector ------------------------------------------------------------------------------------------

local function clip_body(state, context, clip)
    local data = context.timeline
    local project = data.project
    local colors = theme.colors(state)
    local frame = model.frame(data)
    local duration = model.duration(data)
    local name = ui.single_line(clip.name)
    local items = {
        ui.hstack({
            ui.label(icons.magic_wand):foreground(colors.text_secondary),
            ui.text_field("name", { label = "Animation name", value = name, on_commit = function(_, response)
                local text = response.text
                if text == nil or text == name or not text:find("%S") then
                    return nil
                end
                return { properties_intent(project, clip, "name", text), intent.commit_edit() }
            end }):frame(nil, theme.size.control_height):flex(1, 1, 0),
            ui.label(tostring(clip.phase or ""):upper()):foreground(colors.text_secondary),
            ui.button("delete", { icon = icons.trash, tooltip = "Delete animation", quiet = true, on_click = function()
                model.clear_selection()
                return intent.remove_animation_clip(project, clip.animation)
            end }):frame(24, 24):padding(0),
        }, { gap = theme.spacing.xs, align = "center" }),
    }
    local add = function(view)
        items[#items + 1] = view
    end
    if clip.lifecycle_conflict then
        add(ui.hstack({ ui.label(icons.warning):foreground(colors.warning),
            ui.label("Visibility conflict"):foreground(colors.warning) }, { gap = theme.spacing.xs }))
        add(note(state, "Use one lifecycle owner or a composable blend.", colors.text_secondary))
    end
    if clip.type_on_appearance ~= nil then
        add(label_row(state, "Letters", controls.dropdown(state, "type_on_appearance", labels.appearances,
            clip.type_on_appearance, function(id)
                return intent.set_type_on_appearance(project, clip.animation, id)
            end, { label = "Letters", width = LETTERS_WIDTH, menu_width = LETTERS_WIDTH, max_height = 260,
                portal = true }), LETTERS_WIDTH,
            ROW_LABEL_WIDTH))
    end
    local clip_start = model.number(clip.start_seconds, 0)
    local clip_duration = model.number(clip.duration_seconds, 0)
    if labels.time_varying(clip) then
        add(label_row(state, "Duration", number_field("duration", "Duration", clip_duration,
            { frame, duration - clip_start }, function(value)
                return properties_intent(project, clip, "duration_seconds", value)
            end), FIELD_WIDTH, ROW_LABEL_WIDTH))
    end
    if #easable_segments(clip) > 0 then
        add(easing_row(state, project, clip))
    end
    if labels.supports_anchor(clip) then
        add(label_row(state, "Anchor", controls.dropdown(state, "anchor", labels.anchors, clip.anchor or "center",
            function(id)
                return { properties_intent(project, clip, "anchor", id), intent.commit_edit() }
            end, { label = "Anchor", portal = true, basis = 120 }), dropdown_width(labels.anchors), ROW_LABEL_WIDTH))
    end
    add(label_row(state, "Delay", number_field("friendly_delay", "Animation delay", clip_start,
        { 0, duration - clip_duration }, function(value)
            return properties_intent(project, clip, "start_seconds", value)
        end), FIELD_WIDTH, ROW_LABEL_WIDTH))
    local mode, x, y, unsplit = inspector.scale_mode(clip)
    if mode ~= nil then
        add(scale_switch(state, project, clip, mode, x, y, unsplit))
    end
    local content, transition, displacement = text_interpolation(clip)
    -- Intents name a track by its id, so a track whose id a damaged file repeats is shown, and edited, once.
    local tracks, shown = {}, {}
    for _, track in ipairs(clip.tracks or {}) do
        if track.track ~= nil and not shown[track.track] then
            shown[track.track] = true
            tracks[#tracks + 1] = track
        end
    end
    for _, track in ipairs(tracks) do
        local hidden = (content ~= nil and interpolation_tracks[track.property])
            or (mode == "together" and x ~= nil and track.property == "scale_y")
        if not hidden then
            local linked = mode == "together" and x ~= nil and track.property == "scale_x"
            add(property_card(state, project, clip, track, linked and "scale" or nil, linked and y or nil))
        end
    end
    if content ~= nil then
        add(interpolation_editor(state, project, clip, content, transition, displacement))
    end
    if #(clip.tracks or {}) > 0 then
        add(ui.separator())
        add(ui.label("Keyframes"):foreground(colors.text))
        for _, track in ipairs(tracks) do
            add(lanes.view(state, context, clip, track))
        end
    end
    return items
end

local function cohort_body(state, context, cohort_id, clips)
    local data = context.timeline
    local project = data.project
    local handles = {}
    local start, finish
    for _, clip in ipairs(clips) do
        handles[#handles + 1] = clip.animation
        start = math.min(start or math.huge, model.number(clip.start_seconds, 0))
        finish = math.max(finish or -math.huge, model.number(clip.end_seconds, 0))
    end
    local name = model.name_drafts[cohort_id] or ui.single_line(clips[1].preset_group_name or "Animation Group")
    local properties, seen = {}, {}
    for _, track in ipairs(clips[1].tracks or {}) do
        local label = i18n.ui(labels.property(track.property))
        if not seen[label] then
            seen[label] = true
            properties[#properties + 1] = label
        end
    end
    local items = {
        ui.hstack({
            ui.text_field("name", { label = "Animation group name", value = name,
                on_change = function(_, response)
                    model.name_drafts[cohort_id] = response.text
                end,
                on_commit = function(_, response)
                    local text = response.text or name
                    model.name_drafts[cohort_id] = nil
                    if not text:find("%S") then
                        return nil
                    end
                    return { intent.rename_animation_group(project, handles, text), intent.commit_edit() }
                end }):frame(nil, theme.size.control_height):flex(1, 1, 0),
            ui.button("delete", { icon = icons.trash, tooltip = "Delete preset", quiet = true, on_click = function()
                model.clear_selection()
                return intent.remove_animation_clips(project, handles)
            end }):frame(24, 24):padding(0),
        }, { gap = theme.spacing.xs, align = "center" }),
        value_row(state, "Clips", i18n.count(#clips, "animations")),
        value_row(state, "Timing", model.seconds(start) .. " - " .. model.seconds(finish)),
        value_row(state, "Properties", table.concat(properties, ", ")),
    }
    if #clips == 1 and clips[1].type_on_appearance ~= nil then
        local clip = clips[1]
        items[#items + 1] = label_row(state, "Letters", controls.dropdown(state, "type_on_appearance",
            labels.appearances, clip.type_on_appearance, function(id)
                return intent.set_type_on_appearance(project, clip.animation, id)
            end, { label = "Letters", width = LETTERS_WIDTH, menu_width = LETTERS_WIDTH, max_height = 260,
                portal = true }),
            LETTERS_WIDTH, ROW_LABEL_WIDTH)
    end
    items[#items + 1] = ui.button("ungroup", { text = "Ungroup", on_click = function()
        return intent.ungroup_animation_clips(project, handles)
    end }):frame(nil, theme.size.control_height)
    return items
end

-- The cohort whose clips are all selected and hold the primary clip, if there is one.
local function selected_cohort(context, primary)
    if primary == nil or primary.preset_group == nil then
        return nil
    end
    local clips = {}
    for _, clip in ipairs(context.timeline.clips or {}) do
        if clip.preset_group == primary.preset_group then
            if not model.selected.animations[clip.animation] then
                return nil
            end
            clips[#clips + 1] = clip
        end
    end
    return clips
end

function inspector.view(state, context)
    local handle = model.selected.animation
    if model.deferred ~= nil then
        handle = model.deferred.animation
    end
    local primary = handle ~= nil and context.clips_by_handle[handle] or nil
    if primary == nil then
        return nil
    end
    local colors = theme.colors(state)
    local cohort = model.deferred == nil and selected_cohort(context, primary) or nil
    local scope, title, icon, body
    if cohort ~= nil then
        scope, title, icon = "inspector." .. primary.preset_group, "Animation Group", icons.group
        body = function()
            return rows.fitted(cohort_body, state, context, primary.preset_group, cohort)
        end
    else
        scope, title, icon = "inspector." .. primary.animation, i18n.t(state, "animation_properties"),
            icons.magic_wand
        body = function()
            return rows.fitted(clip_body, state, context, primary)
        end
    end
    return ui.scope("animation_properties", function()
        return ui.vstack({
            ui.hstack({ ui.label(icon):foreground(colors.text_secondary), ui.label(title):foreground(colors.text) },
                { gap = theme.spacing.xs, align = "center", padding = { x = theme.spacing.sm, y = theme.spacing.xs } }),
            -- Each clip and group scrolls on its own, so that another one opens at its top, not where this one was.
            ui.scope(scope, function()
                -- Measured narrow, the body takes the scroll view's width and its fields shrink to fit.
                return ui.scroll("properties", ui.vstack(body(), { gap = theme.spacing.xs,
                    padding = theme.spacing.sm, background = colors.control,
                    corner_radius = theme.radius.floating_panel, frame = { max_width = 1 } }), {
                    indicator = theme.scroll_indicator(colors),
                    style = { flex = { grow = 1, shrink = 1, basis = 0 }, clip = true },
                })
            end),
        }, { gap = 0, flex = { grow = 1, shrink = 1, basis = 0 } })
    end)
end

return inspector
