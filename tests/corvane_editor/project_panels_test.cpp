#include "corvane_ui/interaction/interaction_pass.hpp"
#include "corvane_ui/layout/ui_layout.hpp"
#include "corvane_ui_gpu/font/ui_fonts.hpp"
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

TEST_F(ProjectPanels, HubLaysOutItsGridsForTheWindowAndOpensWhatIsClicked) {
    EXPECT_EQ(run(R"lua(
        local hub = require("toolbar.hub")
        local function entry(id, w, h, d) return { id = id, name = "N\n" .. id, file_name = id .. ".lumenfold",
            width = w, height = h, duration_seconds = d } end
        local function state(width, recent, showcase, can_return)
            return { viewport = { width = width, height = 700 }, hub = { visible = true, can_return = can_return,
                recent_documents = recent, showcase_projects = showcase } }
        end
        local out = {}
        -- Tile widths and rows for a 1000 and a 600 wide window (widened to 720), and the empty states.
        for _, width in ipairs({ 1000, 600 }) do
            local s = state(width, { entry("a", 1920, 1079.5, -1), entry("b", 100, 100, 2.25), entry("c", 1, 1, 0) },
                {}, false)
            local view = frame(s, hub.view)
            local a = find(view, "hub.a.preview")
            out[#out + 1] = width .. ":" .. a.style.frame.width .. "x" .. a.style.frame.height
            out[#out + 1] = texts(find(view, "hub.a.open") and view):match("N a|[^|]*|[^|]*")
            out[#out + 1] = tostring(find(view, "hub.return_to_project") ~= nil) .. ","
                .. tostring(find(view, "hub.empty_new") ~= nil) .. "," .. tostring(texts(view):find("No showcase") ~= nil)
        end
        local s = state(1600, {}, { entry("x", 10, 10, 1), entry("x", 10, 10, 1) }, true)
        local view, click = frame(s, hub.view)
        out[#out + 1] = texts(view):match("(%d+ projects)") .. "," .. tostring(find(view, "hub.empty_new") ~= nil)
            .. "," .. tostring(find(view, "hub.return_to_project") ~= nil)
        out[#out + 1] = types(click("hub.showcase.x.open")) .. ":" .. click("hub.showcase.x.preview")[1].showcase
        out[#out + 1] = types(click("hub.return_to_project")) .. "," .. types(click("hub.open_document"))
            .. "," .. types(click("hub.empty_open"))
        local _, after = click("hub.new_document")
        out[#out + 1] = tostring(find(after, "shell.new_project") ~= nil)
        out[#out + 1] = texts(frame(state(1600, { entry("a", 1, 1, 0) }, {}, false), hub.view)):match("(%d+ projects?)")
        -- An empty list still being read says so, and not that the build has none.
        local loading = state(1600, {}, {}, false)
        loading.hub.showcase_loading = true
        out[#out + 1] = tostring(texts(frame(loading, hub.view)):match("Loading the showcase projects[^|]*")) .. ","
            .. tostring(texts(frame(loading, hub.view)):find("No showcase") ~= nil)
        return table.concat(out, " ; "))lua"),
              "1000:339.0x189.84 ; N a|a.lumenfold|1920 × 1080  ·  0.0s ; false,false,true ; 600:418.0x234.08 ; N "
              "a|a.lumenfold|1920 × 1080  ·  0.0s ; false,false,true ; 0 projects,true,true ; "
              "instantiate_showcase_project:x ; hide_project_hub,open_document,open_document ; true ; 1 project ; "
              "Loading the showcase projects…,false");
}

TEST_F(ProjectPanels, HubAndMenuChooseTheLanguageAndTheMenuItsCommands) {
    const auto clicked = [](std::string id) { return WidgetResponse{.id = std::move(id), .clicked = true}; };
    SmallSnapshot snapshot;
    snapshot.hub_visible = true;
    ASSERT_TRUE(run_frame(runtime, snapshot, {clicked("hub.language.trigger")}));
    auto intents = run_frame(runtime, snapshot, {clicked("hub.language.de.option")});
    ASSERT_TRUE(intents) << intents.error();
    ASSERT_EQ(intents->size(), 1u);
    EXPECT_EQ(intents->at(0).get_if<intent::SetLanguage>()->language, editor_core::Language::German);

    // Each item closes the menu and sends its intent, through the real decoder.
    snapshot.hub_visible = false;
    struct Item {
        std::string submenu, id;
        std::string_view intent;
    };
    const Item items[] = {
        {"", "commands.project_hub.action", "show_project_hub"},
        {"", "commands.save_document_as.action", "save_document_as"},
        {"", "commands.review.action", "export_review_package"},
        {"commands.import", "commands.import.image.action", "import_image"},
        {"commands.import", "commands.import.font_library.action", "load_font_catalog"},
        {"commands.edit_more", "commands.edit_more.send_back.action", "move_selection_in_layer_order"},
    };
    const auto menu_shown = [&] {
        const auto commands = render_script_ui(runtime, snapshot);
        return commands && std::ranges::any_of(*commands, [](const auto& command) {
                   const auto* area = std::get_if<ui_script::AreaCommand>(&command);
                   return area && area->id == "shell.menu";
               });
    };
    for (const Item& item : items) {
        ASSERT_TRUE(run_frame(runtime, snapshot, {clicked("menu.toggle")}));
        EXPECT_TRUE(menu_shown()) << item.id;
        if (!item.submenu.empty()) {
            ASSERT_TRUE(run_frame(runtime, snapshot, {clicked(item.submenu + ".trigger")}));
        }
        intents = run_frame(runtime, snapshot, {clicked(item.id)});
        ASSERT_TRUE(intents) << intents.error();
        ASSERT_EQ(intents->size(), 1u) << item.id;
        EXPECT_EQ(intent::intent_name(intents->at(0)), item.intent) << item.id;
        EXPECT_FALSE(menu_shown()) << item.id;
    }
}

// The sidebar's texts are drawn whole in each language, measured with the interface's own font: a label too long
// for the sidebar's width would end in an ellipsis.
TEST_F(ProjectPanels, TheHubSidebarShowsItsTextsWholeInEveryLanguage) {
    const auto fonts = ui_gpu::UiFonts::create();
    ASSERT_TRUE(fonts);
    for (const char* language : {"en", "es", "fr", "de"}) {
        SmallSnapshot snapshot;
        snapshot.hub_visible = true;
        snapshot.language = language;
        const auto layout = lay_out_frame(runtime, snapshot, {0, 0, snapshot.width, snapshot.height}, *fonts);
        ASSERT_TRUE(layout) << layout.error();
        int sidebar_labels = 0;
        for (const ui::LayoutNode& node : layout->nodes) {
            const ui::Label* label = node.as<ui::Label>();
            if (label == nullptr || label->text.empty() || node.rect.x1 > 252) continue;
            ++sidebar_labels;
            const float room = node.rect.inset(node.style.padding).width();
            EXPECT_LE(fonts->measure_ui_text(label->text, node.text_style).width, room + 0.5f)
                << language << ": " << label->text;
        }
        EXPECT_GE(sidebar_labels, 4) << language;
    }
}

TEST_F(ProjectPanels, MenuClosesOutsideAndInAnimateModeShowsNoSubmenus) {
    EXPECT_EQ(run(R"lua(
        local menu = require("toolbar.menu")
        local function build(s) return ui.commands({ menu.view(s), menu.overlay(s) }) end
        local state = { editor_mode = "animate", viewport = { width = 800, height = 600 }, theme = "dark" }
        local view, click = frame(state, build)
        local out = { tostring(#view) }
        _, view = click("menu.toggle")
        out[#out + 1] = #view .. ":" .. tostring(find(view, "commands.new.trigger") == nil and
            find(view, "commands.import.trigger") == nil and find(view, "commands.edit_more.trigger") == nil)
        local actions
        actions, view = click("menu_dismiss")
        out[#out + 1] = #actions .. ":" .. #view
        click("menu.toggle")
        actions, view = click("commands.preferences.action")
        out[#out + 1] = #view .. ":" .. tostring(find(view, "preferences.window") ~= nil)
        out[#out + 1] = types(click("preferences.theme.dark")) .. "|" .. types(click("preferences.theme.light"))
        state.theme = "light"
        click("nothing")
        out[#out + 1] = types(click("preferences.theme.dark"))
        click("menu.toggle")
        state.dismiss_overlays = true
        _, view = click("nothing")
        out[#out + 1] = tostring(#view)
        return table.concat(out, " ; "))lua"),
              "1 ; 3:true ; 0:1 ; 2:true ; |toggle_theme ; toggle_theme ; 2");
}

TEST_F(ProjectPanels, FontLibraryLoadsOnceFiltersAndAddsTheNearestFace) {
    EXPECT_EQ(run(R"lua(
        local library = require("toolbar.font_library")
        local out = {}
        for _, catalog in ipairs({ false, { state = "" }, { state = "loading" }, { state = "ready" },
            { state = "failed" } }) do
            local opened = library.open({ font_catalog = catalog or nil })
            out[#out + 1] = opened and opened.type or "-"
        end
        out[#out + 1] = library.default_weight({ 100, 300, 500, 700 }) .. "," .. library.default_weight({})
            .. "," .. library.default_weight({ 300, 500 }) .. "," .. library.default_style({ "italic" })
            .. "," .. library.default_style({ "italic", "normal" })
        return table.concat(out, " "))lua"),
              "load_font_catalog load_font_catalog - - load_font_catalog 300,400,300,italic,normal");

    EXPECT_EQ(run(R"lua(
        local library = require("toolbar.font_library")
        local function font(id, family, category) return { id = id, family = family, category = category,
            subset = "latin", weights = { 300, 500 }, styles = { "normal" } } end
        local state = { font_catalog = { state = "ready", message = "Font added to this project", downloading_id = "",
            fonts = { font("inter", "Inter", "sans-serif"), font("pct", "100% Grotesk", "sans-serif"),
                font("lora", "Lora", "serif"), font("dot", "Dot.Matrix", "display"), font("lora", "Lora", "serif") } } }
        library.open(state)
        local view, click = frame(state, library.overlay)
        local function families(v)
            local list = {}
            local listed = find(v, "font_library.font_list")
            for _, row in ipairs(listed and listed.children or {}) do list[#list + 1] = row.children[1].children[1].text end
            return #list > 0 and table.concat(list, ",") or texts(v):match("No fonts match this search") or "?"
        end
        local out = { families(view), tostring(texts(view):find("Font added to this project", 1, true) ~= nil) }
        for _, query in ipairs({ "  ", " IN", "%", ".", "zzz" }) do
            _, view = click("font_library.search", { changed = true, text = query })
            out[#out + 1] = families(view)
        end
        click("font_library.search", { changed = true, text = "" })
        _, view = click("font_library.serif.category")
        out[#out + 1] = families(view)
        click("font_library.all.category")
        local sent = click("font_library.inter.add")[1]
        out[#out + 1] = sent.type .. ":" .. sent.id .. ":" .. sent.family .. ":" .. sent.subset .. ":" .. sent.weight
            .. ":" .. sent.style
        state.font_catalog.downloading_id = "lora"
        _, view = click("none")
        out[#out + 1] = find(view, "font_library.lora.add").text .. "," .. tostring(find(view, "font_library.lora.add").enabled)
            .. "," .. find(view, "font_library.inter.add").text .. "," .. tostring(find(view, "font_library.inter.add").enabled)
            .. "," .. #click("font_library.inter.add")
        state.font_catalog = { state = "failed", message = "", fonts = {} }
        _, view = click("none")
        out[#out + 1] = texts(view):match("Could not load fonts") .. "," .. types(click("font_library.retry"))
            .. "," .. types(click("font_library.local"))
        click("font_library.close")
        out[#out + 1] = tostring(library.overlay(state))
        return table.concat(out, " ; "))lua"),
              "Inter,100% Grotesk,Lora,Dot.Matrix ; true ; Inter,100% Grotesk,Lora,Dot.Matrix ; Inter ; 100% Grotesk ; "
              "Dot.Matrix ; No fonts match this search ; Lora ; download_font:inter:Inter:latin:300:normal ; "
              "Adding,false,Add,false,0 ; Could not load fonts,load_font_catalog,import_font ; nil");
}

TEST_F(ProjectPanels, APointerReachesSubmenuItemsAboveTheDismissArea) {
    const auto clicked = [](std::string id) { return WidgetResponse{.id = std::move(id), .clicked = true}; };
    SmallSnapshot snapshot;
    snapshot.height = 600;
    ASSERT_TRUE(run_frame(runtime, snapshot, {clicked("menu.toggle")}));
    ASSERT_TRUE(run_frame(runtime, snapshot, {clicked("commands.edit_more.trigger")}));
    auto commands = render_script_ui(runtime, snapshot);
    ASSERT_TRUE(commands) << commands.error();
    const ui::UiRect window{0, 0, 1280, 600};
    const auto root = build_frame_root(*commands, window);
    ASSERT_TRUE(root) << root.error();
    const auto layout = ui::layout_tree(*root, window, ui::BuiltInTextMeasurer{});
    ASSERT_TRUE(layout) << format_layout_error(layout.error());

    // The last item sits inside the window, though the submenu opens low in it.
    const ui::LayoutNode* item = layout->find(ui::WidgetId::named("commands.edit_more.send_back.action"));
    ASSERT_NE(item, nullptr);
    EXPECT_LE(item->rect.y1, 600 - 7);
    EXPECT_GT(item->rect.x0, 252); // Beside the menu, not over it.

    const ui::UiVec2 centre = item->rect.center();
    ui::UiInteractionState interaction;
    ui::UiFrameInput input{.events = {ui::input::PointerMoved{centre}, ui::input::PointerButton{.position = centre},
                                      ui::input::PointerButton{.position = centre, .state = ui::PressState::Released}}};
    const ui::InteractionOutput output = ui::interaction_pass(interaction, input, *layout, ui::BuiltInTextMeasurer{});
    EXPECT_TRUE(ui::widget_state(output.states, item->id).clicked);
    EXPECT_FALSE(ui::widget_state(output.states, ui::WidgetId::named("menu_dismiss")).clicked);
}

TEST_F(ProjectPanels, ImportReportOpensForEachNewReportWithItsCountsAndEntries) {
    EXPECT_EQ(run(R"lua(
        local report = require("toolbar.import_report")
        local state = { theme = "dark", viewport = { width = 1200, height = 800 }, import_report = { generation = 0,
            source_name = "", native_count = 0, approximated_count = 0, flattened_count = 0, skipped_count = 0,
            missing_font_count = 0, missing_asset_count = 0, entries = {} } }
        local out = { tostring(report.overlay(state) == nil) }
        state.import_report = { generation = 1, source_name = "logo.svg", native_count = 12, approximated_count = 1,
            flattened_count = 0, skipped_count = 1, missing_font_count = 1, missing_asset_count = 0, entries = {
                { outcome = "approximated", code = "svg_gradient_spread", source_id = "shine",
                  message = "The gradient's reflect spread is drawn padded with its end colours" },
                { outcome = "skipped", code = "svg_filter_skipped", message = "A filter effect was left out" },
                { outcome = "missing_font", code = "svg_font_missing", source_id = "title", message = "No font" } } }
        local view, click = frame(state, report.overlay)
        out[#out + 1] = view.id .. " ; " .. texts(view)
        _, view = click("import_report.close")
        out[#out + 1] = tostring(view == nil)
        -- The same report stays closed; the next one opens again.
        _, view = click("none")
        out[#out + 1] = tostring(view == nil)
        state.import_report.generation = 2
        _, view = click("none")
        out[#out + 1] = tostring(view ~= nil)
        -- A long message wraps into lines the panel holds, each word kept.
        state.import_report.generation = 3
        state.import_report.entries = { { outcome = "skipped", code = "svg_foreign_element_skipped", message =
            "Elements of the namespace \"http://example.com/another/vocabulary\", such as <x:rect>, are not SVG "
            .. "and were left out with what they hold (the <x:rect> on line 12)" } }
        _, view = click("none")
        local lines = {}
        for piece in texts(view):gmatch("[^|]+") do
            if #lines > 0 or piece == "svg_foreign_element_skipped" then lines[#lines + 1] = piece end
        end
        local longest = 0
        for _, line in ipairs(lines) do longest = math.max(longest, #line) end
        out[#out + 1] = #lines - 1 .. " lines, longest " .. tostring(longest <= 76) .. " ; "
            .. table.concat(lines, " ", 2)
        return table.concat(out, " ; "))lua"),
              "true ; shell.import_report ; Import compatibility|logo.svg|12 native|1 approximated|0 flattened|"
              "1 skipped|1 missing font|0 missing assets|approximated|svg_gradient_spread|shine|The gradient's "
              "reflect spread is drawn padded with its end colours|skipped|svg_filter_skipped|A filter effect was "
              "left out|missing font|svg_font_missing|title|No font ; true ; true ; true ; 3 lines, longest true ; "
              "Elements of the namespace \"http://example.com/another/vocabulary\", such as <x:rect>, are not SVG "
              "and were left out with what they hold (the <x:rect> on line 12)");
}

} // namespace
} // namespace corvane::editor::test
