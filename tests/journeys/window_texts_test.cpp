#include "journey.hpp"

#include "corvane_document/format/document_file.hpp"
#include "corvane_editor/dispatch/editor_frame.hpp"
#include "corvane_ui/paint/paint_theme.hpp"
#include "support/rich_document.hpp"

#include <gmock/gmock.h>

#include <algorithm>
#include <span>
#include <unordered_set>

// The program's own texts in its windows and panels, read as they are drawn, in every language of the program and at
// the narrowest window and wider ones: none is cut short.
namespace corvane::journeys {
namespace {

using ::testing::IsEmpty;

constexpr std::string_view ellipsis = "\xe2\x80\xa6";

constexpr editor_core::Language languages[] = {editor_core::Language::English, editor_core::Language::Spanish,
                                               editor_core::Language::French, editor_core::Language::German};
constexpr ui::UiVec2 window_sizes[] = {{960, 600}, {1280, 720}, {1600, 800}};

/// The inspector and the timeline, whose texts tests of their own read.
constexpr std::string_view inspector_panels[] = {"workspace.properties", "workspace.animation_properties",
                                                 "spatial.properties", "workspace.timeline"};

bool contains(const ui::UiRect& outer, const ui::UiRect& inner) {
    constexpr float rounding = 0.5f;
    return inner.x0 >= outer.x0 - rounding && inner.y0 >= outer.y0 - rounding && inner.x1 <= outer.x1 + rounding &&
           inner.y1 <= outer.y1 + rounding;
}

/// The texts of the latest frame that are drawn cut short: ending in an ellipsis that no name, description or value
/// of the screen reader's tree has, since those hold each text whole. With `leave_out`, the texts drawn inside those
/// panels and clipped to them are not read; a window over them is.
std::vector<std::string> cut_texts(const Journey& journey, std::span<const std::string_view> leave_out) {
    std::unordered_set<std::string> whole;
    for (const ui::AccessibilityNode& node : journey.last().accessibility.nodes) {
        whole.insert(node.label);
        whole.insert(node.description);
        if (node.text_value) whole.insert(*node.text_value);
    }
    std::vector<ui::UiRect> left_out;
    for (const std::string_view panel : leave_out)
        if (const ui::AccessibilityNode* node = journey.find(panel)) left_out.push_back(node->bounds);
    // A row of a list that can be selected, a layer or a project, shows the user's name: in the narrow list a long one
    // stops at the row's end, while the screen reader has it whole.
    std::vector<ui::UiRect> named_by_user;
    for (const ui::AccessibilityNode& node : journey.last().accessibility.nodes)
        if (node.selected) named_by_user.push_back(node.bounds);
    const auto inside = [](std::span<const ui::UiRect> areas, const ui::TextPrimitive& text, bool clipped) {
        return std::ranges::any_of(areas, [&](const ui::UiRect& area) {
            return area.contains(text.rect.center()) && (!clipped || contains(area, text.clip));
        });
    };
    // A field's placeholder is drawn whole or clipped at the field's edge, which cuts it as much.
    const ui::Rgba placeholder = journey.app.editor.settings.theme == editor_core::Theme::Light
                                     ? ui::light_paint_theme.placeholder_color
                                     : ui::dark_paint_theme.placeholder_color;
    const auto clipped_placeholder = [&](const ui::TextPrimitive& text) {
        constexpr float rounding = 0.5f;
        const ui::Rgba color = text.style.color;
        return color.r == placeholder.r && color.g == placeholder.g && color.b == placeholder.b &&
               text.rect.x0 + journey.fonts.measure_ui_text(text.text, text.style).width >
                   std::min(text.rect.x1, text.clip.x1) + rounding;
    };
    std::vector<std::string> cut;
    for (const ui::DrawPrimitive& primitive : journey.last().ui.primitives) {
        const auto* text = std::get_if<ui::TextPrimitive>(&primitive);
        if (!text) continue;
        const bool cut_short = text->text.ends_with(ellipsis) && !whole.contains(text->text);
        if (!cut_short && !clipped_placeholder(*text)) continue;
        if (inside(left_out, *text, true) || inside(named_by_user, *text, false)) continue;
        cut.push_back(text->text);
    }
    return cut;
}

/// A journey in one language and window size, and what it found drawn cut where it looked.
struct Walk {
    Walk(editor_core::Language language, ui::UiVec2 size)
        : setting(fmt::format("{} at {}:", editor_core::language_words.text(language), size.x)) {
        journey.viewport = size;
        journey.app.editor.settings.language = language;
        journey.frame();
    }

    void look(std::string_view where) { look(where, inspector_panels); }

    /// Looks at the inspector and the timeline too.
    void look_at_all(std::string_view where) { look(where, {}); }

    void look(std::string_view where, std::span<const std::string_view> leave_out) {
        for (const std::string& text : cut_texts(journey, leave_out))
            cut.push_back(fmt::format("{} {}: '{}'", setting, where, text));
    }

    /// Opens the window behind a menu's item, looks at it and closes it with Escape.
    void look_at_window(std::string_view submenu, std::string_view item, std::string_view where) {
        journey.click("menu.toggle");
        if (!submenu.empty()) journey.click(submenu);
        journey.click(item);
        look(where);
        journey.key(ui::KeyKind::Escape);
        journey.settle();
    }

    Journey journey;
    std::string setting;
    std::vector<std::string> cut;
};

/// Walks a window of each size in each language with `walk_it`, and finds no text cut in what it looked at.
template <class WalkIt>
void walk_everywhere(std::span<const ui::UiVec2> sizes, WalkIt walk_it) {
    for (const editor_core::Language language : languages) {
        for (const ui::UiVec2 size : sizes) {
            Walk walk(language, size);
            walk_it(walk);
            EXPECT_THAT(walk.cut, IsEmpty());
        }
    }
}

template <class WalkIt>
void walk_everywhere(WalkIt walk_it) {
    walk_everywhere(window_sizes, walk_it);
}

void create_project(Walk& walk) {
    walk.journey.click("hub.new_document");
    walk.journey.click("new_project.create");
}

void select_entities(Journey& journey, const std::function<bool(const document::Entity&)>& which) {
    const auto& [project_id, project] = *journey.scene().projects.begin();
    journey.app.editor.selection.clear();
    for (const auto& [entity_id, entity] : project.entities)
        if (which(entity))
            editor_core::select_item(journey.app.editor.selection,
                                     editor_core::LayerItem{project_id, document::HierarchyNode(entity_id)});
    journey.settle();
}

TEST(WindowTexts, TheHubAndTheNewProjectWindowShowThemWhole) {
    walk_everywhere([&](Walk& walk) {
        walk.journey.wait_for_showcase();
        walk.look("hub");
        walk.journey.click("hub.new_document");
        walk.look("new project");
        const ui::AccessibilityNode* first = walk.journey.find("new_project.youtube_video.select");
        ASSERT_NE(first, nullptr);
        const ui::UiVec2 sizes = first->bounds.center();
        for (int step = 0; step < 20 && !walk.journey.find("new_project.custom.select"); ++step)
            walk.journey.wheel(sizes, -120);
        walk.journey.click("new_project.custom.select");
        walk.look("new project of a size of its own");
    });
}

// The menus and the windows they open, the add menus and every format of the export window.
TEST(WindowTexts, TheEditorsMenusAndWindowsShowThemWhole) {
    walk_everywhere([&](Walk& walk) {
        create_project(walk);
        walk.journey.add_primitive("rectangle");
        walk.look("editor");
        walk.journey.click("menu.toggle");
        walk.look("menu");
        for (const std::string_view submenu :
             {"commands.new.trigger", "commands.import.trigger", "commands.edit_more.trigger"}) {
            walk.journey.click(submenu);
            walk.look(submenu);
        }
        walk.journey.key(ui::KeyKind::Escape);
        walk.journey.key(ui::KeyKind::Escape);
        walk.journey.settle();
        walk.look_at_window("", "commands.preferences.action", "preferences");
        walk.look_at_window("commands.new.trigger", "commands.new.template.action", "starter templates");
        walk.look_at_window("commands.new.trigger", "commands.new.generate.action", "project generator");
        walk.look_at_window("commands.import.trigger", "commands.import.font_library.action", "font library");
        for (const std::string_view menu : {"primitive.trigger", "three_d.trigger"}) {
            walk.journey.click(menu);
            walk.look(menu);
            walk.journey.key(ui::KeyKind::Escape);
            walk.journey.settle();
        }
        walk.journey.click("shell.top_export");
        for (const std::string_view format : {"png", "svg", "gif", "mp4", "prores", "webm", "lottie"}) {
            walk.journey.click(fmt::format("export.format.{}", format));
            walk.look(fmt::format("export as {}", format));
        }
        walk.journey.key(ui::KeyKind::Escape);
        walk.journey.settle();

        // The font menu of a text, over the panels, with its search field.
        walk.journey.add_primitive("text");
        select_entities(walk.journey, [](const document::Entity& entity) { return entity.text() != nullptr; });
        std::string font_menu;
        for (const auto& [id, entity] : walk.journey.scene().projects.begin()->second.entities)
            if (entity.text()) font_menu = fmt::format("entity:{}.font.trigger", id.to_string());
        walk.journey.click(font_menu);
        walk.look_at_all("font menu");
        walk.journey.click(font_menu);
        walk.journey.click("menu.toggle");
        walk.journey.click("commands.new.trigger");
        walk.journey.click("commands.new.generate.action");
        walk.journey.click("generate_project.prompt");
        walk.journey.type("Fresh sourdough every morning");
        walk.journey.click("generate_project.generate");
        ASSERT_EQ(walk.journey.scene().projects.size(), 2u);
        walk.look("generation report");
    });
}

// A document of every kind of layer, and its 3D project in the 3D view with its tool bar.
TEST(WindowTexts, TheLayersAndThe3dViewShowThemWhole) {
    walk_everywhere([&](Walk& walk) {
        auto file = document::decode_document_file(corvane::test::rich_document_text());
        ASSERT_TRUE(file);
        editor::reset_history_for_document(walk.journey.app.editor, std::move(file->scene));
        walk.journey.app.editor.hub.visible = false;
        walk.journey.settle();
        walk.look("layers of every kind");
        for (const auto& [id, project] : walk.journey.scene().projects)
            if (!project.entities_3d.empty())
                walk.journey.app.editor.canvas.spatial_view = editor_canvas::SpatialView{.project = id};
        ASSERT_TRUE(walk.journey.app.editor.canvas.spatial_view);
        walk.journey.settle();
        walk.look("3D view");
        walk.journey.click("three_d.trigger");
        walk.look("3D menu in the 3D view");
    });
}

/// Where the wheel turns the presets' catalogue: over its first section's header, as it stands at the top.
ui::UiVec2 catalogue(const Journey& journey) {
    const ui::AccessibilityNode* header = journey.find("preset_browser.preset.in.header");
    if (!header) header = journey.find("preset_browser.query");
    EXPECT_NE(header, nullptr) << "the presets are shown";
    return header ? header->bounds.center() : ui::UiVec2{};
}

std::vector<std::string> shown_labels(const Journey& journey) {
    std::vector<std::string> labels;
    for (const ui::AccessibilityNode& node : journey.last().accessibility.nodes) labels.push_back(node.label);
    return labels;
}

constexpr float wheel_step = -200;
constexpr int most_steps = 150;

/// Wheels the presets' catalogue from its top to its end, looking at every step, and back to its top.
void look_through_catalogue(Walk& walk, std::string_view where) {
    const ui::UiVec2 at = catalogue(walk.journey);
    int steps = 0;
    for (std::vector<std::string> before; steps < most_steps && shown_labels(walk.journey) != before; ++steps) {
        walk.look(where);
        before = shown_labels(walk.journey);
        walk.journey.wheel(at, wheel_step);
    }
    for (; steps > 0; --steps) walk.journey.wheel(at, -wheel_step);
    walk.journey.settle();
}

/// Opens a section of the presets' catalogue, wheeling down to its header and back to the top.
void open_section(Walk& walk, std::string_view section) {
    const ui::UiVec2 at = catalogue(walk.journey);
    const std::string header = fmt::format("preset_browser.{}.header", section);
    int steps = 0;
    for (; steps < most_steps && !walk.journey.find(header); ++steps) walk.journey.wheel(at, wheel_step);
    walk.journey.click(header);
    for (; steps > 0; --steps) walk.journey.wheel(at, -wheel_step);
    walk.journey.settle();
}

// Tile names that were cut alike ("Deslizar haci…" for each way of "Slide"), the note on a group beside the title, and
// the mask panel's hint, each through every section of the catalogue and the results of a search.
TEST(WindowTexts, ThePresetsShowEveryNameAndNoteWhole) {
    const auto is_text = [](const document::Entity& entity) { return entity.text() != nullptr; };
    // Tall enough for the catalogue to show a few rows of tiles beside the inspector.
    constexpr ui::UiVec2 sizes[] = {ui::UiVec2{960, 1400}, ui::UiVec2{1280, 1400}, ui::UiVec2{1600, 1400}};
    walk_everywhere(sizes, [&](Walk& walk) {
        create_project(walk);
        walk.journey.add_primitive("rectangle");
        walk.journey.add_primitive("text");
        walk.journey.app.editor.settings.mode = editor_core::EditorMode::Animate;
        select_entities(walk.journey, is_text);
        for (const std::string_view section : {"preset.easy", "preset.effects", "preset.out", "text_motion", "custom"})
            open_section(walk, section);
        look_through_catalogue(walk, "presets of a text");

        walk.journey.app.editor.settings.mode = editor_core::EditorMode::Edit;
        select_entities(walk.journey, [](const document::Entity&) { return true; });
        walk.journey.shortcut('g');
        ASSERT_EQ(walk.journey.scene().projects.begin()->second.groups.size(), 1u);
        // The masks' panel stands in the inspector; nothing else of it is cut for a group.
        walk.look_at_all("masks of a group");
        walk.journey.app.editor.settings.mode = editor_core::EditorMode::Animate;
        walk.journey.settle();
        walk.look_at_all("masks of a group in animate mode");
        look_through_catalogue(walk, "presets of a group");

        walk.journey.click("preset_browser.query");
        walk.journey.type("slide");
        look_through_catalogue(walk, "presets found");
    });
}

} // namespace
} // namespace corvane::journeys
