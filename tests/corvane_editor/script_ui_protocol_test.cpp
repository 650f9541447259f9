#include "corvane_editor/script_ui/snapshot_checks.hpp"
#include "script_ui_fixture.hpp"
#include "support/scratch_folder.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace corvane::editor::test {
namespace {

using testing::HasSubstr;
using testing::StartsWith;

/// A runtime whose main module is `main`, from a script directory.
class Protocol : public testing::Test {
protected:
    void use_main(std::string_view main) {
        folder.write("main.lua", main);
        runtime.script_directory = folder.path();
        reload_script_runtime(runtime);
        ASSERT_EQ(runtime.last_error, std::nullopt);
    }

    std::string render() {
        const auto commands = render_script_ui(runtime, snapshot);
        return commands ? "rendered" : commands.error();
    }

    corvane::test::ScratchFolder folder;
    ScriptRuntime runtime;
    SmallSnapshot snapshot;
};

constexpr std::string_view modal_main = R"lua(
return {
    render = function(state)
        if state.editor_mode == "edit" then return {} end
        if state.editor_mode == "spin" then while true do end end
        if state.editor_mode == "caught" then while true do pcall(function() while true do end end) end end
        if state.editor_mode == "nothing" then return nil end
        if state.editor_mode == "two_canvases" then
            return { { type = "native", target = "canvas" }, { type = "native", target = "canvas" } }
        end
        if state.editor_mode == "hold" then
            local held = {}
            for i = 1, 24 do held[i] = ("x"):rep(1 << 20) end
            state.held = held
            return {}
        end
        return {}
    end,
    respond = function(state, events)
        last_events = events
        if state.editor_mode == "no_actions" then return {} end
        if state.editor_mode == "bad_intent" then return { actions = { { type = "undo" }, { type = "fly" } } } end
        return { actions = state.editor_mode == "hold" and { { type = "redo" } } or {} }
    end,
}
)lua";

TEST_F(Protocol, AnEndlessRenderFailsItsFrameOnlyAndTheNextFrameStartsAfresh) {
    use_main(modal_main);
    for (const char* endless : {"spin", "caught"}) {
        snapshot.editor_mode = endless;
        EXPECT_EQ(render(), "Lua render failed: Lua UI exceeded its per-call instruction budget") << endless;
        EXPECT_EQ(runtime.last_error, "Lua render failed: Lua UI exceeded its per-call instruction budget");
        EXPECT_EQ(respond_script_ui(runtime, {}).error(), "respond called without a successful begin_frame");
        snapshot.editor_mode = "edit";
        EXPECT_EQ(render(), "rendered");
        EXPECT_TRUE(respond_script_ui(runtime, {}).value().intents.empty());
    }
}

TEST_F(Protocol, PrefixesEachStageAndStoresTheMessage) {
    use_main(modal_main);
    snapshot.editor_mode = "nothing";
    EXPECT_EQ(render(), "Lua render failed: cannot convert nil for 'render': expected table");
    snapshot.editor_mode = "two_canvases";
    EXPECT_EQ(render(), "Lua render failed: native canvas rendered twice");
    snapshot.editor_mode = "edit";
    snapshot.refusal = "hub project metadata must be finite and bounded";
    EXPECT_EQ(render(), "Lua snapshot failed: hub project metadata must be finite and bounded");
    EXPECT_EQ(runtime.last_error, "Lua snapshot failed: hub project metadata must be finite and bounded");
    snapshot.refusal.reset();
    snapshot.extra = [](ui_script::TableWriter&) { ui_script::reject("no snapshot today"); };
    EXPECT_EQ(render(), "Lua snapshot failed: no snapshot today");

    snapshot.extra = nullptr;
    snapshot.editor_mode = "no_actions";
    ASSERT_EQ(render(), "rendered");
    EXPECT_EQ(respond_script_ui(runtime, {}).error(),
              "Lua response failed: cannot convert nil for 'actions': expected table");
    EXPECT_EQ(runtime.last_error, "Lua response failed: cannot convert nil for 'actions': expected table");
    EXPECT_EQ(respond_script_ui(runtime, {}).error(), "respond called without a successful begin_frame");
    EXPECT_EQ(runtime.last_error, "Lua response failed: cannot convert nil for 'actions': expected table");

    snapshot.editor_mode = "bad_intent";
    ASSERT_EQ(render(), "rendered");
    // The undo before the unknown action still reaches the editor.
    const auto answered = respond_script_ui(runtime, {});
    ASSERT_TRUE(answered) << answered.error();
    ASSERT_EQ(answered->intents.size(), 1u);
    EXPECT_EQ(intent::intent_name(answered->intents.front()), "undo");
    EXPECT_EQ(answered->error, "Lua response failed: unknown response action 'fly'");
    EXPECT_EQ(runtime.last_error, answered->error);
}

TEST_F(Protocol, TheSnapshotDoesNotCountAgainstTheScriptsMemory) {
    use_main(modal_main);
    const std::string large_name(40 << 20, 'n');
    snapshot.editor_mode = "hold";
    snapshot.extra = [&](ui_script::TableWriter& state) { state.set("large", large_name); };
    // The state table, which `render` filled, comes back to `respond`.
    const auto intents = run_frame(runtime, snapshot);
    ASSERT_TRUE(intents) << intents.error();
    EXPECT_EQ(intent::intent_name(intents->at(0)), "redo");
}

TEST_F(Protocol, HandsRespondOneEventPerResponseWithThePointerLast) {
    use_main(modal_main);
    WidgetResponse slider{.id = "inspector.opacity", .value = 0.25f, .visible_start = 3, .visible_end = 9};
    slider.bounds = ui::UiRect{1, 2, 11, 22};
    slider.drop_placement = ResponseDropPlacement::Inside;
    ASSERT_TRUE(run_frame(runtime, snapshot, {slider}));
    EXPECT_EQ(run_lua(runtime, R"lua(
        local function keys(t)
            local names = {}
            for key in pairs(t) do names[#names + 1] = key end
            table.sort(names)
            return table.concat(names, " ")
        end
        local slider, pointer = last_events[1], last_events[2]
        return #last_events .. " | " .. keys(slider) .. " | " .. keys(pointer) .. " | " ..
            ("%s %s %s %g %s %s"):format(math.type(slider.visible_start), slider.bounds.width, slider.value,
                slider.bounds.height, slider.drop_placement, tostring(slider.modifiers.shift)) .. " | " ..
            pointer.id .. " " .. pointer.point.x .. " " .. pointer.drag_delta.y)lua"),
              "2 | bounds changed clicked committed double_clicked drag_delta drag_started drop_placement focus_lost "
              "hovered id inserted modifiers pressed removed scroll_delta value visible_end visible_start | "
              "changed clicked committed double_clicked drag_delta drag_started focus_lost hovered id inserted "
              "modifiers point pressed removed scroll_delta | "
              "integer 10.0 0.25 20 inside false | __ui_pointer 5.0 0.0");
}

TEST_F(Protocol, AFrameAtRestShownTheSameStateReusesTheLastRender) {
    use_main(R"lua(
renders = 0
return {
    render = function(state)
        renders = renders + 1
        if state.editor_mode == "broken" then error("broken") end
        return { { type = "area", id = "count" .. renders, anchor = "left_top", margin = { x = 0, y = 0 },
                   child = { type = "label", text = state.editor_mode } } }
    end,
    respond = function(state, events) return { actions = {} } end,
}
)lua");
    // The area's id says which call to `render` made the commands, and `renders` how many calls there were.
    const auto frame = [&](bool settled) {
        bool reused = false;
        const auto commands = render_script_ui(runtime, snapshot, settled, reused);
        if (!commands) return commands.error();
        if (commands->size() != 1 || !std::holds_alternative<ui_script::AreaCommand>(commands->front()))
            return std::string("unexpected commands");
        return std::get<ui_script::AreaCommand>(commands->front()).id + (reused ? " reused" : " rendered") + " after " +
               run_lua(runtime, "return 'count' .. renders");
    };
    const auto rendered = [](const std::string& result) { return result.substr(0, result.find(' ')); };
    const std::string first = frame(true);
    EXPECT_EQ(first, rendered(first) + " rendered after " + rendered(first));
    EXPECT_EQ(frame(true), rendered(first) + " reused after " + rendered(first));
    ASSERT_TRUE(respond_script_ui(runtime, {}));
    const std::string unsettled = frame(false);
    EXPECT_EQ(unsettled, rendered(unsettled) + " rendered after " + rendered(unsettled));
    EXPECT_NE(rendered(unsettled), rendered(first));
    snapshot.extra = [](ui_script::TableWriter& state) { state.set("notice", std::string("saved")); };
    const std::string changed = frame(true);
    EXPECT_EQ(changed, rendered(changed) + " rendered after " + rendered(changed));
    EXPECT_NE(rendered(changed), rendered(unsettled));
    EXPECT_EQ(frame(true), rendered(changed) + " reused after " + rendered(changed));
    // Again from the commands that the first reuse decoded.
    EXPECT_EQ(frame(true), rendered(changed) + " reused after " + rendered(changed));
    snapshot.extra = [](ui_script::TableWriter& state) { state.set("notice", std::string("failed")); };
    EXPECT_THAT(frame(true), testing::Not(HasSubstr("reused")));
    // A failed render leaves nothing to reuse.
    snapshot.editor_mode = "broken";
    EXPECT_THAT(frame(true), HasSubstr("broken"));
    snapshot.editor_mode = "edit";
    EXPECT_THAT(frame(true), HasSubstr(" rendered "));
    EXPECT_THAT(frame(true), HasSubstr(" reused "));
}

TEST(ScriptRuntimeUnavailable, ReportsTheFailedLoadEveryFrame) {
    corvane::test::ScratchFolder empty;
    ScriptRuntime runtime;
    runtime.script_directory = empty.path();
    for (int frame = 0; frame < 2; ++frame) {
        const auto commands = render_script_ui(runtime, SmallSnapshot{});
        EXPECT_THAT(commands.error(), StartsWith("Lua reload failed: cannot read "));
        EXPECT_EQ(runtime.last_error, commands.error());
        EXPECT_EQ(respond_script_ui(runtime, {}).error(), "respond called without a successful begin_frame");
    }
}

TEST(SnapshotChecks, BoundTheInputsOfTheSnapshot) {
    EXPECT_TRUE(check_snapshot_viewport({0, 0, 1, 0}));
    EXPECT_FALSE(check_snapshot_viewport({100, 100, 0, 0}));
    EXPECT_FALSE(check_snapshot_viewport({-1, 100, 1, 0}));
    EXPECT_EQ(check_snapshot_viewport({NAN, 100, 1, 0}).error(),
              "snapshot viewport dimensions must be finite and non-negative, and scale_factor must be positive");

    const std::string id_128(128, 'i');
    const std::string id_129(129, 'i');
    const PreviewMetadata preview{.id = id_128, .width = 16, .height = 9};
    const std::vector recent(12, preview);
    const std::vector showcase(96, preview);
    EXPECT_TRUE(check_hub_previews(recent, showcase));
    EXPECT_FALSE(check_hub_previews(std::vector(13, preview), showcase));
    EXPECT_EQ(check_hub_previews(recent, std::vector(97, preview)).error(),
              "hub project metadata must be finite and bounded");
    for (const PreviewMetadata& bad :
         {PreviewMetadata{.id = id_129, .width = 16, .height = 9}, PreviewMetadata{.id = "", .width = 16, .height = 9},
          PreviewMetadata{.id = "a", .width = 0, .height = 9},
          PreviewMetadata{.id = "a", .width = 16, .height = 9, .duration_seconds = -1}})
        EXPECT_FALSE(is_showable_preview(bad)) << bad.id;
    EXPECT_TRUE(is_showable_preview(preview));

    EXPECT_TRUE(check_snapshot_playback(0, 0.1));
    EXPECT_TRUE(check_snapshot_playback(3, 4));
    EXPECT_FALSE(check_snapshot_playback(0, 0.09));
    EXPECT_EQ(check_snapshot_playback(0, 4.01).error(),
              "snapshot playback time_seconds and rate must be finite and within range");
    EXPECT_FALSE(check_snapshot_playback(-1, 1));
}

} // namespace
} // namespace corvane::editor::test
