#include "panel_fixture.hpp"

#include <gtest/gtest.h>

namespace corvane::editor::test {
namespace {

// A state with one project of the given size selected, its timeline, and the export status; and the window's
// fields as "width x height @ fps [start..end] scale".
constexpr std::string_view export_prelude = R"lua(
    local export = require("toolbar.export")
    local function project_state(width, height, timeline)
        return { theme = "dark", selection = { kind = "project", project = "p" .. width },
            scene = { projects = { { id = "p" .. width, has_3d = false,
                frame = { min_x = 0, min_y = 0, max_x = width, max_y = height } } } },
            timeline = timeline or { available = true, project = "p" .. width, duration_seconds = 2.5,
                frames_per_second = 60 },
            export = { state = "idle" }, export_presets = {} }
    end
    local function composition_state(duration)
        local state = project_state(640, 360)
        state.timeline = { available = true, composition = true, project = "p640", duration_seconds = duration,
            frames_per_second = 30, has_3d = true }
        return state
    end
    local function fields(view)
        local scale = "-"
        for s = 1, 4 do
            local button = find(view, "export." .. s .. ".scale")
            if button ~= nil and button.selected then scale = s .. "x" end
        end
        return find(view, "export.width").value .. "x" .. find(view, "export.height").value .. " @ "
            .. find(view, "export.fps").value .. " [" .. find(view, "export.start_seconds").value .. ".."
            .. find(view, "export.end_seconds").value .. "] " .. scale
    end
    local function typed(text) return { changed = true, text = text } end
)lua";

class ExportPanel : public testing::Test {
protected:
    std::string run(std::string_view body) {
        return run_panel_lua(runtime, std::string(export_prelude) + std::string(body));
    }

    ScriptRuntime runtime = loaded_runtime();
};

TEST_F(ExportPanel, FillsItsFieldsFromTheTargetAndScalesPngs) {
    EXPECT_EQ(run(R"lua(
        local out = {}
        for _, side in ipairs({ 1000, 9000, 5000 }) do
            local state = project_state(side, side)
            export.open(state)
            local view = frame(state, export.overlay)
            out[#out + 1] = fields(view)
        end
        local state = project_state(1000, 1000)
        local view, click = frame(state, export.overlay)
        _, view = click("export.width", typed("1234"))
        out[#out + 1] = fields(view)
        _, view = click("export.3.scale")
        out[#out + 1] = fields(view)
        _, view = click("export.format.gif")
        out[#out + 1] = fields(view) .. " " .. tostring(find(view, "export.1.scale")) .. " "
            .. tostring(find(view, "export.loop_playback").checked)
        _, view = click("export.format.png")
        out[#out + 1] = fields(view)
        -- A size outlasts a change of format, typed or scaled.
        _, view = click("export.width", typed("640"))
        click("export.format.mp4")
        _, view = click("export.format.png")
        out[#out + 1] = fields(view)
        click("export.format.gif")
        return table.concat(out, " ; "))lua"),
              "2000x2000 @ 60.00 [0..2.50] 2x ; 9000x9000 @ 60.00 [0..2.50] 1x ; 5000x5000 @ 60.00 [0..2.50] 1x ; "
              "1234x2000 @ 60.00 [0..2.50] - ; 3000x3000 @ 60.00 [0..2.50] 3x ; "
              "3000x3000 @ 60.00 [0..2.50] - nil true ; 3000x3000 @ 60.00 [0..2.50] 3x ; "
              "640x3000 @ 60.00 [0..2.50] -");

    // A frame wider than any whole number a script holds shows its size all the same, and cannot be exported; the
    // fields were left as the last target had them.
    EXPECT_EQ(run(R"lua(
        local out = {}
        for _, format in ipairs({ "png", "gif" }) do
            local state = project_state(1e20, 300)
            export.open(state)
            local _, click = frame(project_state(640, 360), export.overlay)
            click("export.format." .. format)
            local view = frame(state, export.overlay)
            out[#out + 1] = fields(view) .. " " .. tostring(find(view, "export.start").enabled)
        end
        return table.concat(out, " ; "))lua"),
              "100000000000000000000x300 @ 60.00 [0..2.50] 1x false ; 100000000000000000000x300 @ 60.00 [0..2.50] - "
              "false");

    // Without a timeline the rate is 60 and the range 5 s; a GIF has no scale.
    EXPECT_EQ(run(R"lua(
        local state = project_state(300, 200, { available = false })
        export.open(state)
        return fields(frame(state, export.overlay)))lua"),
              "300x200 @ 60.00 [0..5.00] -");
}

TEST_F(ExportPanel, SendsOnlyValidFieldsAndTheRangeAsTyped) {
    EXPECT_EQ(run(R"lua(
        local state = project_state(100, 100)
        export.open(state)
        local view, click = frame(state, export.overlay)
        local out = {}
        for _, case in ipairs({ { "width", "10.5" }, { "width", "0" }, { "width", "abc" }, { "width", "20000" },
            { "fps", "241" }, { "fps", "30" }, { "end_seconds", "0" }, { "width", "120" } }) do
            _, view = click("export." .. case[1], typed(case[2]))
            out[#out + 1] = case[1] .. "=" .. case[2] .. ":" .. tostring(find(view, "export.start").enabled)
        end
        _, view = click("export.end_seconds", typed("9"))
        local sent = click("export.start")[1]
        out[#out + 1] = string.format("%s %s %dx%d %g..%g loop=%s rt=%s %d/%d", sent.type, sent.format, sent.width,
            sent.height, sent.start_seconds, sent.end_seconds, tostring(sent.loop_playback), tostring(sent.ray_tracing),
            sent.ray_samples, sent.ray_bounces)
        return table.concat(out, " ; "))lua"),
              "width=10.5:false ; width=0:false ; width=abc:false ; width=20000:false ; fps=241:false ; "
              "fps=30:false ; end_seconds=0:false ; width=120:false ; start_export png 120x200 0..9 loop=true "
              "rt=false 4/3");

    // A composition of 4.666 s shows its end rounded up to 4.67 and exports to its real end; a format that
    // cannot play a composition gives way to MP4. A typed range is sent as typed, past the end included, for the
    // composition to refuse in its own words; the offered end is back once the field shows it again.
    EXPECT_EQ(run(R"lua(
        local state = project_state(640, 360)
        export.open(state)
        local _, click = frame(state, export.overlay)
        click("export.format.lottie")
        local composition = composition_state(4.666)
        local view, again = frame(composition, export.overlay)
        local out = { find(view, "export.end_seconds").value, tostring(find(view, "export.format.svg")) }
        for _, typed_end in ipairs({ "", "9", "4.7", "4.67", "1.5" }) do
            if typed_end ~= "" then again("export.end_seconds", typed(typed_end)) end
            local sent = again("export.start")[1]
            out[#out + 1] = sent.format .. " " .. sent.start_seconds .. ".." .. sent.end_seconds
        end
        return table.concat(out, " ; "))lua"),
              "4.67 ; nil ; mp4 0..4.666 ; mp4 0..9 ; mp4 0..4.7 ; mp4 0..4.666 ; mp4 0..1.5");
}

// An offered range is the timeline as it now is: a project or a composition made shorter or longer while the
// window is open ends its range at its new end, where the old one would export past it or refuse. A typed range, and
// a preset's own length, stay as they are.
TEST_F(ExportPanel, TheOfferedRangeFollowsTheTimelineWhileTheWindowIsOpen) {
    EXPECT_EQ(run(R"lua(
        local out = {}
        local function sent_after(state, duration, step)
            state.timeline.duration_seconds = duration
            local view, click = frame(state, export.overlay)
            if step ~= nil then _, view = click(step[1], step[2]) end
            local sent = click("export.start")[1]
            out[#out + 1] = find(view, "export.end_seconds").value .. " sends " .. sent.end_seconds
        end
        local project = project_state(200, 100)
        project.selection.project, project.scene.projects[1].id, project.timeline.project = "p7", "p7", "p7"
        export.open(project)
        frame(project, export.overlay)
        sent_after(project, 1.5)
        sent_after(project, 4.004)
        sent_after(project, 4.004, { "export.end_seconds", typed("3") })
        sent_after(project, 6)
        local composition = composition_state(10)
        frame(composition, export.overlay)
        sent_after(composition, 8)
        composition.export_presets = { { id = "short", name = "Short", category = "Social", width = 640,
            height = 360, fps = 30, fixed_duration_seconds = 2 } }
        sent_after(composition, 8, { "export.short.apply" })
        sent_after(composition, 7)
        return table.concat(out, " ; "))lua"),
              "1.50 sends 1.5 ; 4.00 sends 4.004 ; 3 sends 3 ; 3 sends 3 ; 8.00 sends 8.0 ; 2.00 sends 2.0 ; "
              "2.00 sends 2.0");
}

// One export writes at most 1,000,000 frames and 2^41 bytes of RGBA: a composition of two hours at 240 fps ends
// its range at 4166.66 s, one of 3840 x 2160 at 30 fps at 2209.33 s (66,280 frames); a rate past 240 is offered
// as 240. A timeline within both keeps its whole length, and so does a still. The offered range follows the
// format, size and rate until the user types one; a preset's size and rate shorten it as well.
TEST_F(ExportPanel, OffersOnlyARangeThatOneExportCanWrite) {
    EXPECT_EQ(run(R"lua(
        local out = {}
        local function offered(state)
            export.open(state)
            local view, click = frame(state, export.overlay)
            local sent = click("export.start")[1]
            out[#out + 1] = fields(view) .. " sends " .. sent.fps .. "/" .. sent.end_seconds
            return click
        end
        local long = composition_state(7200)
        long.timeline.frames_per_second = 240
        offered(long)
        local large = composition_state(7200)
        large.scene.projects[1].id, large.scene.projects[1].frame = "p4k", { min_x = 0, min_y = 0, max_x = 3840,
            max_y = 2160 }
        large.timeline.project = "p4k"
        offered(large)
        offered(project_state(200, 100, { available = true, project = "p200", duration_seconds = 3600,
            frames_per_second = 1000 }))
        local hour = project_state(1920, 1080, { available = true, project = "p1920", duration_seconds = 3600,
            frames_per_second = 60 })
        local click = offered(hour)
        local steps = { { "export.format.png" }, { "export.2.scale" }, { "export.format.mp4" },
            { "export.width", typed("1920") }, { "export.height", typed("1080") }, { "export.end_seconds", typed("20") },
            { "export.width", typed("3840") } }
        for _, step in ipairs(steps) do
            local _, view = click(step[1], step[2])
            out[#out + 1] = fields(view)
        end
        long.export_presets = { { id = "uhd", name = "UHD", category = "Video", width = 3840, height = 2160,
            fps = 60 } }
        _, click = frame(long, export.overlay)
        local _, view = click("export.uhd.apply")
        out[#out + 1] = fields(view)
        return table.concat(out, " ; "))lua"),
              "640x360 @ 240.00 [0..4166.66] - sends 240.0/4166.66 ; "
              "3840x2160 @ 30.00 [0..2209.33] - sends 30.0/2209.33 ; "
              "200x100 @ 240.00 [0..3600.00] - sends 240.0/3600.0 ; "
              "1920x1080 @ 60.00 [0..3600.00] - sends 60.0/3600.0 ; 1920x1080 @ 60.00 [0..3600.00] - ; "
              "3840x2160 @ 60.00 [0..3600.00] 2x ; 3840x2160 @ 60.00 [0..1104.66] - ; "
              "1920x2160 @ 60.00 [0..2209.33] - ; 1920x1080 @ 60.00 [0..3600.00] - ; 1920x1080 @ 60.00 [0..20] - ; "
              "3840x1080 @ 60.00 [0..20] - ; 3840x2160 @ 60 [0..1104.66] -");
}

TEST_F(ExportPanel, OffersPathTracingForThreeDimensionalRenderedFormats) {
    EXPECT_EQ(run(R"lua(
        local state = composition_state(2)
        export.open(state)
        local view, click = frame(state, export.overlay)
        local out = { tostring(find(view, "export.ray_samples")) }
        _, view = click("export.ray_tracing", { changed = true, checked = true })
        _, view = click("export.ray_samples", typed("0"))
        out[#out + 1] = tostring(find(view, "export.start").enabled)
        click("export.ray_samples", typed("16"))
        local sent = click("export.start")[1]
        out[#out + 1] = string.format("%s %d/%d denoise=%s", tostring(sent.ray_tracing), sent.ray_samples,
            sent.ray_bounces, tostring(sent.ray_denoise))
        return table.concat(out, " ; "))lua"),
              "nil ; false ; true 16/3 denoise=true");
}

// The line of a running export reads in the interface's language, its stage with it.
TEST_F(ExportPanel, TellsTheRunningExportInTheInterfacesLanguage) {
    EXPECT_EQ(run(R"lua(
        local out = {}
        for _, language in ipairs({ "en", "es", "fr", "de" }) do
            local state = project_state(100, 100)
            state.language = language
            export.open(state)
            state.export = { state = "running", stage = "encode", completed_frames = 12, total_frames = 300,
                current_frame_progress = 0.45, warnings = {}, project = "p100", composition = false }
            local line = texts(find(frame(state, export.overlay), "export.settings")):match("[^|]* / 300[^|]*")
            out[#out + 1] = language .. " " .. tostring(line)
        end
        return table.concat(out, " ; "))lua"),
              "en encode: 12 / 300  (45% of current frame) ; es codificación: 12 / 300  (45% del fotograma actual) ; "
              "fr encodage : 12 / 300  (45 % de l’image en cours) ; de Kodieren: 12 / 300  (45% des aktuellen Frames)");
}

TEST_F(ExportPanel, FollowsTheRunningExportAndItsOutcome) {
    EXPECT_EQ(run(R"lua(
        local state = project_state(100, 100)
        export.open(state)
        local _, click = frame(state, export.overlay)
        click("export.format.gif")
        -- A status that names no stage is rendering; one that names it is shown by its own word.
        state.export = { state = "running", completed_frames = 12, total_frames = 300,
            current_frame_progress = 0.45, warnings = {}, project = "p100", composition = false }
        local view, again = frame(state, export.overlay)
        local progress = find(view, "export.progress")
        local out = { texts(find(view, "export.settings")):match("render: [^|]*"),
            string.format("%.5f", progress.value), tostring(progress.enabled),
            tostring(find(view, "export.format.mp4").enabled), tostring(find(view, "export.loop_playback").enabled),
            tostring(find(view, "export.start").enabled), types(again("export.cancel")) }
        state.export = { state = "running", stage = "starting", completed_frames = 0, total_frames = 0,
            current_frame_progress = 0, warnings = {}, project = "p100", composition = false }
        out[#out + 1] = texts(find(frame(state, export.overlay), "export.settings")):match("starting: [^|]*")
        state.export = { state = "finished", message = "Export completed", destination = "/tmp/a.gif",
            warnings = { "decoding media 'clip' failed" }, project = "p100", composition = false }
        view = frame(state, export.overlay)
        out[#out + 1] = texts(find(view, "export.settings")):match("Export completed.*")
        state.export = { state = "failed", message = "", diagnostic_code = "encoder_missing", warnings = {},
            project = "p100", composition = false }
        view = frame(state, export.overlay)
        out[#out + 1] = texts(find(view, "export.settings")):match("Export failed.*")
        return table.concat(out, " ; "))lua"),
              "render: 12 / 300  (45% of current frame) ; 0.04150 ; false ; false ; true ; false ; cancel_export ; "
              "starting: 0 / 0 ; "
              "Export completed|/tmp/a.gif|decoding media 'clip' failed ; Export failed|encoder_missing");
}

// A GIF that plays slower than asked says at what rate it was written, in the language of the panel.
TEST_F(ExportPanel, NamesTheRateAFinishedExportWasWrittenAtWhenSlowerThanAsked) {
    EXPECT_EQ(run(R"lua(
        local state = project_state(100, 100)
        export.open(state)
        local out = {}
        for _, case in ipairs({ { "en", 40 }, { "es", 39.6 }, { "fr", 40 }, { "de", 49.8 } }) do
            state.language = case[1]
            state.export = { state = "finished", message = "Export completed", destination = "/tmp/a.gif",
                warnings = {}, project = "p100", composition = false, rate_asked = 60, rate_written = case[2] }
            local text = texts(find(frame(state, export.overlay), "export.settings"))
            out[#out + 1] = text:match("/tmp/a.gif|([^|]*)") or text
        end
        return table.concat(out, " ; "))lua"),
              "Written at 40 fps, not 60: a GIF frame lasts at least 20 ms. ; "
              "Escrito a 39.6 fps, no a 60: un fotograma de GIF dura al menos 20 ms. ; "
              "Écrit à 40 fps, et non 60 : une image de GIF dure au moins 20 ms. ; "
              "Mit 49.8 fps statt 60 geschrieben: Ein GIF-Bild dauert mindestens 20 ms.");
}

// The outcome is a line of small text, so it keeps a text's contrast against the panel in both themes; and a
// success is told from a failure by its colour too, whose hue stands well apart from the failure's red.
TEST_F(ExportPanel, TheOutcomeReadsOnEitherThemeAndASuccessIsNotColouredAsAFailure) {
    EXPECT_EQ(
        run(R"lua(
        local theme = require("ui.theme")
        local function luminance(c)
            local function linear(v) return v <= 0.04045 and v / 12.92 or ((v + 0.055) / 1.055) ^ 2.4 end
            return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b)
        end
        local function hue(c)
            local high, low = math.max(c.r, c.g, c.b), math.min(c.r, c.g, c.b)
            if high == low then return 0 end
            local turn
            if high == c.r then turn = (c.g - c.b) / (high - low)
            elseif high == c.g then turn = 2 + (c.b - c.r) / (high - low)
            else turn = 4 + (c.r - c.g) / (high - low) end
            return (turn * 60) % 360
        end
        local out = {}
        for _, name in ipairs({ "dark", "light" }) do
            local state = project_state(100, 100)
            state.theme = name
            export.open(state)
            local function shown(outcome, text)
                state.export = outcome
                local found
                each_node(frame(state, export.overlay), function(node)
                    if node.text == text then found = node.style.foreground end
                end)
                return found
            end
            local success = shown({ state = "finished", message = "Export completed", destination = "/tmp/a.gif",
                warnings = {}, project = "p100", composition = false }, "Export completed")
            local failure = shown({ state = "failed", message = "", diagnostic_code = "encoder_missing",
                warnings = {}, project = "p100", composition = false }, "Export failed")
            local panel = luminance(theme.colors(state).panel)
            for _, outcome in ipairs({ { "success", success }, { "failure", failure } }) do
                local text = luminance(outcome[2])
                local ratio = (math.max(text, panel) + 0.05) / (math.min(text, panel) + 0.05)
                out[#out + 1] = name .. " " .. outcome[1] .. (ratio >= 4.5 and " reads" or string.format(" %.2f", ratio))
            end
            local apart = math.abs(hue(success) - hue(failure))
            apart = math.min(apart, 360 - apart)
            out[#out + 1] = name .. (apart >= 60 and " apart" or string.format(" %.0f degrees", apart))
        end
        return table.concat(out, ", "))lua"),
        "dark success reads, dark failure reads, dark apart, light success reads, light failure reads, light apart");
}

// An outcome and its warnings belong to the target they were made for: another project, or the composition of
// the same project, shows none of them, and an export running for another target is named.
TEST_F(ExportPanel, ShowsAnOutcomeOnlyBesideItsTarget) {
    EXPECT_EQ(run(R"lua(
        local function both(width)
            local state = project_state(width, 100)
            state.scene.projects[2] = { id = "p100", name = "Intro", has_3d = false,
                frame = { min_x = 0, min_y = 0, max_x = 100, max_y = 100 } }
            return state
        end
        local finished = { state = "finished", message = "Export completed", destination = "/tmp/intro.json",
            warnings = { "3D lights are omitted from Lottie JSON" }, project = "p100", composition = false }
        local out = {}
        local function shown(state)
            state.export = finished
            export.open(state)
            local text = texts(find(frame(state, export.overlay), "export.settings"))
            out[#out + 1] = text:match("Export completed[^;]*") or "-"
        end
        shown(both(100))
        shown(both(640))
        local composition = composition_state(2)
        composition.scene.projects[1].id, composition.timeline.project = "p100", "p100"
        shown(composition)
        local other = both(640)
        other.export = { state = "running", stage = "render", completed_frames = 3, total_frames = 30,
            current_frame_progress = 0, warnings = {}, project = "p100", composition = false }
        local text = texts(find(frame(other, export.overlay), "export.settings"))
        out[#out + 1] = text:match("Exporting[^|]*|render: [^|]*") or text
        other.language, other.export.composition = "de", true
        text = texts(find(frame(other, export.overlay), "export.settings"))
        out[#out + 1] = text:match("Die Komposition[^|]*") or text
        return table.concat(out, " ; "))lua"),
              "Export completed|/tmp/intro.json|3D lights are omitted from Lottie JSON ; - ; - ; "
              "Exporting \u201CIntro\u201D|render: 3 / 30 ; "
              "Die Komposition von \u201EIntro\u201C wird exportiert");
}

TEST_F(ExportPanel, AppliesDeliveryPresetsFoundBySearch) {
    EXPECT_EQ(run(R"lua(
        local state = project_state(100, 100)
        state.export_presets = {
            { id = "story", name = "Story", category = "Social", width = 1080, height = 1920, fps = 30,
              fixed_duration_seconds = 15, supports_looping = false },
            { id = "banner", name = "Web banner", category = "Web", width = 728, height = 90, fps = 24,
              supports_looping = true },
        }
        export.open(state)
        local view, click = frame(state, export.overlay)
        _, view = click("export.preset_search", typed("  WEB "))
        local list = find(view, "export.preset_list")
        local out = { #list.children .. ":" .. texts(list) }
        _, view = click("export.preset_search", typed("1080x1920"))
        _, view = click("export.story.apply")
        out[#out + 1] = fields(view) .. " loop=" .. tostring(find(view, "export.loop_playback"))
        return table.concat(out, " ; "))lua"),
              "1:Web banner  728x90 @ 24fps ; 1080x1920 @ 30 [0..15.00] - loop=nil");
}

TEST_F(ExportPanel, TheToolbarButtonOpensTheWindowForATarget) {
    EXPECT_EQ(run(R"lua(
        local none = { theme = "dark", selection = { kind = "none" }, scene = { projects = {} } }
        local button = frame(none, export.toolbar_button)
        local greyed = require("ui.theme").colors(none).text_disabled
        local out = { button.id, tostring(button.enabled), button.style.tooltip, tostring(export.overlay(none)),
            tostring(button.style.foreground.r == greyed.r and button.style.foreground.g == greyed.g) }
        local state = project_state(100, 100)
        out[#out + 1] = tostring(frame(state, export.overlay))
        local view, click = frame(state, export.toolbar_button)
        out[#out + 1] = view.style.tooltip .. " " .. tostring(view.enabled)
        click("shell.top_export")
        local window = frame(state, export.overlay)
        out[#out + 1] = window ~= nil and find(window, "export.start").text
        out[#out + 1] = frame(composition_state(2), export.toolbar_button).style.tooltip
        return table.concat(out, " ; "))lua"),
              "shell.top_export ; false ; Select a project or composition to export ; nil ; true ; "
              "nil ; Export selected project true ; Export... ; Export selected composition");

    // The main menu's item is there to open the same window, and is only enabled when the button is.
    EXPECT_EQ(run(R"lua(
        local menu = require("toolbar.menu")
        local function build(s) return ui.commands({ menu.view(s), menu.overlay(s) }) end
        local out = {}
        for _, state in ipairs({ { theme = "dark", selection = { kind = "none" }, scene = { projects = {} } },
            project_state(100, 100) }) do
            state.viewport = { width = 800, height = 600 }
            local _, click = frame(state, build)
            local _, view = click("menu.toggle")
            out[#out + 1] = tostring(export.has_target(state)) .. " "
                .. tostring(find(view, "commands.export.action").enabled)
            click("menu.toggle")
        end
        return table.concat(out, " ; "))lua"),
              "false false ; true true");

    // The window's key reaches the panel as a flag of the next frame's state.
    EXPECT_EQ(run(R"lua(
        local state = project_state(100, 100)
        state.open_export = true
        return tostring(frame(state, export.overlay) ~= nil))lua"),
              "true");
}

} // namespace
} // namespace corvane::editor::test
