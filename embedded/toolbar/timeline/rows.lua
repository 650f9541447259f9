-- The timeline's rows: stacks of clips by target, cohorts within them, single clips and media tracks, each a name
-- column and a range bar, listed virtually so that only the visible rows are built.

local bars = require("toolbar.timeline.bars")
local intent = require("intent")
local model = require("toolbar.timeline.model")
local row_parts = require("toolbar.row_parts")
local scene_lookup = require("toolbar.scene_lookup")
local ui = require("ui")
local controls = require("ui.components")
local i18n = require("ui.i18n")
local icons = require("ui.icons")
local theme = require("ui.theme")

local rows = {}

local LABEL_WIDTH = 260
local ROW_HEIGHT = 34
local TRAILING_WIDTH = 170
-- A media track's row ends in four buttons, its volume slider and its rate, which need more room than the other
-- rows' trailing column has. While one shows, every row's trailing column widens alike, so the bars keep to the ruler.
local MEDIA_TRAILING_WIDTH = 240
local INDENT = 20
local WAVEFORM_WIDTH, WAVEFORM_HEIGHT = 128, 12

rows.LABEL_WIDTH = LABEL_WIDTH
rows.ROW_HEIGHT = ROW_HEIGHT

-- How wide the trailing column of every row, and of the header above them, is.
function rows.trailing_width(data)
    if data ~= nil and data.media_tracks ~= nil and #data.media_tracks > 0 then
        return MEDIA_TRAILING_WIDTH
    end
    return TRAILING_WIDTH
end

-- Row lists are remembered while the snapshot's clips and media tracks and the open rows stay the same. The snapshot
-- keeps the table of a clip that did not change, though the list holding them is new in every frame that plays.
local cached = { clips = nil, media = nil, stacks = nil, generation = -1, list = nil, groups = nil }
local expansion_generation = 0
-- The open name fields, by widget id: the row each renames. A frame may answer the view of an earlier one.
local rename_fields = {}

-- Escape leaves a name field without committing it; that ends the rename as well, with the name unchanged.
ui.observe_responses(function(responses)
    for _, response in ipairs(responses) do
        local row = rename_fields[response.id]
        if row ~= nil and response.focus_lost and not response.committed then
            model.renaming[row] = nil
            rename_fields[response.id] = nil
        end
    end
end)

local function is_type_on(clip)
    return clip.type_on_appearance ~= nil
end

local function new_stack(id, clip)
    local kind = clip.target_kind
    if clip.stack ~= nil and clip.stack ~= clip.target then
        kind = "text_motion"
    end
    return { id = id, name = clip.stack_name or clip.target_name or "Missing component", kind = kind,
        clips = {}, entries = {}, cohorts = {} }
end

local function add_to_stack(stack, clip)
    stack.clips[#stack.clips + 1] = clip
    local cohort_id = clip.preset_group
    if cohort_id ~= nil then
        local cohort = stack.cohorts[cohort_id]
        if cohort == nil then
            cohort = { id = cohort_id, name = clip.preset_group_name or "Animation Group", clips = {} }
            stack.cohorts[cohort_id] = cohort
            stack.entries[#stack.entries + 1] = cohort
        end
        cohort.clips[#cohort.clips + 1] = clip
    else
        stack.entries[#stack.entries + 1] = { clip = clip }
    end
end

local function stack_list_row(stack)
    return { id = "stack." .. stack.id, kind = "stack", stack = stack, clips = stack.clips, depth = 0 }
end

-- A stack's row and, while it is open, the rows of its entries. A preset put on several layers at once is one cohort
-- in each of their stacks; the rows after the first are named after their stack as well, so that no two rows share
-- their widgets' ids.
local function append_stack_rows(list, groups, cohort_rows, stack)
    list[#list + 1] = stack_list_row(stack)
    if not model.expanded_groups[stack.id] then
        return
    end
    for _, entry in ipairs(stack.entries) do
        if entry.clip == nil and #entry.clips == 1 and is_type_on(entry.clips[1]) then
            entry = { clip = entry.clips[1] }
        end
        if entry.clip ~= nil then
            list[#list + 1] = { id = entry.clip.animation, kind = "clip", clip = entry.clip,
                clips = { entry.clip }, depth = 1 }
        else
            local row_id = "group." .. entry.id
            if cohort_rows[row_id] then
                row_id = row_id .. "." .. stack.id
            end
            cohort_rows[row_id] = true
            local row = { id = row_id, kind = "cohort", cohort = entry, clips = entry.clips, depth = 1 }
            groups[entry.id] = row
            list[#list + 1] = row
            if model.expanded_groups[entry.id] then
                for _, clip in ipairs(entry.clips) do
                    list[#list + 1] = { id = clip.animation, kind = "clip", clip = clip, clips = { clip },
                        depth = 2 }
                end
            end
        end
    end
end

local function media_rows(media)
    local list = {}
    for _, track in ipairs(media) do
        if track.id ~= nil then
            list[#list + 1] = { id = track.id, kind = "media", track = track, clips = {}, depth = 0 }
        end
    end
    return list
end

-- The stack at `position` of the snapshot's stacks, from the places of its clips.
local function stack_at(clips, stacks, position)
    local entry = stacks[position]
    local stack
    for _, place in ipairs(entry.clips) do
        local clip = clips[place]
        stack = stack or new_stack(entry.id, clip)
        add_to_stack(stack, clip)
    end
    return stack
end

-- With the snapshot's stacks, each in the order its clips first name it and finding itself by id, only the open
-- stacks' rows are made at once; a closed stack's row is made when read, so the work follows the rows in view.
local function rows_of_stacks(clips, stacks, media)
    local find = rawget(getmetatable(stacks), "find")
    local open = {}
    for id in pairs(model.expanded_groups) do
        local _, position = find(stacks, id)
        if position ~= nil then
            open[#open + 1] = position
        end
    end
    table.sort(open)
    local parts, count = {}, 0
    local function add(part, size)
        if size > 0 then
            part.first, part.size = count + 1, size
            parts[#parts + 1] = part
            count = count + size
        end
    end
    local groups, cohort_rows = {}, {}
    local next_position = 1
    for _, position in ipairs(open) do
        add({ from = next_position }, position - next_position)
        local built = {}
        append_stack_rows(built, groups, cohort_rows, stack_at(clips, stacks, position))
        add({ rows = built }, #built)
        next_position = position + 1
    end
    add({ from = next_position }, #stacks - next_position + 1)
    local tracks = media_rows(media)
    add({ rows = tracks }, #tracks)
    local list = setmetatable({}, {
        __len = function()
            return count
        end,
        __index = function(made, index)
            if math.type(index) ~= "integer" or index < 1 or index > count then
                return nil
            end
            local part = row_parts.at(parts, index)
            local row
            if part.rows ~= nil then
                row = part.rows[index - part.first + 1]
            else
                row = stack_list_row(stack_at(clips, stacks, part.from + index - part.first))
            end
            rawset(made, index, row)
            return row
        end,
    })
    return list, groups
end

-- Stacks by target in order of first appearance, and cohorts within each.
function rows.build(timeline)
    local clips, media, stacks = timeline.clips or {}, timeline.media_tracks or {}, timeline.stacks
    if stacks ~= nil then
        if cached.generation == expansion_generation and cached.stacks == stacks and cached.clips == clips
            and scene_lookup.same_elements(cached.media, media) then
            cached.media = media
            return cached.list, cached.groups
        end
        local list, groups = rows_of_stacks(clips, stacks, media)
        cached = { clips = clips, media = media, stacks = stacks, generation = expansion_generation, list = list,
            groups = groups }
        return list, groups
    end
    if cached.generation == expansion_generation and cached.stacks == nil
        and scene_lookup.same_elements(cached.clips, clips) and scene_lookup.same_elements(cached.media, media) then
        cached.clips, cached.media = clips, media
        return cached.list, cached.groups
    end
    local stacks_in_order, by_stack = {}, {}
    for _, clip in ipairs(clips) do
        if clip.animation ~= nil then
            local id = clip.stack or clip.target or clip.animation
            local stack = by_stack[id]
            if stack == nil then
                stack = new_stack(id, clip)
                by_stack[id] = stack
                stacks_in_order[#stacks_in_order + 1] = stack
            end
            add_to_stack(stack, clip)
        end
    end
    local list, groups, cohort_rows = {}, {}, {}
    for _, stack in ipairs(stacks_in_order) do
        append_stack_rows(list, groups, cohort_rows, stack)
    end
    for _, row in ipairs(media_rows(media)) do
        list[#list + 1] = row
    end
    cached = { clips = clips, media = media, generation = expansion_generation, list = list, groups = groups }
    return list, groups
end

function rows.toggle(id)
    model.expanded_groups[id] = not model.expanded_groups[id] or nil
    expansion_generation = expansion_generation + 1
end

local function handles_of(clips)
    local handles = {}
    for _, clip in ipairs(clips) do
        handles[#handles + 1] = clip.animation
    end
    return handles
end
rows.handles_of = handles_of

local function span_of(clips)
    local start, finish
    for _, clip in ipairs(clips) do
        local a, b = model.number(clip.start_seconds, 0), model.number(clip.end_seconds, 0)
        start = start == nil and a or math.min(start, a)
        finish = finish == nil and b or math.max(finish, b)
    end
    return start or 0, finish or 0
end
rows.span_of = span_of

local function is_visibility_cue(clip)
    local tracks = clip.tracks or {}
    if #tracks ~= 1 or tracks[1].property ~= "visibility" then
        return false
    end
    local keyframes = tracks[1].keyframes or {}
    return #keyframes == 1 and type(keyframes[1].value) == "table" and keyframes[1].value.type == "bool"
end

-- Drags ---------------------------------------------------------------------------------------------------------

-- Selects an unselected row when its drag begins, keeping the inspector where it was until the drag ends.
local function begin_drag(row, bar_id, shown_before)
    local handles = handles_of(row.clips)
    if model.all_selected(handles) then
        return
    end
    model.deferred = { bar = bar_id, animation = shown_before }
    if row.kind == "clip" then
        if not model.selected.animations[row.clip.animation] then
            model.select_clip(row.clip.animation, false)
        end
    else
        model.select_clips(handles, false)
    end
end

-- A drag that never commits, because its bar lost the keyboard focus first, ends the deferral as a commit would.
ui.observe_responses(function(responses)
    local deferred = model.deferred
    if deferred == nil then
        return
    end
    for _, response in ipairs(responses) do
        if response.id == deferred.bar and response.focus_lost then
            model.deferred = nil
            return
        end
    end
end)

local function bar_handlers(context, row, bar_id)
    local timeline = context.timeline
    local project = timeline.project
    local frame = model.frame(timeline)
    local old_start, old_end = span_of(row.clips)
    local excluded = {}
    for _, handle in ipairs(handles_of(row.clips)) do
        excluded[handle] = true
    end
    return {
        on_drag_started = function()
            begin_drag(row, bar_id, model.selected.animation)
        end,
        on_change = function(_, response)
            if context.read_only or response.range == nil then
                return nil
            end
            local modifiers = response.modifiers or {}
            local start, finish = bars.dragged_range(timeline, { start = old_start, ["end"] = old_end },
                response.range, response.item, modifiers.alt == true, excluded)
            if row.kind == "clip" then
                local handles = model.selected.animations[row.clip.animation] and model.selected_handles()
                    or { row.clip.animation }
                return bars.timing_intent(project, bars.shifted_clips(context.clips_by_handle, handles,
                    start - old_start, finish - old_end, frame))
            end
            local edits = bars.scaled_clips(row.clips, old_start, old_end, start, finish, frame)
            if #edits == 0 then
                return nil
            end
            return intent.set_animation_clips_timing(project, edits)
        end,
        on_commit = function()
            model.deferred = nil
            return intent.commit_edit()
        end,
    }
end

-- Rows ----------------------------------------------------------------------------------------------------------

local function select_row(row, shift)
    if row.kind == "clip" then
        model.select_clip(row.clip.animation, shift)
    else
        model.select_clips(handles_of(row.clips), shift)
    end
end

local function clickable(response)
    return response ~= nil and response.modifiers ~= nil and response.modifiers.shift == true
end

local function delete_button(state, id, tooltip, on_click, enabled)
    return ui.button(id, { icon = icons.trash, tooltip = tooltip, quiet = true, enabled = enabled,
        style = theme.quiet_button_style(state, enabled), on_click = on_click }):frame(22, 22):padding(0)
end

-- The dragged entry's clips join the clips of the entry it is dropped on.
local function drop_group(context, dragged)
    return function(_, response)
        local target = context.drop_targets[response.drop_target or ""]
        if target == nil or target == dragged or context.read_only then
            return nil
        end
        return intent.group_animation_clips(context.timeline.project, handles_of(dragged.clips),
            handles_of(target.clips))
    end
end

local function name_button(state, context, row, text, icon)
    local colors = theme.colors(state)
    local selected = model.all_selected(handles_of(row.clips))
    local id = ui.id("select")
    if row.kind ~= "stack" then
        context.drop_targets[id] = row
    end
    local renaming = model.renaming[row.id]
    if renaming ~= nil then
        rename_fields[id] = row.id
        return ui.text_field("select", {
            label = row.kind == "cohort" and "Animation group name" or "Animation name",
            value = ui.single_line(renaming),
            autofocus = true,
            on_change = function(_, response)
                -- Escape puts the name back as it ends the rename: that change opens no field again.
                if model.renaming[row.id] ~= nil then
                    model.renaming[row.id] = response.text or renaming
                end
            end,
            on_commit = function(_, response)
                model.renaming[row.id] = nil
                rename_fields[id] = nil
                local name = response.text or renaming
                local original = row.kind == "cohort" and row.cohort.name or row.clip.name
                if not name:find("%S") or name == original then
                    return nil
                end
                if row.kind == "cohort" then
                    return { intent.rename_animation_group(context.timeline.project, handles_of(row.clips), name),
                        intent.commit_edit() }
                end
                local properties = context.clip_properties(row.clip)
                properties.name = name
                return { intent.set_animation_clip_properties(context.timeline.project, row.clip.animation,
                    properties), intent.commit_edit() }
            end,
        }):frame(nil, 24):flex(1, 1, 0)
    end
    local function start_rename()
        if row.kind == "stack" or context.read_only then
            return nil
        end
        model.renaming[row.id] = row.kind == "cohort" and row.cohort.name or row.clip.name or ""
    end
    local button = ui.button("select", {
        icon = icon,
        text = text,
        selected = selected,
        announces = "selected",
        quiet = true,
        draggable = row.kind ~= "stack" and not context.read_only,
        droppable = row.kind ~= "stack" and not context.read_only,
        tooltip = text,
        style = theme.timeline_title_style(state, selected),
        on_click = function(_, response)
            select_row(row, clickable(response))
        end,
        on_double_click = start_rename,
        on_rename = start_rename,
        on_drop = drop_group(context, row),
    }):frame(nil, 24):padding({ x = theme.spacing.xs, y = 0 }):flex(1, 1, 0):foreground(colors.text)
    -- The names are the user's own and stay as typed.
    button.text = text
    button.style.tooltip = text
    button.style.clip = true
    return button
end

local function label_column(state, row, parts)
    local guide = controls.tree_prefix(state, {}, row.depth, false, { row_height = ROW_HEIGHT, indent = INDENT })
    return ui.hstack({ guide, parts }, { gap = theme.spacing.xs, align = "center", frame = { width = LABEL_WIDTH },
        flex = { grow = 0, shrink = 0, basis = LABEL_WIDTH } })
end

local function trailing(context, children)
    local width = rows.trailing_width(context.timeline)
    return ui.hstack(children or {}, { gap = theme.spacing.xs, align = "center", justify = "end",
        frame = { width = width }, flex = { grow = 0, shrink = 0, basis = width } })
end

local stack_icons = { group = icons.group, text_motion = icons.text_t }

local function stack_row(state, context, row)
    local stack = row.stack
    local open = model.expanded_groups[stack.id] == true
    local name = string.format("%s  (%d)", ui.single_line(stack.name), #stack.clips)
    local bar
    if open then
        bar = ui.spacer()
    else
        local start, finish = span_of(row.clips)
        local handlers = bar_handlers(context, row, ui.id("range"))
        bar = bars.bar(state, context.timeline, "range", {
            label = ui.single_line(stack.name) .. " animation stack",
            start = start, ["end"] = finish, extend_end = true, enabled = not context.read_only,
            selected = model.all_selected(handles_of(row.clips)),
            on_drag_started = handlers.on_drag_started, on_change = handlers.on_change, on_commit = handlers.on_commit,
        })
    end
    return {
        label_column(state, row, {
            controls.disclosure(state, "disclosure", open, function()
                rows.toggle(stack.id)
            end, open and "Collapse animation stack" or "Expand animation stack"),
            name_button(state, context, row, name, stack_icons[stack.kind] or icons.stack),
        }),
        bar,
        trailing(context),
    }
end

local function cohort_row(state, context, row)
    local cohort = row.cohort
    local open = model.expanded_groups[cohort.id] == true
    local start, finish = span_of(row.clips)
    local handlers = bar_handlers(context, row, ui.id("range"))
    return {
        label_column(state, row, {
            controls.disclosure(state, "disclosure", open, function()
                rows.toggle(cohort.id)
            end, open and "Collapse grouped animations" or "Expand grouped animations"),
            name_button(state, context, row, ui.single_line(cohort.name), icons.group),
            delete_button(state, "delete", "Delete preset", function()
                local handles = handles_of(row.clips)
                model.forget(handles)
                return intent.remove_animation_clips(context.timeline.project, handles)
            end, not context.read_only),
        }),
        bars.bar(state, context.timeline, "range", {
            label = ui.single_line(cohort.name),
            tooltip = "Drag the preset to move it; drag either edge to retime it",
            start = start, ["end"] = finish, extend_end = true, enabled = not context.read_only,
            selected = model.all_selected(handles_of(row.clips)),
            on_drag_started = handlers.on_drag_started, on_change = handlers.on_change, on_commit = handlers.on_commit,
        }),
        trailing(context, { ui.label(i18n.count(#row.clips, "animations"))
            :foreground(theme.colors(state).text_secondary) }),
    }
end

local function clip_row(state, context, row)
    local clip = row.clip
    local colors = theme.colors(state)
    local cue = is_visibility_cue(clip)
    local handlers = bar_handlers(context, row, ui.id("range"))
    local target = ui.single_line(clip.target_name or "Missing component")
    return {
        label_column(state, row, {
            ui.label(""):frame(18, 18),
            name_button(state, context, row, ui.single_line(clip.name), nil),
            clip.lifecycle_conflict and ui.label(icons.warning):foreground(colors.warning)
                :tooltip("Overlapping lifecycle animations both replace visibility") or nil,
            delete_button(state, "delete", "Delete animation", function()
                model.forget({ clip.animation })
                return intent.remove_animation_clip(context.timeline.project, clip.animation)
            end, not context.read_only),
        }),
        bars.bar(state, context.timeline, "range", {
            label = target .. " - " .. ui.single_line(clip.name),
            tooltip = cue and "Drag the visibility cue to move it"
                or "Drag the bar to move; drag either edge to resize",
            start = clip.start_seconds, ["end"] = clip.end_seconds, fixed = cue, extend_end = not cue,
            enabled = not context.read_only, selected = model.selected.animations[clip.animation] == true,
            on_drag_started = handlers.on_drag_started, on_change = handlers.on_change, on_commit = handlers.on_commit,
        }),
        trailing(context),
    }
end

local function waveform(state, track)
    local colors = theme.colors(state)
    local buckets = track.waveform or {}
    if #buckets == 0 then
        return ui.label(tostring(track.kind or "")):foreground(colors.text_secondary)
    end
    local strips = {}
    for index = 1, math.min(#buckets, WAVEFORM_WIDTH // 2) do
        local bucket = buckets[index]
        local peak = math.max(math.abs(model.number(bucket.minimum, 0)), math.abs(model.number(bucket.maximum, 0)))
        local height = math.min(WAVEFORM_HEIGHT, 2 + math.floor(8 * math.min(peak, 1)))
        strips[#strips + 1] = ui.label(""):frame(1, height):background(colors.text_secondary)
    end
    return ui.hstack(strips, { gap = 1, align = "center", frame = { width = WAVEFORM_WIDTH, height = WAVEFORM_HEIGHT },
        clip = true })
end

local function media_values(track)
    return {
        start_seconds = model.number(track.start_seconds, 0),
        trim_start_seconds = model.number(track.trim_start_seconds, 0),
        trim_end_seconds = model.number(track.trim_end_seconds, 0.001),
        playback_rate = model.number(track.playback_rate, 1),
        end_behavior = track.end_behavior or "stop",
        muted = track.muted == true,
        volume = model.clamp(model.number(track.volume, 1), 0, 1),
        solo = track.solo == true,
    }
end

local next_behavior = { stop = "loop", loop = "freeze", freeze = "stop" }
-- The button shows what the track does at its end, not only what a press would change.
local behavior_icons = { stop = icons.stop, loop = icons["repeat"], freeze = icons.pause }

local function media_row(state, context, row)
    local track = row.track
    local colors = theme.colors(state)
    local values = media_values(track)
    local project = context.timeline.project
    local frame = model.frame(context.timeline)
    local function send(field, value)
        local edited = {}
        for key, current in pairs(values) do
            edited[key] = current
        end
        edited[field] = value
        return intent.set_media_track_properties(project, track.id, edited)
    end
    local start = values.start_seconds
    local finish = start + math.max(0, model.number(track.duration_seconds, 0))
    local small = function(id, options)
        options.quiet = true
        return ui.button(id, options):frame(22, 22):padding(0)
    end
    return {
        label_column(state, row, {
            ui.label(track.kind == "audio" and icons.wave_sine or icons.film_strip):foreground(colors.text_secondary),
            ui.verbatim(ui.single_line(track.name)):foreground(colors.text):flex(1, 1, 0),
            waveform(state, track),
        }),
        bars.bar(state, context.timeline, "range", {
            label = ui.single_line(track.name),
            tooltip = "Drag to move; drag either edge to trim",
            start = start, ["end"] = finish,
            on_change = function(_, response)
                if response.range == nil then
                    return nil
                end
                local new_start = math.max(0, model.number(response.range.start, start))
                local rate = values.playback_rate
                local trim_start = values.trim_start_seconds
                if response.item == "start" then
                    -- The start edge trims the head of the media, which stays where it was on the timeline: it
                    -- can uncover no more than the media has before its trim.
                    new_start = math.min(math.max(new_start, start - trim_start / rate), finish - frame)
                    trim_start = math.max(0, trim_start + (new_start - start) * rate)
                end
                local length = math.max(frame, model.number(response.range["end"], finish) - new_start)
                local source = model.number(track.source_duration_seconds, values.trim_end_seconds)
                local edited = send("start_seconds", new_start)
                edited.trim_start_seconds = trim_start
                edited.trim_end_seconds = math.min(source, trim_start + length * rate)
                return edited
            end,
            on_commit = function()
                return intent.commit_edit()
            end,
        }),
        trailing(context, {
            small("replace", { icon = icons.upload, tooltip = "Replace media", on_click = function()
                return intent.replace_media(project, track.id)
            end }),
            small("end_behavior", { icon = behavior_icons[values.end_behavior] or icons.stop,
                tooltip = "At end: " .. values.end_behavior,
                on_click = function()
                    return send("end_behavior", next_behavior[values.end_behavior] or "stop")
                end }),
            small("mute", { icon = values.muted and icons.speaker_slash or icons.speaker_high,
                tooltip = values.muted and "Unmute" or "Mute", selected = values.muted, name = i18n.ui("Mute"),
                on_click = function()
                    return send("muted", not values.muted)
                end }),
            small("solo", { text = "S", tooltip = "Solo track", selected = values.solo,
                on_click = function()
                    return send("solo", not values.solo)
                end }),
            ui.slider("volume", { label = "Volume", value = values.volume, min = 0, max = 1, step = 0.01,
                on_change = function(_, response)
                    if response.value == nil then
                        return nil
                    end
                    return send("volume", model.clamp(response.value, 0, 1))
                end,
                on_commit = function()
                    return intent.commit_edit()
                end,
            }):frame(86, 22),
            ui.label(string.format("%.2fx", values.playback_rate)):foreground(colors.text_secondary),
        }),
    }
end

local builders = { stack = stack_row, cohort = cohort_row, clip = clip_row, media = media_row }

function rows.view(state, context, row)
    return ui.hstack(builders[row.kind](state, context, row), {
        gap = theme.spacing.xs,
        align = "center",
        padding = { x = theme.spacing.sm, y = 0 },
        frame = { height = ROW_HEIGHT },
    })
end

return rows
