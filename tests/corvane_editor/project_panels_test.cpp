#include "panel_fixture.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace corvane::editor::test {
namespace {

using testing::HasSubstr;

class ProjectPanels : public testing::Test {
protected:
    std::string run(std::string_view body) { return run_panel_lua(runtime, body); }

    ScriptRuntime runtime = loaded_runtime();
};

TEST_F(ProjectPanels, NewProjectOffersPresetsAndChecksACustomSize) {
    EXPECT_EQ(
        run(R"lua(
        local new_project = require("toolbar.new_project")
        local state = { theme = "dark" }
        if new_project.overlay(state) ~= nil then return "open at start" end
        new_project.open()
        local view, click = frame(state, new_project.overlay)
        local out = { view.id, find(view, "new_project.youtube_video.select").selected and "youtube" or "?",
            find(view, "new_project.project_name").value, texts(find(view, "new_project.create").enabled and view) }
        local _, after = click("new_project.pinterest_pin.select")
        _, after = click("new_project.custom.select")
        out[#out + 1] = find(after, "new_project.width").value .. "x" .. find(after, "new_project.height").value
        return table.concat(out, " ; "))lua"),
        "shell.new_project ; youtube ; Untitled ; New project|Untitled|Canvas size|YouTube Video\n1920 x "
        "1080|YouTube Shorts\n1080 x 1920|Instagram Post\n1080 x 1080|Instagram Portrait\n1080 x "
        "1350|Instagram Story\n1080 x 1920|Facebook Reel\n1080 x 1920|TikTok\n1080 x 1920|Pinterest Pin\n1000 x "
        "1500|X / Twitter Post\n1600 x 900|LinkedIn Post\n1200 x 627|LinkedIn Portrait\n1080 x 1350|Custom\nEnter "
        "dimensions|1920 x 1080 px|Cancel|Create ; 1000x1500");

    // Typed sizes: the footer, the colour of its message, whether "Create" works, and what it sends.
    EXPECT_EQ(run(R"lua(
        local new_project = require("toolbar.new_project")
        local theme = require("ui.theme")
        local state = { theme = "dark" }
        new_project.open()
        local view, click = frame(state, new_project.overlay)
        click("new_project.custom.select")
        local out = {}
        for _, case in ipairs({ { "15", "100" }, { "16385", "100" }, { "0x800", " 1080 " }, { "100.5", "100" },
            { "abc", "100" }, { "16", "16384" } }) do
            click("new_project.width", { changed = true, text = case[1] })
            local actions
            actions, view = click("new_project.height", { changed = true, text = case[2] })
            local footer = find(view, "new_project.cancel") and view
            local create = find(view, "new_project.create")
            local labels = texts(footer)
            local summary = labels:match("|([^|]*px[^|]*)|Cancel") or labels:match("|(Enter whole[^|]*)|Cancel")
            local sent = click("new_project.create")
            out[#out + 1] = case[1] .. ":" .. tostring(summary) .. ":" .. tostring(create.enabled) .. ":"
                .. (sent[1] and (sent[1].width .. "x" .. sent[1].height) or "-")
            new_project.open()
            view, click = frame(state, new_project.overlay)
        end
        return table.concat(out, " ; "))lua"),
              "15:Enter a size from 16 to 16384 px:false:- ; 16385:Enter a size from 16 to 16384 px:false:- ; "
              "0x800:2048 x 1080 px:true:2048x1080 ; 100.5:Enter whole pixels from 16 to 16384:false:- ; "
              "abc:Enter a size from 16 to 16384 px:false:- ; 16:16 x 16384 px:true:16x16384");
}

TEST_F(ProjectPanels, NewProjectSendsTheNameAsTypedButNotABlankOne) {
    EXPECT_EQ(run(R"lua(
        local new_project = require("toolbar.new_project")
        local state = {}
        new_project.open()
        local _, click = frame(state, new_project.overlay)
        local _, view = click("new_project.project_name", { changed = true, text = "   " })
        local blank = tostring(find(view, "new_project.create").enabled) .. ":" .. #click("new_project.create")
        click("new_project.project_name", { changed = true, text = " Poster " })
        click("new_project.project_name", { changed = true })
        local sent = click("new_project.create")
        local closed = new_project.overlay(state) == nil
        return blank .. " ; [" .. sent[1].name .. "] " .. math.type(sent[1].width) .. " " .. tostring(closed))lua"),
              "false:0 ; [ Poster ] integer true");
}

} // namespace
} // namespace corvane::editor::test
