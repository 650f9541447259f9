#include "journey.hpp"

#include <gmock/gmock.h>

#include <functional>
#include <span>
#include <string>
#include <vector>

namespace corvane::journeys {
namespace {

std::optional<document::ProjectID> project_named(const document::Scene& scene, std::string_view name) {
    for (const auto& [id, project] : scene.projects)
        if (project.name == name) return id;
    return std::nullopt;
}

void new_project_from_menu(Journey& journey, std::string_view name) {
    journey.click_label("Main menu");
    journey.click_label("New");
    journey.click_label("Project");
    journey.retype("Project name", name);
    journey.click_label("Create");
}

void open_menu(Journey& journey, std::string_view menu, std::string_view item) {
    journey.click_label("Main menu");
    journey.click_label(menu);
    journey.click_label(item);
}

struct Way {
    std::string_view name;
    std::function<void(Journey&)> make;
    /// Whether the project made is selected, and so takes the cube; otherwise the selected project does.
    bool selects_it;
};

// The name a new project is offered is the program's "Untitled" in the language shown, until one is typed.
TEST(NewProjectJourney, TheDefaultNameIsInTheLanguageShown) {
    const struct {
        editor_core::Language language;
        std::string_view new_project, name_field, create, untitled;
    } languages[] = {
        {editor_core::Language::English, "New project", "Project name", "Create", "Untitled"},
        {editor_core::Language::Spanish, "Nuevo proyecto", "Nombre del proyecto", "Crear", "Sin título"},
    };
    for (const auto& l : languages) {
        Journey journey;
        journey.app.editor.settings.language = l.language;
        journey.click_label(l.new_project);
        const ui::AccessibilityNode* field = journey.find_label(l.name_field);
        ASSERT_NE(field, nullptr) << l.untitled;
        EXPECT_EQ(field->text_value, l.untitled);
        journey.click_label(l.create);
        EXPECT_TRUE(project_named(journey.scene(), l.untitled)) << l.untitled;
    }
}

// What the add menus make is named in the language shown, as the menus name it, and kept so in the file.
TEST(NewProjectJourney, NewLayersAndLightsAreNamedInTheLanguageShown) {
    const struct {
        editor_core::Language language;
        std::vector<std::string> names;
    } languages[] = {
        {editor_core::Language::English, {"Rectangle", "Text", "Rectangle", "Point light"}},
        {editor_core::Language::Spanish, {"Rectángulo", "Texto", "Rectángulo", "Luz puntual"}},
        {editor_core::Language::French, {"Rectangle", "Texte", "Rectangle", "Lumière ponctuelle"}},
        {editor_core::Language::German, {"Rechteck", "Text", "Rechteck", "Punktlicht"}},
    };
    for (const auto& [language, names] : languages) {
        Journey journey;
        journey.app.editor.settings.language = language;
        journey.click("hub.new_document");
        journey.click("new_project.create");
        journey.add_primitive("rectangle");
        journey.add_primitive("text");
        for (const std::string_view item : {"three_d.cube", "three_d.point"}) {
            journey.click("three_d.trigger");
            journey.click(item);
        }
        ASSERT_EQ(journey.scene().projects.size(), 1u);
        const document::Project& project = journey.scene().projects.begin()->second;
        std::vector<std::string> made;
        for (const auto& [id, entity] : project.entities) made.push_back(entity.name);
        for (const auto& [id, light] : project.lights_3d) made.push_back(light.name);
        EXPECT_EQ(made, names);
    }
}

/// Clicks the project's points on the canvas, as the pen draws there; the last closes the path on the first.
void draw_path(Journey& journey, std::span<const document::Position> points) {
    const document::Project& project = journey.scene().projects.begin()->second;
    const shell::CanvasView& shown = journey.last().canvas_views.at(0);
    const document::Position centre{(shown.clip.x0 + shown.clip.x1) / 2, (shown.clip.y0 + shown.clip.y1) / 2};
    for (const document::Position point : points) {
        const document::Position at = journey.app.editor.canvas.view.to_screen(
            {point.x + project.frame.min.x, point.y + project.frame.min.y}, centre);
        journey.click_at({at.x, at.y});
    }
}

// What the program makes for the user beside the add menus is named in the language shown too: a path drawn with the
// pen, a group of layers, a preset's clip named as its button reads, where every language had "Path", "Group" and
// "Fade in".
TEST(NewProjectJourney, WhatTheProgramMakesIsNamedInTheLanguageShown) {
    const struct {
        editor_core::Language language;
        std::string_view rectangle, fade_in_preset;
        std::vector<std::string> layers, groups, clips;
    } languages[] = {
        {editor_core::Language::English, "Rectangle", "Fade In", {"Rectangle", "Path"}, {"Group"}, {"Fade in"}},
        {editor_core::Language::Spanish, "Rectángulo", "Aparecer", {"Rectángulo", "Trazado"}, {"Grupo"}, {"Aparecer"}},
        {editor_core::Language::French,
         "Rectangle",
         "Fondu entrant",
         {"Rectangle", "Tracé"},
         {"Groupe"},
         {"Fondu entrant"}},
        {editor_core::Language::German, "Rechteck", "Einblenden", {"Rechteck", "Pfad"}, {"Gruppe"}, {"Einblenden"}},
    };
    for (const auto& l : languages) {
        Journey journey;
        journey.app.editor.settings.language = l.language;
        journey.click("hub.new_document");
        journey.click("new_project.create");
        journey.add_primitive("rectangle");
        journey.app.editor.settings.tool = editor_core::Tool::Pen;
        journey.frame();
        const document::Position triangle[] = {{400, 400}, {800, 400}, {600, 700}, {400, 400}};
        draw_path(journey, triangle);
        journey.app.editor.settings.tool = editor_core::Tool::Cursor;
        const auto& [id, made] = *journey.scene().projects.begin();
        std::vector<std::string> layers;
        for (const auto& [entity_id, entity] : made.entities) {
            layers.push_back(entity.name);
            editor_core::select_item(journey.app.editor.selection, editor_core::LayerItem{id, entity_id});
        }
        EXPECT_EQ(layers, l.layers);
        journey.settle();
        journey.shortcut('g');

        journey.click_label(l.rectangle);
        journey.app.editor.settings.mode = editor_core::EditorMode::Animate;
        journey.settle();
        journey.click_label(l.fade_in_preset);

        const document::Project& project = journey.scene().projects.begin()->second;
        std::vector<std::string> groups, clips;
        for (const auto& [group_id, group] : project.groups) groups.push_back(group.name);
        for (const auto& [clip_id, clip] : project.timeline->clips) clips.push_back(clip.name);
        EXPECT_EQ(groups, l.groups);
        EXPECT_EQ(clips, l.clips);
    }
}

// A cube added right after a project is made goes where the Add 3D menu points: to the selected project. Every way of
// making one beside the others selects it, but for a plain new project (from the menu, or the layers' button, which
// opens the same panel), which leaves the selection as it was.
TEST(NewProjectJourney, TheCubeAddedNextGoesToTheProjectMadeWhereItIsSelected) {
    Journey journey;
    journey.click_label("New project");
    journey.retype("Project name", "Intro");
    journey.click_label("Create");
    new_project_from_menu(journey, "Outro");
    const std::filesystem::path drawing = journey.home.write(
        "drawing.svg",
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="100"><rect width="50" height="50"/></svg>)");

    const Way ways[] = {
        {"from a template",
         [](Journey& j) {
             open_menu(j, "New", "From template…");
             j.click_label("A high-contrast title card with staggered headline motion.");
             j.click_label("Create project");
         },
         true},
        {"from a drawing",
         [&](Journey& j) {
             j.platform->files.push_back(drawing);
             open_menu(j, "Import", "SVG…");
         },
         true},
        {"linked after the chosen one",
         [](Journey& j) {
             // Beside the project chosen in Layers, which choosing it brought into view.
             const auto shown = std::ranges::find(j.last().canvas_views, std::string("Intro"),
                                                  [](const shell::CanvasView& view) { return view.project.name; });
             ASSERT_NE(shown, j.last().canvas_views.end());
             j.click_at({shown->rect.x1 + 18, (shown->rect.y0 + shown->rect.y1) / 2});
         },
         true},
        {"generated",
         [](Journey& j) {
             open_menu(j, "New", "Generate project…");
             j.click("generate_project.prompt");
             j.type("Fresh sourdough every morning");
             j.click_label("Generate");
         },
         true},
        {"from the menu", [](Journey& j) { new_project_from_menu(j, "Fresh"); }, false},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        journey.click_label("Intro");
        const document::ProjectID intro = *project_named(journey.scene(), "Intro");
        ASSERT_EQ(editor_core::primary_item(journey.app.editor.selection), editor_core::SelectionItem(intro));
        const document::Scene before = journey.scene();
        way.make(journey);
        journey.settle();
        std::optional<document::ProjectID> made;
        for (const document::ProjectID id : journey.scene().projects.keys())
            if (!before.projects.contains(id)) made = id;
        ASSERT_TRUE(made);

        journey.click_label("Add 3D");
        journey.click_label("Cube");
        const document::ProjectID target = way.selects_it ? *made : intro;
        for (const auto& [id, project] : journey.scene().projects) {
            const std::size_t had = before.projects.contains(id) ? before.projects.find(id)->entities_3d.size() : 0;
            EXPECT_EQ(project.entities_3d.size(), had + (id == target)) << project.name;
        }
    }
}

} // namespace
} // namespace corvane::journeys
