#include "corvane_editor/script_ui/snapshot/template_summaries.hpp"
#include "corvane_ui/layout/ui_layout.hpp"
#include "corvane_ui/paint/paint_tree.hpp"
#include "corvane_ui_gpu/font/ui_fonts.hpp"
#include "panel_fixture.hpp"

#include <gtest/gtest.h>

#include <sstream>

namespace corvane::editor::test {
namespace {

/// The gallery over the built-in templates as the snapshot lists them, in `builtin_templates`.
class TemplatesPanel : public testing::Test {
protected:
    TemplatesPanel() {
        ui_script::LuaState& lua = runtime.loaded->lua;
        const auto set = lua.protect([&] {
            ui_script::TableWriter list = lua.new_table();
            snapshot::write_templates(list, snapshot::builtin_template_summaries());
            lua.set_global("builtin_templates", list.value());
        });
        EXPECT_TRUE(set.has_value());
    }

    std::string run(std::string_view body) {
        return run_panel_lua(runtime, std::string(R"lua(
            local templates = require("toolbar.templates")
            local function slugs(query, category, aspect)
                local found = {}
                for _, template in ipairs(builtin_templates) do
                    if templates.matches(template, query, category or "all", aspect or "all") then
                        found[#found + 1] = template.id
                    end
                end
                return table.concat(found, ",")
            end
        )lua") + std::string(body));
    }

    ScriptRuntime runtime = loaded_runtime();
};

TEST_F(TemplatesPanel, FiltersByCategorySizeAndPlainTextInNamesDescriptionsAndTags) {
    const struct {
        const char* call;
        const char* expected;
    } cases[] = {
        {R"(slugs("  LOGO "))", "logo-pop,logo-orbit"},
        {R"(slugs("lower third"))", "lower-third-clean,lower-third-accent"},
        {R"(slugs("", "ui", "1:1"))", "ui-like-button"},
        {R"(slugs("", "all", "4:5"))", "testimonial-card"},
        {R"(slugs("microinteraction", "title"))", ""},
        {R"(slugs("%a"))", ""},
    };
    for (const auto& test : cases) EXPECT_EQ(run("return " + std::string(test.call)), test.expected) << test.call;
    // Pattern characters are plain: a full stop matches the full stops of the descriptions, and only them.
    EXPECT_EQ(run(R"lua(
        local list = { { id = "a", name = "A", description = "No stop" }, { id = "b", name = "B", description = "Stop." } }
        local found = {}
        for _, template in ipairs(list) do
            if templates.matches(template, ".", "all", "all") then found[#found + 1] = template.id end
        end
        return table.concat(found, ","))lua"),
              "b");
}

TEST_F(TemplatesPanel, ShowsTilesInRowsOfThreeAndKeepsTheFiltersWhenReopened) {
    EXPECT_EQ(run(R"lua(
        local state = { theme = "dark", templates = builtin_templates }
        if templates.overlay(state) ~= nil then return "open at start" end
        templates.open()
        local view, click = frame(state, templates.overlay)
        local out = { view.id, find(view, "templates.grid").item_count }
        local _, after = click("templates.category_filters.product.filter")
        local grid = find(after, "templates.grid")
        out[#out + 1] = grid.item_count .. ":" .. texts(grid)
        click("templates.close")
        templates.open()
        view = frame(state, templates.overlay)
        out[#out + 1] = find(view, "templates.grid").item_count
        local rows = {}
        for _, row in ipairs(templates.rows({ {}, {}, {}, {}, {}, {}, {} })) do rows[#rows + 1] = #row.templates end
        out[#out + 1] = table.concat(rows, "+")
        click("templates.category_filters.all.filter")
        _, after = click("templates.search", { changed = true, text = "nothing at all" })
        out[#out + 1] = texts(after):match("No matching templates") or "?"
        return table.concat(out, " ; "))lua"),
              "shell.templates ; 5 ; 1:Product Spotlight|16:9  3.5s|Product Feature Card|16:9  2.8s ; 1 ; "
              "3+3+1 ; No matching templates");
}

TEST_F(TemplatesPanel, ListsGrowNoTallerThanALowWindowLeavesRoomFor) {
    // The grid and the form's fields are 360 high where the window allows, less in a low window so that the panel
    // ends inside it, and never less than one row of tiles.
    EXPECT_EQ(run(R"lua(
        local out = {}
        for _, height in ipairs({ 800, 578, 300 }) do
            local state = { theme = "dark", templates = builtin_templates, viewport = { width = 960, height = height } }
            templates.open()
            local view, click = frame(state, templates.overlay)
            local grid = find(view, "templates.grid").style.frame.height
            local _, form = click("templates.logo-pop.logo-pop.preview")
            local fields = find(form, "templates.replacement_fields").style.frame.height
            click("templates.close")
            out[#out + 1] = grid .. "/" .. fields
        end
        return table.concat(out, " "))lua"),
              "360/360 316/360 140/140");
}

// Category names longer than the grid is wide, as in French, scroll in their row: the panel keeps the grid's width
// rather than growing past it with the grid and its scroll bar left standing at one side.
TEST_F(TemplatesPanel, LongCategoryNamesScrollInsteadOfWideningThePanel) {
    const auto fonts = ui_gpu::UiFonts::create();
    ASSERT_TRUE(fonts);
    ASSERT_EQ(run(R"lua(templates.open() return "")lua"), "");
    for (const char* language : {"en", "fr"}) {
        LuaSnapshot snapshot(runtime);
        snapshot.language = language;
        snapshot.fixture = "state.templates = builtin_templates";
        const auto layout = lay_out_frame(runtime, snapshot, {0, 0, snapshot.width, snapshot.height}, *fonts);
        ASSERT_TRUE(layout) << layout.error();
        const ui::LayoutNode* grid = layout->find(ui::WidgetId::named("templates.grid"));
        const ui::LayoutNode* categories = layout->find(ui::WidgetId::named("templates.categories"));
        ASSERT_NE(grid, nullptr) << language;
        ASSERT_NE(categories, nullptr) << language;
        EXPECT_FLOAT_EQ(categories->rect.width(), grid->rect.width()) << language;
        EXPECT_EQ(categories->rect.x0, grid->rect.x0) << language;
    }
}

// The size filters share their line by what each caption needs, so that none is drawn cut in any language, as
// "Cualquier tamaño" was beside the short ratios.
TEST_F(TemplatesPanel, SizeFiltersShowTheirCaptionsWholeInEveryLanguage) {
    const auto fonts = ui_gpu::UiFonts::create();
    ASSERT_TRUE(fonts);
    const std::string languages =
        run("templates.open() local out = {} for _, l in ipairs(require('ui.i18n').languages) do "
            "out[#out + 1] = l.id end return table.concat(out, ' ')");
    std::istringstream each(languages);
    int languages_seen = 0;
    for (std::string language; each >> language; ++languages_seen) {
        for (const float width : {960.0f, 1600.0f}) {
            LuaSnapshot snapshot(runtime);
            snapshot.language = language;
            snapshot.width = width;
            snapshot.fixture = "state.templates = builtin_templates";
            const auto layout = lay_out_frame(runtime, snapshot, {0, 0, snapshot.width, snapshot.height}, *fonts);
            ASSERT_TRUE(layout) << layout.error();
            const ui::LayoutNode* filters = layout->find(ui::WidgetId::named("templates.aspect_filters.all.filter"));
            ASSERT_NE(filters, nullptr) << language;
            const ui::DrawList list = ui::paint_tree_measured(*layout, {}, ui::dark_paint_theme, *fonts);
            int captions = 0;
            for (const ui::DrawPrimitive& primitive : list.primitives) {
                const auto* text = std::get_if<ui::TextPrimitive>(&primitive);
                if (!text || text->rect.center().y < filters->rect.y0 || text->rect.center().y > filters->rect.y1)
                    continue;
                ++captions;
                EXPECT_FALSE(text->text.ends_with("\xe2\x80\xa6")) << language << " " << width << ": " << text->text;
            }
            EXPECT_EQ(captions, 5) << language << " " << width;
        }
    }
    EXPECT_GE(languages_seen, 4);
}

TEST_F(TemplatesPanel, FormPrefillsTheSlotsChecksTheirLengthsAndSendsTheReplacements) {
    EXPECT_EQ(run(R"lua(
        local state = { theme = "dark", templates = builtin_templates }
        templates.open()
        local view, click = frame(state, templates.overlay)
        local _, form = click("templates.logo-pop.logo-pop.preview")
        local out = { texts(form) }
        local create = find(form, "templates.create")
        out[#out + 1] = tostring(create.enabled)
        _, form = click("templates.initial.value", { changed = true, text = "ABCD" })
        out[#out + 1] = tostring(find(form, "templates.create").enabled)
        out[#out + 1] = #click("templates.create")
        _, form = click("templates.initial.value", { changed = true, text = "\u{e9}\u{e9}\u{e9}" })
        click("templates.brand.swatch")
        _, form = click("templates.brand.swatch")
        out[#out + 1] = tostring(find(form, "templates.brand.picker") ~= nil)
        local sent = click("templates.create")
        local action = sent[1]
        local replacements = action.replacements
        out[#out + 1] = action.type .. " " .. action.template .. " " .. replacements[1].slot .. "=" .. replacements[1].text
            .. " " .. replacements[2].slot .. "=" .. replacements[2].kind .. ":" .. replacements[2].color.r
        out[#out + 1] = tostring(templates.overlay(state))
        return table.concat(out, " ; "))lua"),
              "Logo Pop|Set the content before creating your editable project|Logo text|1 / 3|M|Brand color|"
              "Media slots remain editable image layers|Create project ; true ; false ; 0 ; false ; "
              "instantiate_template_with_replacements logo-pop initial=\u00e9\u00e9\u00e9 brand=color:1.0 ; nil");

    // Media fields are shown but send nothing; a colour that was never opened still sends its first colour.
    EXPECT_EQ(run(R"lua(
        local state = { theme = "dark", templates = builtin_templates }
        templates.open()
        local _, click = frame(state, templates.overlay)
        local _, form = click("templates.kinetic-caption.story-promo.preview")
        local out = { texts(find(form, "templates.replacement_fields")) }
        local sent = click("templates.create")[1]
        local slots = {}
        for _, replacement in ipairs(sent.replacements) do slots[#slots + 1] = replacement.slot end
        out[#out + 1] = table.concat(slots, ",")
        out[#out + 1] = string.format("%.2f", sent.replacements[3].color.r)
        return table.concat(out, " ; "))lua"),
              "Hero media|Replace in Properties after creating|Headline|22 / 42|YOUR STORY\nSTARTS HERE|Action|8 / "
              "24|SWIPE UP|Accent color ; headline,action,accent ; 1.00");
}

// A colour that stands for several of the template's own reads in the interface's language.
TEST_F(TemplatesPanel, TellsAMixedColourInTheInterfacesLanguage) {
    EXPECT_EQ(run(R"lua(
        local out = {}
        for _, language in ipairs({ "en", "de" }) do
            local state = { theme = "dark", language = language, templates = builtin_templates }
            for _, template in ipairs(builtin_templates) do
                for _, field in ipairs(template.replacement_fields or {}) do
                    if field.id == "accent" then field.mixed, field.target_count = true, 3 end
                end
            end
            templates.open()
            local _, click = frame(state, templates.overlay)
            local _, form = click("templates.kinetic-caption.story-promo.preview")
            out[#out + 1] = texts(find(form, "templates.replacement_fields")):match("[^|]*3[^|]*")
            require("ui.components").dismiss_dropdown()
        end
        return table.concat(out, " ; "))lua"),
              "Unifies 3 authored colors ; Vereint 3 Farben der Vorlage");
}

TEST_F(TemplatesPanel, NamesEveryIconOnlyButtonForScreenReaders) {
    // A button that shows only an icon is announced by its tooltip; without one a screen reader reads its id.
    EXPECT_EQ(run(R"lua(
        local function icon_only(view)
            local named = {}
            each_node(view, function(node)
                if node.type == "button" and node.icon ~= nil and node.text == nil then
                    named[#named + 1] = node.id .. "=" .. tostring(node.style.tooltip)
                end
            end)
            return table.concat(named, ",")
        end
        local state = { theme = "dark", templates = builtin_templates }
        templates.open()
        local gallery, click = frame(state, templates.overlay)
        local _, form = click("templates.logo-pop.logo-pop.preview")
        click("templates.close")
        return icon_only(gallery) .. " ; " .. icon_only(form))lua"),
              "templates.close=Close ; templates.back=Back to templates,templates.close=Close");
}

} // namespace
} // namespace corvane::editor::test
