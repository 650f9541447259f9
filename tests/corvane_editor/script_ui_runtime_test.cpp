#include "corvane_editor/script_ui/embedded_modules.hpp"
#include "script_ui_fixture.hpp"
#include "support/scratch_folder.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>

namespace corvane::editor::test {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;
using testing::StartsWith;

constexpr std::string_view working_main = R"lua(
local greeting = require("greeting")
return {
    render = function(state) loads = (loads or 0) + 1 return {} end,
    respond = function(state, events) return { actions = { { type = greeting } } } end,
}
)lua";

TEST(ScriptRuntime, LoadsTheEmbeddedScriptsSandboxedAndServesEveryModule) {
    ScriptRuntime runtime = loaded_runtime();
    ASSERT_TRUE(runtime.loaded);
    EXPECT_TRUE(runtime.scan.empty());
    EXPECT_EQ(run_lua(runtime, "return tostring(io or os or coroutine or debug or package.loadlib) .. "
                               "'|' .. package.cpath .. '|' .. package.path"),
              "nil||");
    for (const EmbeddedModule& module : embedded_modules()) {
        EXPECT_EQ(run_lua(runtime, fmt::format("return type(require('{}'))", module.name)), "table") << module.name;
        EXPECT_THAT(module.chunk_name, StartsWith("@embedded/"));
    }
    EXPECT_THAT(run_lua(runtime, "return require('main')"), HasSubstr("module 'main' not found"));
    EXPECT_THAT(run_lua(runtime, "return require('ui.absent')"), HasSubstr("module 'ui.absent' not found"));

    // A loaded runtime stays as it is, with what its modules keep.
    run_lua(runtime, "kept = 'still here' return ''");
    reload_script_runtime(runtime);
    EXPECT_EQ(run_lua(runtime, "return kept"), "still here");
}

TEST(ScriptRuntime, ServesTheModulesInTheirOrderUnderTheirChunkNames) {
    struct Row {
        std::string_view name;
        std::string_view chunk_name;
    };
    constexpr Row rows[] = {
        {"toolbar.component_library", "@embedded/toolbar/component_library.lua"},
        {"canvas", "@embedded/canvas/init.lua"},
        {"intent", "@embedded/intent.lua"},
        {"toolbar", "@embedded/toolbar/init.lua"},
        {"toolbar.actions", "@embedded/toolbar/actions.lua"},
        {"toolbar.debug", "@embedded/toolbar/debug.lua"},
        {"toolbar.export", "@embedded/toolbar/export.lua"},
        {"toolbar.font_library", "@embedded/toolbar/font_library.lua"},
        {"toolbar.generate_project", "@embedded/toolbar/generate_project.lua"},
        {"toolbar.generation_report", "@embedded/toolbar/generation_report.lua"},
        {"toolbar.hub", "@embedded/toolbar/hub.lua"},
        {"toolbar.import_report", "@embedded/toolbar/import_report.lua"},
        {"toolbar.menu", "@embedded/toolbar/menu.lua"},
        {"toolbar.masks", "@embedded/toolbar/masks.lua"},
        {"toolbar.new_project", "@embedded/toolbar/new_project.lua"},
        {"toolbar.primitives", "@embedded/toolbar/primitives.lua"},
        {"toolbar.properties", "@embedded/toolbar/properties.lua"},
        {"toolbar.resources", "@embedded/toolbar/resources.lua"},
        {"toolbar.presets", "@embedded/toolbar/presets.lua"},
        {"toolbar.status", "@embedded/toolbar/status.lua"},
        {"toolbar.timeline", "@embedded/toolbar/timeline.lua"},
        {"toolbar.templates", "@embedded/toolbar/templates.lua"},
        {"toolbar.three_d", "@embedded/toolbar/three_d.lua"},
        {"toolbar.tools", "@embedded/toolbar/tools.lua"},
        {"ui", "@embedded/ui/init.lua"},
        {"ui.icons", "@embedded/ui/icons.lua"},
        {"ui.i18n", "@embedded/ui/i18n.lua"},
        {"ui.components", "@embedded/ui/components.lua"},
        {"ui.theme", "@embedded/ui/theme.lua"},
    };
    // A long module may be split into submodules under its name.
    const auto modules = embedded_modules();
    std::size_t next = 0;
    for (const EmbeddedModule& module : modules) {
        if (next < std::size(rows) && module.name == rows[next].name) {
            EXPECT_EQ(module.chunk_name, rows[next].chunk_name);
            ++next;
            continue;
        }
        EXPECT_TRUE(std::ranges::any_of(rows, [&](const Row& row) {
            return module.name.starts_with(std::string(row.name) + ".");
        })) << module.name;
        EXPECT_EQ(
            module.chunk_name, "@embedded/" + [&] {
                std::string path(module.name);
                std::ranges::replace(path, '.', '/');
                return path + ".lua";
            }());
    }
    EXPECT_EQ(next, std::size(rows)) << "missing or out of order: " << (next < std::size(rows) ? rows[next].name : "");
    EXPECT_EQ(embedded_main_chunk().chunk_name, "@embedded/main.lua");
}

TEST(ScriptRuntime, ALoadFailsUnlessTheMainChunkGivesRenderAndRespondThatPassATrialFrame) {
    const auto load = [](std::string_view source) {
        auto loaded = load_script_main(ui_script::LuaState::create().value(), source, "@main.lua");
        return loaded ? std::string("loaded") : loaded.error();
    };
    EXPECT_EQ(load("return { render = function() return {} end, respond = function() return { actions = {} } end }"),
              "loaded");
    EXPECT_THAT(load("return { render = function() return {} end }"), HasSubstr("'respond': expected function"));
    EXPECT_THAT(load("return 4"), HasSubstr("expected table"));
    EXPECT_THAT(load("return {"), HasSubstr("main.lua:1:"));
    EXPECT_EQ(load("while true do end"), "Lua UI exceeded its per-call instruction budget");
    EXPECT_THAT(
        load("return { render = function() return { 1 } end, respond = function() return { actions = {} } end }"),
        HasSubstr("expected table"));
    EXPECT_THAT(load("return { render = function() return {} end, respond = function() return {} end }"),
                HasSubstr("'actions': expected table"));
    // The trial frame runs the real functions, with the minimal state.
    EXPECT_EQ(load("return { render = function(s) assert(s.timeline.available == false and s.scene and "
                   "s.active_tool == 'cursor') return {} end, respond = function(s, e) assert(#e == 0) "
                   "return { actions = { { type = 'undo' } } } end }"),
              "loaded");
}

class ScriptDirectory : public testing::Test {
protected:
    void SetUp() override {
        folder.write("main.lua", working_main);
        folder.write("greeting/init.lua", "return 'undo'");
        runtime.script_directory = folder.path();
    }

    std::string frame() {
        const auto intents = run_frame(runtime, SmallSnapshot{});
        if (!intents) return intents.error();
        return std::string(intent::intent_name(intents->at(0)));
    }

    void touch(const fs::path& name, int seconds_later) {
        fs::last_write_time(folder / name, fs::last_write_time(folder / name) + std::chrono::seconds(seconds_later));
    }

    corvane::test::ScratchFolder folder;
    ScriptRuntime runtime;
};

TEST_F(ScriptDirectory, ReloadsOnlyWhenALuaFileChangesAndKeepsTheOldScriptsWhenTheNewOnesFail) {
    EXPECT_EQ(frame(), "undo");
    EXPECT_EQ(run_lua(runtime, "return loads"), "2"); // The trial frame, then this one.
    EXPECT_EQ(frame(), "undo");
    EXPECT_EQ(run_lua(runtime, "return loads"), "3");
    folder.write("added.lua", "");
    EXPECT_EQ(frame(), "undo");
    EXPECT_EQ(run_lua(runtime, "return loads"), "2");

    folder.write("greeting/init.lua", "return 'redo'");
    touch("greeting/init.lua", 5);
    EXPECT_EQ(frame(), "redo");
    EXPECT_EQ(run_lua(runtime, "return loads"), "2");

    folder.write("greeting/init.lua", "return (");
    touch("greeting/init.lua", 10);
    EXPECT_EQ(frame(), "redo");
    EXPECT_THAT(runtime.last_error.value(), StartsWith("Lua reload failed: "));
    EXPECT_THAT(runtime.last_error.value(), HasSubstr("greeting/init.lua:1:"));

    // Files that are not Lua modules change nothing.
    folder.write("notes.LUA", "");
    folder.write("main.lua.bak", "");
    folder.write(".lua", "");
    EXPECT_EQ(frame(), "redo");

    folder.write("greeting/init.lua", "return 'undo'");
    touch("greeting/init.lua", 15);
    EXPECT_EQ(frame(), "undo");
    EXPECT_EQ(runtime.last_error, std::nullopt);
}

TEST_F(ScriptDirectory, WithoutAMainFileEveryFrameTriesAgain) {
    fs::remove(folder / "main.lua");
    EXPECT_THAT(frame(), StartsWith("Lua reload failed: cannot read "));
    EXPECT_THAT(frame(), HasSubstr("No such file or directory"));
    folder.write("main.lua", working_main);
    EXPECT_EQ(frame(), "undo");
}

TEST_F(ScriptDirectory, ScansNestedFoldersOnceThroughLinksAndSortsByPath) {
    folder.write("toolbar/init.lua", "return {}");
    folder.write("toolbar/deep/panel.lua", "return {}");
    fs::create_directory_symlink(folder.path(), folder / "toolbar" / "deep" / "loop");
    std::vector<ScriptFileStamp> scan;
    scan_script_directory(folder.path(), scan);
    std::ranges::sort(scan, {}, &ScriptFileStamp::path);
    std::vector<std::string> names;
    for (const ScriptFileStamp& stamp : scan) {
        names.push_back(fs::relative(stamp.path, folder.path()));
        EXPECT_TRUE(stamp.modified);
    }
    EXPECT_THAT(names,
                testing::ElementsAre("greeting/init.lua", "main.lua", "toolbar/deep/panel.lua", "toolbar/init.lua"));

    std::vector<ScriptFileStamp> missing;
    scan_script_directory(folder / "absent", missing);
    EXPECT_TRUE(missing.empty());
}

} // namespace
} // namespace corvane::editor::test
