#include "corvane_ui/layout/ui_layout.hpp"
#include "corvane_ui/paint/paint_tree.hpp"
#include "corvane_ui_gpu/font/ui_fonts.hpp"
#include "panel_fixture.hpp"

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

namespace corvane::editor::test {
namespace {

/// Lua that builds timeline snapshots of clips given as { id, start, end, tracks, extra } and reads what comes back.
constexpr std::string_view timeline_prelude = R"lua(
    local timeline = require("toolbar.timeline")
    local model = require("toolbar.timeline.model")
    local function scalar(v) return { type = "scalar", value = v } end
    local function key(id, time, position, value, easing)
        return { keyframe = "keyframe:" .. id, time_seconds = time, position = position, value = value,
            easing = easing or { type = "linear" } }
    end
    local function track(id, property, keyframes) return { track = "track:" .. id, property = property,
        blend = "replace", keyframes = keyframes } end
    local function clip(id, start, finish, tracks, extra)
        local c = { animation = "animation:" .. id, name = "Clip " .. id, phase = "in", anchor = "center",
            start_seconds = start, end_seconds = finish, duration_seconds = finish - start, tracks = tracks or {},
            target = "entity:e", target_name = "Box", target_kind = "entity", stack = "entity:e", stack_name = "Box",
            fill = { before = false, after = false }, ["repeat"] = { type = "once", count = 1 } }
        for k, v in pairs(extra or {}) do c[k] = v end
        return c
    end
    local function state_with(project, duration, fps, playhead, clips, extra)
        local state = { editor_mode = "animate", timeline = { available = true, project = "project:" .. project,
            duration_seconds = duration, frames_per_second = fps, time_seconds = playhead, playing = false,
            playback = "once", playback_rate = 1, clips = clips or {}, media_tracks = {} } }
        for k, v in pairs(extra or {}) do state.timeline[k] = v end
        return state
    end
    local function reset()
        model.clear_selection()
        model.expanded_groups = {}
        model.viewports = {}
        model.deferred = nil
    end
    local function fmt(value) return string.format("%.4g", value) end
    local function timings(actions)
        local list = {}
        for _, action in ipairs(actions) do
            if action.type == "set_animation_clip_timing" then
                list[#list + 1] = action.animation:sub(11) .. "=" .. fmt(action.start_seconds) .. ".."
                    .. fmt(action.start_seconds + action.duration_seconds)
            elseif action.type == "set_animation_clips_timing" then
                for _, edit in ipairs(action.edits) do
                    list[#list + 1] = edit.animation:sub(11) .. "=" .. fmt(edit.start_seconds) .. ".."
                        .. fmt(edit.start_seconds + edit.duration_seconds)
                end
            end
        end
        return table.concat(list, " ")
    end
    local function both(state)
        return ui.vstack({ timeline.view(state), timeline.inspector(state) })
    end
)lua";

class TimelinePanel : public testing::Test {
protected:
    std::string run(std::string_view body) {
        return run_panel_lua(runtime, std::string(timeline_prelude) + std::string(body));
    }

    ScriptRuntime runtime = loaded_runtime();
};

TEST_F(TimelinePanel, OpensAViewOfTwiceTheDurationWithinTwelveFramesAndTwelveSeconds) {
    EXPECT_EQ(run(R"lua(
        reset()
        local out = {}
        for _, case in ipairs({ { "a", 3, 30 }, { "b", 30, 30 }, { "c", 0.01, 24 } }) do
            local view = frame(state_with(case[1], case[2], case[3], 0), timeline.view)
            local ruler = find(view, "timeline.playhead")
            out[#out + 1] = fmt(ruler.min) .. ".." .. fmt(ruler.max)
        end
        -- Zooming in as far as it goes at 24 frames per second keeps half a second in view.
        local state = state_with("c", 30, 24, 0)
        local _, click = frame(state, timeline.view)
        for _ = 1, 60 do click("timeline.timeline_zoom.increase") end
        local ruler = find(frame(state, timeline.view), "timeline.playhead")
        out[#out + 1] = fmt(ruler.max - ruler.min)
        return table.concat(out, " "))lua"),
              "0..6 0..12 0..0.5 0.5");
}

TEST_F(TimelinePanel, TheDurationHandleRoundsToFramesAndStopsAtTheLastClipsEnd) {
    EXPECT_EQ(run(R"lua(
        reset()
        local _, click = frame(state_with("a", 5, 30, 0), timeline.view)
        local out = { fmt(click("timeline.playhead", { changed = true, item = "duration", value = 4.517 })[1]
            .duration_seconds) }
        _, click = frame(state_with("b", 5, 30, 0, { clip("x", 0, 4.8) }), timeline.view)
        out[#out + 1] = fmt(click("timeline.playhead", { changed = true, item = "duration", value = 4.517 })[1]
            .duration_seconds)
        out[#out + 1] = types(click("timeline.playhead", { committed = true, item = "duration" }))
        out[#out + 1] = types(click("timeline.playhead", { changed = true, item = "playhead", value = 2 }))
        -- A loop that runs on past the piece leaves the handle at the piece's end, in view; a drag of it to the left
        -- asks nothing, and one to the right takes the length to the loop's end at least.
        local view
        view, click = frame(state_with("c", 4, 30, 0, { clip("x", 0, 60) }), timeline.view)
        local ruler = find(view, "timeline.playhead")
        out[#out + 1] = fmt(ruler.duration) .. "/" .. fmt(ruler.duration_min) .. " in " .. fmt(ruler.min) .. ".."
            .. fmt(ruler.max)
        out[#out + 1] = "left:" .. types(click("timeline.playhead", { changed = true, item = "duration", value = 4 }))
        out[#out + 1] = fmt(click("timeline.playhead", { changed = true, item = "duration", value = 4.2 })[1]
            .duration_seconds)
        return table.concat(out, " "))lua"),
              "4.533 4.8 commit_edit set_playhead 4/4 in 0..8 left: 60");
}

TEST_F(TimelinePanel, DraggedBarsSnapMirrorWithAltAndMoveTheSelectionTogether) {
    EXPECT_EQ(run(R"lua(
        reset()
        model.expanded_groups["entity:e"] = true
        local state = state_with("a", 5, 30, 1, { clip("a", 2, 3), clip("b", 0.5, 1.5) })
        local _, click = frame(state, timeline.view)
        local out = {}
        -- The start lands 1.5 frames after the playhead and snaps onto it.
        out[#out + 1] = timings(click("timeline.animation:a.range", { changed = true, item = "body",
            range = { start = 1.05, ["end"] = 2.05 } }))
        out[#out + 1] = timings(click("timeline.animation:a.range", { changed = true, item = "end",
            range = { start = 2, ["end"] = 3.5 }, modifiers = { alt = true } }))
        click("timeline.animation:a.range", { committed = true })
        -- With both clips selected, moving the later one left by 1.5 s clamps the other at 0 and a frame long.
        state.timeline.time_seconds = 4
        click("timeline.animation:a.select", { clicked = true })
        click("timeline.animation:b.select", { clicked = true, modifiers = { shift = true } })
        out[#out + 1] = timings(click("timeline.animation:a.range", { changed = true, item = "body",
            range = { start = 0.5, ["end"] = 1.5 } }))
        return table.concat(out, " | "))lua"),
              "a=1..2 | a=1.5..3.5 | a=0.5..1.5 b=0..0.03333");
}

/// Dragging an unselected clip keeps the inspector on the clip it showed until the drag commits or its bar loses the
/// keyboard focus; then it shows the dragged clip.
TEST_F(TimelinePanel, TheInspectorWaitsForADraggedBarUntilItCommitsOrLosesFocus) {
    EXPECT_EQ(run(R"lua(
        reset()
        model.expanded_groups["entity:e"] = true
        local state = state_with("a", 5, 30, 0, { clip("a", 0, 1), clip("b", 2, 3) })
        model.select_clip("animation:a", false)
        local base = "animation_properties.inspector."
        local function shown(view)
            for _, id in ipairs({ "a", "b" }) do
                if find(view, base .. "animation:" .. id .. ".name") ~= nil then return id end
            end
            return "none"
        end
        local _, click = frame(state, both)
        local out = {}
        for _, ending in ipairs({ { focus_lost = true }, { committed = true } }) do
            model.select_clip("animation:a", false)
            local _, during = click("timeline.animation:b.range", { drag_started = true })
            local _, after = click("timeline.animation:b.range", ending)
            out[#out + 1] = shown(during) .. ">" .. shown(after)
        end
        return table.concat(out, " "))lua"),
              "a>b a>b");
}

/// The keyframe editor's delete button leaves nothing selected, and clearing the selection closes an open dropdown.
TEST_F(TimelinePanel, DeletingAKeyframeClearsTheSelectionAndClearingClosesADropdown) {
    EXPECT_EQ(run(R"lua(
        reset()
        local clips = { clip("a", 0, 3, { track("o", "opacity", { key("o1", 0, 0, scalar(0)),
            key("o2", 3, 1, scalar(1)) }) }) }
        local state = state_with("a", 5, 30, 0, clips)
        local base = "animation_properties.inspector.animation:a."
        model.select_clip("animation:a", false)
        local _, click = frame(state, timeline.inspector)
        local out = {}
        click(base .. "lane.track:o.lane", { drag_started = true, item = "keyframe:o1", value = 0 })
        local actions = click(base .. "lane.track:o.keyframe.keyframe:o1.delete")
        out[#out + 1] = types(actions) .. " " .. tostring(model.selected.animation) .. " "
            .. tostring(next(model.selected.animations))
        model.select_clip("animation:a", false)
        _, click = frame(state, timeline.inspector)
        -- An open dropdown's trigger points its caret down.
        local caret = require("ui.icons").caret_down
        local function open(view) return tostring(find(view, base .. "easing.trigger").icon == caret) end
        local _, view = click(base .. "easing.trigger")
        out[#out + 1] = open(view)
        model.clear_selection()
        model.select_clip("animation:a", false)
        out[#out] = out[#out] .. ">" .. open(frame(state, timeline.inspector))
        return table.concat(out, " | "))lua"),
              "remove_keyframe nil nil | true>false");
}

TEST_F(TimelinePanel, ACohortAndAStackScaleTheirClipsIntoTheNewRange) {
    EXPECT_EQ(run(R"lua(
        reset()
        model.expanded_groups["entity:e"] = true
        local cohort = { preset_group = "preset_group:p", preset_group_name = "Pop" }
        local state = state_with("a", 10, 30, 9, { clip("a", 0, 1, nil, cohort), clip("b", 1, 2, nil, cohort) })
        local _, click = frame(state, timeline.view)
        local actions = click("timeline.group.preset_group:p.range", { changed = true, item = "end",
            range = { start = 0, ["end"] = 4 } })
        local out = { types(actions) .. " " .. timings(actions) }
        out[#out + 1] = types(click("timeline.group.preset_group:p.range", { committed = true }))
        model.expanded_groups["entity:e"] = nil
        _, click = frame(state, timeline.view)
        out[#out + 1] = timings(click("timeline.stack.entity:e.range", { changed = true, item = "start",
            range = { start = 1, ["end"] = 2 } }))
        return table.concat(out, " | "))lua"),
              "set_animation_clips_timing a=0..2 b=2..4 | commit_edit | a=1..1.5 b=1.5..2");
}

// A cohort counts its clips in the form the number takes in the language shown, on its row and in its inspector.
TEST_F(TimelinePanel, ACohortCountsItsClipsInTheFormOfTheirNumber) {
    EXPECT_EQ(run(R"lua(
        local out = {}
        for _, case in ipairs({ { "en", 1 }, { "en", 2 }, { "de", 1 }, { "es", 1 }, { "fr", 1 }, { "de", 3 } }) do
            reset()
            model.expanded_groups["entity:e"] = true
            local cohort = { preset_group = "preset_group:p", preset_group_name = "Pop" }
            local clips, handles = {}, {}
            for index = 1, case[2] do
                clips[index] = clip("c" .. index, index - 1, index, nil, cohort)
                handles[index] = clips[index].animation
            end
            local state = state_with("a", 10, 30, 0, clips)
            state.language = case[1]
            model.select_clips(handles, false)
            local row = texts(frame(state, timeline.view)):match("|(%d+ [^|]+)$")
            local inspected = texts(frame(state, timeline.inspector)):match("|(%d+ [^|%d]+)|")
            out[#out + 1] = row .. "/" .. tostring(inspected)
        end
        return table.concat(out, " | "))lua"),
              "1 animation/1 animation | 2 animations/2 animations | 1 Animation/1 Animation | "
              "1 animación/1 animación | 1 animation/1 animation | 3 Animationen/3 Animationen");
}

// A preset put on two layers at once shows as a cohort in each open stack, each with rows of its own.
TEST_F(TimelinePanel, APresetOnTwoLayersIsACohortInEachStack) {
    EXPECT_EQ(run(R"lua(
        reset()
        model.expanded_groups["entity:e"] = true
        model.expanded_groups["entity:f"] = true
        local cohort = { preset_group = "preset_group:p", preset_group_name = "Pop" }
        local other = { preset_group = "preset_group:p", preset_group_name = "Pop", target = "entity:f",
            target_name = "Ball", stack = "entity:f", stack_name = "Ball" }
        local state = state_with("a", 10, 30, 0, { clip("a", 0, 1, nil, cohort), clip("b", 0, 1, nil, other) })
        local view, click = frame(state, timeline.view)
        local shown = { tostring(find(view, "timeline.group.preset_group:p.range") ~= nil),
            tostring(find(view, "timeline.group.preset_group:p.entity:f.range") ~= nil) }
        shown[#shown + 1] = timings(click("timeline.group.preset_group:p.entity:f.range", { changed = true,
            item = "end", range = { start = 0, ["end"] = 2 } }))
        return table.concat(shown, " | "))lua"),
              "true | true | b=0..2");
}

TEST_F(TimelinePanel, GroupsTheSelectedClipsIntoTheLastAndLocksACompositionsEdits) {
    EXPECT_EQ(run(R"lua(
        reset()
        local state = state_with("a", 5, 30, 0, { clip("a", 0, 1), clip("b", 1, 2), clip("c", 2, 3) })
        for _, id in ipairs({ "a", "b", "c" }) do model.select_clip("animation:" .. id, true) end
        local _, click = frame(state, timeline.view)
        click("timeline.timeline_actions.trigger", { clicked = true, bounds = { x = 0, y = 0, width = 26, height = 26 } })
        local actions = click("timeline.timeline_actions.group")
        local out = { types(actions) .. " " .. table.concat(actions[1].source, ",") .. " -> "
            .. table.concat(actions[1].target, ",") }
        local selection = timeline.motion_preset_selection(state)
        out[#out + 1] = selection.project .. " " .. #selection.animations
        state.timeline.composition = true
        state.timeline.projects = { { id = "project:a", name = "A", offset_seconds = 0, end_seconds = 5 } }
        local view = frame(state, timeline.view)
        local enabled = {}
        local greyed = require("ui.theme").colors(state).text_disabled
        for _, id in ipairs({ "loop", "playback_rate" }) do
            local node = find(view, "timeline." .. id)
            -- Drawn as not usable, as every control that cannot be used is.
            local shown = node.style.foreground
            enabled[#enabled + 1] = id .. "=" .. tostring(node.enabled)
                .. (shown ~= nil and shown.r == greyed.r and shown.g == greyed.g and "" or " (not greyed)")
        end
        -- The project's span stays in sight, dimmed beside the bars that can be moved.
        local bar = find(view, "timeline.project:a.range")
        local usable = require("ui.theme").colors(state).accent_soft
        local dimmed = bar.style.background.r ~= usable.r or bar.style.background.g ~= usable.g
        out[#out + 1] = table.concat(enabled, " ") .. " duration=" .. tostring(find(view, "timeline.playhead").duration)
            .. " bar=" .. tostring(bar.enabled) .. (dimmed and "" or " (not dimmed)")
        out[#out + 1] = tostring(timeline.inspector(state))
        return table.concat(out, " | "))lua"),
              "group_animation_clips animation:a,animation:b -> animation:c | project:a 3 |"
              " loop=false playback_rate=false duration=nil bar=false | nil");
}

TEST_F(TimelinePanel, LanesHoldOnlyTheKeyframesInViewAndBarsStayValidPastTheEnd) {
    EXPECT_EQ(run(R"lua(
        reset()
        model.expanded_groups["entity:e"] = true
        local clips = { clip("a", 0, 30, { track("o", "opacity", { key("a1", 1, 0.033, scalar(0)),
            key("a2", 30, 1, scalar(1)) }) }), clip("b", 4, 4.001) }
        local state = state_with("a", 5, 30, 0, clips)
        model.select_clip("animation:a", false)
        local view = frame(state, both)
        local lane = find(view, "animation_properties.inspector.animation:a.lane.track:o.lane")
        local bar = find(view, "timeline.animation:b.range")
        local long = find(view, "timeline.animation:a.range")
        return #lane.handles .. " " .. lane.handles[1].id .. " | " .. fmt(bar["end"] - bar.start) .. " "
            .. fmt(long.max) .. " " .. fmt(long["end"]))lua"),
              "1 keyframe:a1 | 0.03333 30 30");
}

// A damaged file may give two tracks of a clip one id; intents name tracks by id, so the inspector shows it once.
TEST_F(TimelinePanel, TheInspectorShowsATrackWhoseIdRepeatsOnce) {
    EXPECT_EQ(run(R"lua(
        reset()
        local twice = { key("r1", 0, 0, scalar(0)), key("r2", 1, 1, scalar(1)) }
        local clips = { clip("a", 0, 1, { track("r", "rotation", twice), track("r", "opacity", twice) }) }
        local state = state_with("a", 5, 30, 0, clips)
        model.select_clip("animation:a", false)
        local ok, view = pcall(frame, state, timeline.inspector)
        if not ok then return tostring(view) end
        local lanes = 0
        each_node(view, function(node) if node.id == "animation_properties.inspector.animation:a.lane.track:r.lane" then
            lanes = lanes + 1 end end)
        return tostring(lanes))lua"),
              "1");
}

TEST_F(TimelinePanel, KeyframeValuesShowInDisplayUnitsAndAreStoredInTheDocuments) {
    EXPECT_EQ(run(R"lua(
        reset()
        local clips = { clip("a", 0, 1, { track("r", "rotation", { key("r1", 0, 0, scalar(1.5708)),
            key("r2", 1, 1, scalar(0)) }), track("t", "stroke_reveal", { key("t1", 0, 0, scalar(0.25)),
            key("t2", 1, 1, scalar(1)) }) }) }
        local state = state_with("a", 5, 30, 0, clips)
        model.select_clip("animation:a", false)
        local base = "animation_properties.inspector.animation:a."
        local view, click = frame(state, timeline.inspector)
        local out = { find(view, base .. "track:r.keyframe:r1.from").value, find(view, base .. "track:t.keyframe:t1.from").value }
        for _, text in ipairs({ "45", "50000" }) do
            out[#out + 1] = fmt(click(base .. "track:r.keyframe:r1.from", { committed = true, text = text })[1].value)
        end
        out[#out + 1] = fmt(click(base .. "track:t.keyframe:t1.from", { committed = true, text = "150" })[1].value)
        return table.concat(out, " "))lua"),
              "90.00 25.00 0.7854 628.3 1");
}

TEST_F(TimelinePanel, TheClipInspectorNamesMixedEasingAndSetsEverySegment) {
    EXPECT_EQ(
        run(R"lua(
        reset()
        local ease = { type = "cubic_bezier", x1 = 0.42, y1 = 0, x2 = 0.58, y2 = 1 }
        local clips = { clip("a", 0, 1, { track("o", "opacity", { key("o1", 0, 0, scalar(0), ease), key("o2", 1, 1, scalar(1)) }),
            track("p", "position_x", { key("p1", 0, 0, scalar(0)), key("p2", 1, 1, scalar(9)) }),
            track("v", "visibility", { key("v1", 0, 0, { type = "bool", value = true }) }) }) }
        local state = state_with("a", 5, 30, 0, clips)
        model.select_clip("animation:a", false)
        local base = "animation_properties.inspector.animation:a."
        local view, click = frame(state, timeline.inspector)
        local out = { texts(find(view, base .. "easing.trigger")) }
        click(base .. "easing.trigger", { clicked = true, bounds = { x = 0, y = 0, width = 100, height = 26 } })
        local actions = click(base .. "easing.ease_in.option")
        local keys = {}
        for _, action in ipairs(actions) do keys[#keys + 1] = (action.keyframe or ""):sub(10) .. (action.easing or "") end
        out[#out + 1] = types(actions) .. " " .. table.concat(keys, ",")
        out[#out + 1] = "delete " .. tostring(find(view, base .. "lane.track:v.add") ~= nil)
        -- A clip whose every segment steps names that easing, which is no choice of this list.
        local steps = { type = "steps", count = 4, position = "start" }
        local stepped = { clip("a", 0, 1, { track("o", "opacity", { key("o1", 0, 0, scalar(0), steps),
            key("o2", 1, 1, scalar(1)) }) }) }
        out[#out + 1] = texts(find(frame(state_with("a", 5, 30, 0, stepped), timeline.inspector), base .. "easing.trigger"))
        return table.concat(out, " | "))lua"),
        "Mixed | set_keyframe_easing,set_keyframe_easing,commit_edit o1ease_in,p1ease_in, | delete true | Step In");
}

TEST_F(TimelinePanel, KeyframesCannotCrowdAFrameAndTheLastOneStays) {
    EXPECT_EQ(run(R"lua(
        reset()
        local clips = { clip("a", 0, 3, { track("o", "opacity", { key("o1", 1, 0.333, scalar(0)),
            key("o2", 1.02, 0.34, scalar(1)) }), track("s", "scale", { key("s1", 2, 0.66, scalar(1)) }) }) }
        local state = state_with("a", 5, 30, 1.01, clips)
        model.select_clip("animation:a", false)
        local base = "animation_properties.inspector.animation:a."
        local view, click = frame(state, timeline.inspector)
        -- A button that cannot be pressed is greyed out, one that can is not.
        local function greyed(id)
            local style = find(view, base .. id).style
            return tostring(style ~= nil and style.foreground ~= nil)
        end
        local out = { tostring(find(view, base .. "lane.track:o.add").enabled),
            tostring(find(view, base .. "lane.track:s.add").enabled), greyed("lane.track:o.add"),
            greyed("lane.track:s.add") }
        -- Pressing the lone keyframe selects it and moves the playhead there; its editor cannot delete it.
        local actions
        actions, view = click(base .. "lane.track:s.lane", { drag_started = true, item = "keyframe:s1", value = 2 })
        out[#out + 1] = types(actions)
        out[#out + 1] = tostring(find(view, base .. "lane.track:s.keyframe.keyframe:s1.delete").enabled)
        return table.concat(out, " "))lua"),
              "false true true false set_playhead false");
}

/// A stepped keyframe's editor shows how many steps it takes, and each control sends both the count and the position.
TEST_F(TimelinePanel, AStepsEasingShowsItsCountAndChangesCountOrPosition) {
    EXPECT_EQ(run(R"lua(
        reset()
        local steps = { type = "steps", count = 4, position = "start" }
        local clips = { clip("a", 0, 1, { track("o", "opacity", { key("o1", 0, 0, scalar(0), steps),
            key("o2", 1, 1, scalar(1)) }) }) }
        local state = state_with("a", 5, 30, 0, clips)
        model.select_clip("animation:a", false)
        local base = "animation_properties.inspector.animation:a.lane.track:o."
        local view, click = frame(state, timeline.inspector)
        local _, view = click(base .. "lane", { drag_started = true, item = "keyframe:o1", value = 0 })
        local editor = base .. "keyframe.keyframe:o1."
        local slider = find(view, editor .. "count")
        local shown = "|" .. texts(view) .. "|"
        local function sent(id, fields)
            local intent = click(editor .. id, fields)[1]
            return intent.type .. " " .. intent.count .. " " .. intent.position
        end
        return table.concat({ tostring(slider.value), tostring(shown:match("|4|") ~= nil),
            sent("count", { changed = true, value = 7.4 }), sent("position.end") }, " | "))lua"),
              "4 | true | set_keyframe_steps 7 start | set_keyframe_steps 4 end");
}

TEST_F(TimelinePanel, TextInterpolationStoresFractionsOfTheClipAndIgnoresACleared) {
    EXPECT_EQ(run(R"lua(
        reset()
        local clips = { clip("a", 0, 1, { track("c", "text_content", { key("c1", 0, 0, { type = "text", value = "Hi" }),
            key("c2", 1, 1, { type = "text", value = "Bye" }) }), track("t", "text_transition",
            { key("t1", 0, 0, { type = "text_transition", value = "blur" }) }) },
            { text_transition = { blur_radius = 12, motion_scale = 1, delay = 0, settle_start = 0.5 } }) }
        local state = state_with("a", 5, 30, 0, clips)
        model.select_clip("animation:a", false)
        local base = "animation_properties.inspector.animation:a.interpolate_text."
        local _, click = frame(state, timeline.inspector)
        local out = { fmt(click(base .. "motion_scale", { changed = true, text = "30" })[1].motion_scale),
            fmt(click(base .. "delay", { changed = true, text = "2" })[1].delay),
            "cleared:" .. types(click(base .. "start", { changed = true, text = "" })),
            types(click(base .. "start", { changed = true, text = "Hello" })) }
        return table.concat(out, " "))lua"),
              "0.3 0.95 cleared: set_keyframe_text");
}

TEST_F(TimelinePanel, ScaleAxesStartApartWhenTheyDifferAndJoinOnTheFirstAxis) {
    EXPECT_EQ(run(R"lua(
        reset()
        local clips = { clip("a", 0, 1, { track("x", "scale_x", { key("x1", 0, 0, scalar(1)), key("x2", 1, 1, scalar(1.2)) }),
            track("y", "scale_y", { key("y1", 0, 0, scalar(1)), key("y2", 1, 1, scalar(1.5)) }) }) }
        local state = state_with("a", 5, 30, 0, clips)
        model.select_clip("animation:a", false)
        local base = "animation_properties.inspector.animation:a."
        local view, click = frame(state, timeline.inspector)
        local out = { tostring(find(view, base .. "scale_axis_mode.separate").selected) }
        local actions = click(base .. "scale_axis_mode.together")
        local values = {}
        for _, action in ipairs(actions) do values[#values + 1] = (action.keyframe or "-") .. "=" .. tostring(action.value) end
        out[#out + 1] = types(actions) .. " " .. table.concat(values, ",")
        model.scale_axis_modes = {}
        return table.concat(out, " | "))lua"),
              "true | set_keyframe_scalar,set_keyframe_scalar,commit_edit keyframe:y1=1,keyframe:y2=1.2,-=nil");
}

TEST_F(TimelinePanel, TheKeyframeBarMovesAndScalesTheSelectedKeyframesWithinTheirClips) {
    EXPECT_EQ(run(R"lua(
        reset()
        local clips = { clip("a", 0, 4, { track("o", "opacity", { key("o1", 1, 0.25, scalar(0)),
            key("o2", 2, 0.5, scalar(1)), key("o3", 3, 0.75, scalar(0)) }) }) }
        local state = state_with("a", 5, 30, 0, clips)
        model.select_clip("animation:a", false)
        for _, id in ipairs({ "o1", "o3" }) do
            model.selected.keyframes[model.keyframe_key("animation:a", "track:o", "keyframe:" .. id)] = true
        end
        local _, click = frame(state, timeline.view)
        local function times(actions)
            local list = {}
            for _, edit in ipairs(actions[1].edits) do list[#list + 1] = fmt(edit.time_seconds) end
            return table.concat(list, ",")
        end
        local bar = "timeline.keyframe_selection.selection_range"
        local out = { times(click(bar, { changed = true, item = "body", range = { start = 1.5, ["end"] = 3.5 } })),
            times(click(bar, { changed = true, item = "start", range = { start = 2, ["end"] = 3 } })),
            times(click(bar, { changed = true, item = "end", range = { start = 1, ["end"] = 9 } })) }
        out[#out + 1] = types(click("timeline.keyframe_selection.delete"))
        return table.concat(out, " | "))lua"),
              "1.5,3.5 | 2,3 | 1,4 | remove_keyframes");
}

/// A video track shows a film strip and a sound a wave; the mute button shows a speaker, struck through while muted.
TEST_F(TimelinePanel, MediaRowsShowTheirKindAndWhetherTheyAreHeard) {
    EXPECT_EQ(run(R"lua(
        reset()
        local icons = require("ui.icons")
        local names = {}
        for name, glyph in pairs(icons) do names[glyph] = name end
        local function media(id, kind, muted)
            return { id = "media_track:" .. id, name = id, kind = kind, start_seconds = 0, duration_seconds = 2,
                trim_start_seconds = 0, trim_end_seconds = 2, source_duration_seconds = 2, playback_rate = 1,
                end_behavior = "stop", muted = muted, volume = 1, solo = false, waveform = {} }
        end
        local state = state_with("a", 5, 30, 0, {}, { media_tracks = { media("clip", "video", false),
            media("tone", "audio", true) } })
        local view, click = frame(state, timeline.view)
        local out = {}
        each_node(view, function(node)
            if node.type == "label" and names[node.text] then out[#out + 1] = names[node.text] end
        end)
        for _, id in ipairs({ "clip", "tone" }) do
            local mute = find(view, "timeline.media_track:" .. id .. ".mute")
            local sent = click("timeline.media_track:" .. id .. ".mute")[1]
            out[#out + 1] = names[mute.icon] .. " " .. mute.style.tooltip .. " -> " .. tostring(sent.muted)
        end
        return table.concat(out, " | "))lua"),
              "film_strip | wave_sine | speaker_high Mute -> true | speaker_slash Unmute -> false");
}

/// The start edge of a media bar trims the head of the media, which keeps its place in time; the end edge its tail; the
/// bar moves the whole of it.
TEST_F(TimelinePanel, AMediaBarsEdgesTrimTheMediaAndItsMiddleMovesIt) {
    EXPECT_EQ(run(R"lua(
        reset()
        -- Seconds 1 to 5 of a 6-second sound, played at twice its speed from 1 s on the timeline, until 3 s.
        local track = { id = "media_track:m", name = "m", kind = "audio", start_seconds = 1, duration_seconds = 2,
            trim_start_seconds = 1, trim_end_seconds = 5, source_duration_seconds = 6, playback_rate = 2,
            end_behavior = "stop", muted = false, volume = 1, solo = false, waveform = {} }
        local state = state_with("p", 5, 10, 0, {}, { media_tracks = { track } })
        local view, click = frame(state, timeline.view)
        local out = {}
        for _, case in ipairs({ { "start", 1.5, 3 }, { "start", 0, 3 }, { "end", 1, 2.5 }, { "body", 2, 4 } }) do
            local sent = click("timeline.media_track:m.range",
                { changed = true, item = case[1], range = { start = case[2], ["end"] = case[3] } })[1]
            out[#out + 1] = case[1] .. " " .. table.concat({ fmt(sent.start_seconds), fmt(sent.trim_start_seconds),
                fmt(sent.trim_end_seconds) }, ",")
        end
        return table.concat(out, " | "))lua"),
              // Half a second later on the timeline is a second of the media at twice its speed; the head before the
              // trim is half a second on the timeline, so the start edge stops at 0.5 s.
              "start 1.5,2,5 | start 0.5,0,5 | end 1,1,4 | body 2,1,5");
}

TEST_F(TimelinePanel, RowsAndTheDurationFloorFollowEveryChangedClipInANewList) {
    EXPECT_EQ(run(R"lua(
        reset()
        local function media(start, duration)
            return { id = "media_track:m", name = "m", kind = "audio", start_seconds = start,
                duration_seconds = duration, trim_start_seconds = 0, trim_end_seconds = duration,
                source_duration_seconds = duration, playback_rate = 1, end_behavior = "stop", muted = false,
                volume = 1, solo = false, waveform = {} }
        end
        local a = clip("a", 0, 2)
        local b = clip("b", 1, 3, nil, { target = "entity:f", stack = "entity:f", stack_name = "Other" })
        local function shown(clips, tracks)
            local view, click = frame(state_with("p", 5, 30, 0, clips, { media_tracks = tracks or {} }),
                timeline.view)
            -- Each stack's row starts with its name and count; the media track's with its name.
            local names = {}
            for text in texts(find(view, "timeline.clips")):gmatch("[^|]+") do
                names[#names + 1] = text:match("^(%a+)  %(%d+%)$") or (text == "m" and text or nil)
            end
            -- Content past the end leaves the handle where it is; a drag beyond it then asks for the floor.
            local ruler = find(view, "timeline.playhead")
            local floor = ruler.duration_min
            if floor == ruler.duration then
                local sent = click("timeline.playhead", { changed = true, item = "duration", value = floor + 0.05 })
                floor = math.max(floor, sent[1] ~= nil and sent[1].duration_seconds or floor)
            end
            return fmt(floor) .. ":" .. table.concat(names, ",")
        end
        -- As the snapshot shows a playing project: the same clips' tables in a new list each frame.
        return table.concat({ shown({ a, b }), shown({ a, b }),
            shown({ a, clip("b", 1, 4, nil, { target = "entity:f", stack = "entity:f", stack_name = "Moved" }) }),
            shown({ b, a }), shown({ a }), shown({ a }, { media(1, 5) }), shown({ a }, { media(0, 1) }) }, " "))lua"),
              "3:Box,Other 3:Box,Other 4:Box,Moved 3:Other,Box 2:Box 6:Box,m 2:Box,m");
}

TEST_F(TimelinePanel, ShowsNamesAsTypedInEveryLanguage) {
    EXPECT_EQ(run(R"lua(
        reset()
        model.expanded_groups["entity:e"] = true
        local state = state_with("a", 5, 30, 0, { clip("a", 0, 1, nil, { name = "Fill\nin" }) })
        state.language = "de"
        local view = frame(state, timeline.view)
        local name = find(view, "timeline.animation:a.select")
        return name.text .. " | " .. find(view, "timeline.stack.entity:e.select").text .. " | "
            .. find(view, "timeline.play").style.tooltip)lua"),
              "Fill in | Box  (1) | Abspielen");
}

/// One clip of each kind of layer in the timeline, selected, with tracks of the properties that such a layer
/// animates and as many keyframes as give each kind of stage label; `only` names the case.
constexpr std::string_view clip_cases = R"lua(
    local model = require("toolbar.timeline.model")
    local function value(kind, v, extra)
        local t = { type = kind, value = v }
        for k, x in pairs(extra or {}) do t[k] = x end
        return t
    end
    local function scalar(v) return value("scalar", v) end
    local function color(r, g, b) return value("color", { r = r, g = g, b = b, a = 1 }) end
    local ease = { type = "cubic_bezier", x1 = 0.42, y1 = 0, x2 = 0.58, y2 = 1 }
    local tracks
    local function track(property, ...)
        local values = { ... }
        local id = property .. #tracks
        local keyframes = {}
        for index, v in ipairs(values) do
            local position = #values == 1 and 0 or (index - 1) / (#values - 1)
            keyframes[index] = { keyframe = "keyframe:" .. id .. "." .. index, time_seconds = position * 2,
                position = position, value = v, easing = ease }
        end
        tracks[#tracks + 1] = { track = "track:" .. id, property = property, blend = "replace",
            keyframes = keyframes }
    end
    local cases = {}
    cases.shape = function()
        track("fill_color", color(1, 0, 0), color(0, 0, 1))
        track("stroke_color", color(1, 1, 1), color(0, 1, 0), color(0, 0, 0))
        track("stroke_width", scalar(1), scalar(4))
        track("corner_radius", scalar(0), scalar(8), scalar(16), scalar(8), scalar(0))
        track("stroke_reveal", scalar(0), scalar(1))
        track("drop_shadow_blur_radius", scalar(0), scalar(6), scalar(12), scalar(0))
        track("drop_shadow_spread", scalar(2))
        track("drop_shadow_color", color(0, 0, 0), color(0.2, 0.2, 0.2), color(0, 0, 0), color(0, 0, 0))
        track("width", scalar(100), scalar(200))
        track("height", scalar(50), scalar(80), scalar(50))
        track("path_geometry", value("path", nil, { subpath_count = 2 }), value("path", nil, { subpath_count = 2 }))
        return {}, "path_geometry"
    end
    cases.text = function()
        track("text_reveal", scalar(0), scalar(1))
        track("letter_spacing", scalar(0), scalar(4), scalar(0))
        track("line_height", scalar(20), scalar(28))
        track("text_counter", value("counter", 0), value("counter", 1200))
        track("visibility", value("bool", false), value("bool", true), value("bool", false))
        return { type_on_appearance = "fade_in_blur", lifecycle_conflict = true }
    end
    cases.interpolation = function()
        track("text_content", value("text", "Launch"), value("text", "Lift-off"))
        track("text_transition", value("text_transition", "blur_slide"))
        track("text_transition_displacement", value("text_transition_displacement", "both"))
        return { text_transition = { blur_radius = 12, motion_scale = 1, delay = 0, settle_start = 0.5 } }
    end
    cases.media = function()
        track("scale_x", scalar(1), scalar(1.2))
        track("scale_y", scalar(1), scalar(1.5))
        track("opacity", scalar(0), scalar(1), scalar(1), scalar(1), scalar(0))
        track("position_x", scalar(0), scalar(40))
        track("drop_shadow_offset_x", scalar(0), scalar(6))
        track("layer_blur_radius", scalar(8), scalar(0), scalar(4))
        return {}, "opacity"
    end
    cases["3d"] = function()
        track("position_z", scalar(0), scalar(120), scalar(0))
        track("rotation_x", scalar(0), scalar(45))
        track("material_fresnel_strength", scalar(0), scalar(1), scalar(0))
        track("material_emissive", color(1, 0.5, 0), color(1, 1, 0), color(1, 0.5, 0))
        track("extrusion_depth", scalar(20))
        track("material_matcap_rotation", scalar(0), scalar(90), scalar(180), scalar(270))
        return {}, "material_emissive"
    end
    cases.group = function()
        track("mask_position_x", scalar(0), scalar(100), scalar(200), scalar(300))
        track("mask_scale", scalar(1), scalar(2))
        track("mask_rotation", scalar(0), scalar(1), scalar(0))
        track("mask_opacity", scalar(0), scalar(1))
        track("rotation", scalar(0), scalar(1.5708))
        track("scale", scalar(1))
        return { target_kind = "group", target = "group:g", stack = "group:g" }
    end
    local function clip(id, extra)
        local c = { animation = "animation:" .. id, name = "Clip " .. id, phase = "in", anchor = "center",
            start_seconds = 0, end_seconds = 2, duration_seconds = 2, tracks = tracks, target = "entity:e",
            target_name = "Layer", target_kind = "entity", stack = "entity:e", stack_name = "Layer",
            fill = { before = false, after = false }, ["repeat"] = { type = "once", count = 1 } }
        for k, v in pairs(extra or {}) do c[k] = v end
        return c
    end
    local clips, keyed = {}, nil
    model.clear_selection()
    if only == "cohort" then
        for index, kind in ipairs({ "shape", "media", "group" }) do
            tracks = {}
            cases[kind]()
            clips[index] = clip(kind, { preset_group = "cohort:c", preset_group_name = "Entrance",
                target = "entity:" .. kind, stack = "entity:" .. kind })
        end
        model.select_clips({ "animation:shape", "animation:media", "animation:group" }, false)
    else
        tracks = {}
        local extra
        extra, keyed = cases[only]()
        clips[1] = clip(only, extra)
        model.select_clip("animation:" .. only, false)
    end
    for _, t in ipairs(clips[1].tracks) do
        if t.property == keyed then
            local key = t.keyframes[1]
            model.selected.keyframes[model.keyframe_key(clips[1].animation, t.track, key.keyframe)] = true
            model.selected.keyframe = { animation = clips[1].animation, track = t.track, keyframe = key.keyframe }
            model.selected.track = t.track
        end
    end
    state.timeline = { available = true, project = "project:p", duration_seconds = 8, frames_per_second = 30,
        time_seconds = 0, playing = false, playback = "once", playback_rate = 1, clips = clips, media_tracks = {} }
)lua";

// Each kind of clip shows its inspector beside the timeline with every text whole, in every language the program
// has, at the narrowest, the default and a wide window, scrolled through: no label, caption or note is drawn cut,
// and no control runs past the panel.
TEST_F(TimelinePanel, TheClipInspectorShowsEveryTextWholeInEveryLanguage) {
    const auto fonts = ui_gpu::UiFonts::create();
    ASSERT_TRUE(fonts);
    const std::string languages =
        run("local out = {} for _, l in ipairs(require('ui.i18n').languages) do out[#out + 1] = l.id end "
            "return table.concat(out, ' ')");
    ASSERT_THAT(languages, testing::HasSubstr("de"));
    const auto panel_id = ui::WidgetId::named("workspace.animation_properties");
    constexpr std::string_view ellipsis = "\xe2\x80\xa6";
    for (const float width : {960.0f, 1280.0f, 1600.0f}) {
        std::istringstream each(languages);
        for (std::string language; each >> language;) {
            for (const std::string_view only : {"shape", "text", "interpolation", "media", "3d", "group", "cohort"}) {
                const std::string scope = only == "cohort" ? "cohort:c" : "animation:" + std::string(only);
                const auto scroll_id = ui::WidgetId::named("animation_properties.inspector." + scope + ".properties");
                LuaSnapshot snapshot(runtime);
                snapshot.width = width;
                snapshot.language = language;
                snapshot.editor_mode = "animate";
                snapshot.fixture = fmt::format("local only = '{}'\n{}", only, clip_cases);
                auto commands = render_script_ui(runtime, snapshot);
                ASSERT_TRUE(commands) << commands.error();
                const ui::UiRect window{0, 0, snapshot.width, snapshot.height};
                const auto root = build_frame_root(*commands, window);
                ASSERT_TRUE(root) << root.error();
                const std::string look = fmt::format("{} {} {}", width, language, only);
                int texts = 0;
                // Scrolled by half the panel's height at a time, so that every row is drawn once at least.
                for (float offset = 0, end = 1; offset < end;) {
                    const auto layout = ui::layout_tree(
                        *root, window, *fonts, [&](ui::WidgetId id) { return id == scroll_id ? offset : 0.0f; });
                    ASSERT_TRUE(layout) << layout.error().message();
                    const ui::LayoutNode* panel = nullptr;
                    const ui::LayoutNode* scroll = nullptr;
                    for (const ui::LayoutNode& node : layout->nodes) {
                        if (node.id == panel_id) panel = &node;
                        if (node.id == scroll_id) scroll = &node;
                    }
                    ASSERT_TRUE(panel && scroll && scroll->scroll) << look << ": no inspector";
                    end = scroll->scroll->max_offset + 1;
                    const float step = std::max(scroll->scroll->viewport.height() / 2, 1.0f);
                    offset += step;
                    for (std::size_t at = 0; at < layout->nodes.size(); ++at) {
                        const ui::LayoutNode& node = layout->nodes[at];
                        bool inside = false;
                        for (std::optional<std::size_t> up = node.parent; up && !inside; up = layout->nodes[*up].parent)
                            inside = layout->nodes[*up].id == scroll_id;
                        if (!inside || !node.visible_rect().has_area()) continue;
                        if (node.takes_input()) {
                            EXPECT_LE(node.rect.x1, scroll->scroll->viewport.x1 + 0.5f)
                                << look << ": a control runs past the panel";
                        }
                        // A node that leaves its row would lie over the next one; the body itself scrolls.
                        const ui::LayoutNode& row = layout->nodes[*node.parent];
                        if (row.id == scroll_id) continue;
                        EXPECT_TRUE(node.rect.y0 >= row.rect.y0 - 0.5f && node.rect.y1 <= row.rect.y1 + 0.5f)
                            << look << ": a node leaves its row and overlaps the next";
                    }
                    const ui::DrawList list = ui::paint_tree_measured(*layout, {}, ui::dark_paint_theme, *fonts);
                    for (const ui::DrawPrimitive& primitive : list.primitives) {
                        const auto* text = std::get_if<ui::TextPrimitive>(&primitive);
                        if (!text || !panel->rect.contains(text->rect.center())) continue;
                        ++texts;
                        EXPECT_FALSE(text->text.ends_with(ellipsis)) << look << ": drawn cut as " << text->text;
                    }
                }
                EXPECT_GE(texts, 8) << look;
            }
        }
    }
}

/// Two thousand clips in closed stacks stay within the runtime's node and instruction budgets.
TEST_F(TimelinePanel, TwoThousandClipsStayWithinTheFrameBudgets) {
    LuaSnapshot snapshot(runtime);
    snapshot.editor_mode = "animate";
    snapshot.fixture = R"lua(
        local clips = {}
        for index = 1, 2000 do
            local stack = "entity:" .. (index % 40)
            clips[index] = { animation = "animation:" .. index, name = "Clip " .. index, phase = "in",
                start_seconds = index % 10, end_seconds = index % 10 + 1, duration_seconds = 1, target = stack,
                target_name = "Layer", target_kind = "entity", stack = stack, stack_name = "Layer", tracks = {
                    { track = "track:" .. index, property = "opacity", blend = "replace", keyframes = {
                        { keyframe = "keyframe:" .. index, time_seconds = index % 10, position = 0,
                          value = { type = "scalar", value = 1 }, easing = { type = "linear" } } } } } }
        end
        state.timeline = { available = true, project = "project:big", duration_seconds = 12, frames_per_second = 30,
            time_seconds = 0, playing = false, playback = "once", playback_rate = 1, clips = clips, media_tracks = {} }
        require("toolbar.timeline.model").expanded_groups["entity:1"] = true
    )lua";
    for (int frame = 0; frame < 3; ++frame) {
        auto commands = render_script_ui(runtime, snapshot);
        ASSERT_TRUE(commands) << commands.error();
    }
}

} // namespace
} // namespace corvane::editor::test
