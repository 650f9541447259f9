#include "corvane_base/utf8.hpp"
#include "corvane_intent/reference.hpp"
#include "journey.hpp"
#include "support/contrast.hpp"

#include <gmock/gmock.h>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <functional>

// Every text that the panels draw, in both themes, stands out from what it is drawn on as far as a text must be read:
// whether it is a label, a value, a caption of a control that is pressed, selected or disabled, or an outcome. The
// panels are walked as a user reaches them, and each text is measured against the shapes the frame draws under it.
namespace corvane::journeys {
namespace {

/// What lies under one point of the frame, as the colours it may be; none where a picture of a project shows, which
/// the panels do not choose. A checker is each of its two colours.
struct Ground {
    std::vector<ui::Rgba> colours{ui::Rgba{0, 0, 0, 1}};
    bool known = true;

    void lay(const ui::ShapePrimitive& shape) {
        std::vector<ui::Rgba> next;
        for (const ui::Rgba under : colours) {
            next.push_back(test::laid_over(shape.fill, under, shape.opacity));
            if (const auto* checker = std::get_if<ui::shape::NestedChecker>(&shape.shape))
                next.push_back(test::laid_over(checker->second, under, shape.opacity));
        }
        colours = std::move(next);
        if (shape.fill.a * shape.opacity >= 1) known = true;
    }
};

bool covers(const ui::ShapePrimitive& shape, ui::UiVec2 point) {
    const bool filled = std::holds_alternative<ui::shape::Box>(shape.shape) ||
                        std::holds_alternative<ui::shape::RoundedBox>(shape.shape) ||
                        std::holds_alternative<ui::shape::Capsule>(shape.shape) ||
                        std::holds_alternative<ui::shape::NestedChecker>(shape.shape);
    return filled && shape.rect.contains(point) && shape.clip.contains(point);
}

/// Where a text's first line is inked: a little into its box, half a line down.
ui::UiVec2 ink_point(const ui::TextPrimitive& text) {
    const float line = std::max(text.style.line_height, text.style.size);
    const float x =
        text.centred ? (text.rect.x0 + text.rect.x1) / 2 : text.rect.x0 + std::min(3.0f, text.rect.width() / 2);
    return {x, text.rect.y0 + std::min(line, text.rect.height()) / 2};
}

/// A text of private-use characters only, which the text font leaves to the icon font.
bool is_icon_glyph(std::string_view text) {
    for (const char32_t character : utf8::characters(text))
        if (character < 0xe000 || character > 0xf8ff) return false;
    return true;
}

/// Each text of the frame that reads worse than it must, with its contrast and ground.
std::vector<std::string> illegible_texts(const shell::EditorFrameOutput& frame) {
    struct Drawn {
        const ui::DrawPrimitive* primitive;
        /// Where the pictures of the canvas's views, under the UI, are drawn.
        bool under_ui;
    };
    std::vector<const ui::DrawPrimitive*> order;
    for (const ui::DrawList* list : {&frame.canvas_under, &frame.canvas_over, &frame.ui})
        for (const ui::DrawPrimitive& primitive : list->primitives) order.push_back(&primitive);
    const std::size_t views_at = frame.canvas_under.primitives.size();
    const std::size_t ui_at = views_at + frame.canvas_over.primitives.size();

    std::vector<std::string> failures;
    for (std::size_t index = 0; index < order.size(); ++index) {
        const auto* text = std::get_if<ui::TextPrimitive>(order[index]);
        if (!text || text->text.find_first_not_of(" \n") == std::string::npos || !text->rect.has_area()) continue;
        const ui::UiVec2 point = ink_point(*text);
        if (!text->clip.contains(point)) continue;
        Ground ground;
        bool hidden = false;
        for (std::size_t below = 0; below < index; ++below) {
            if (below == views_at) {
                for (const shell::CanvasView& view : frame.canvas_views)
                    if (!view.top_layer && view.rect.contains(point) && view.clip.contains(point)) ground.known = false;
            }
            if (const auto* shape = std::get_if<ui::ShapePrimitive>(order[below]); shape && covers(*shape, point))
                ground.lay(*shape);
        }
        if (index >= ui_at)
            for (const shell::CanvasView& view : frame.canvas_views)
                if (view.top_layer && view.rect.contains(point) && view.clip.contains(point)) hidden = true;
        if (!ground.known || hidden) continue;

        const bool icon = text->style.family == ui::icon_family || is_icon_glyph(text->text);
        const double least = icon ? test::least_icon_contrast : test::least_text_contrast;
        for (const ui::Rgba under : ground.colours) {
            const double contrast = test::contrast_over(text->style.color, under);
            if (contrast >= least) continue;
            failures.push_back(fmt::format("{} \"{}\" at ({:.0f}, {:.0f}): {:.2f} on ({:.0f}, {:.0f}, {:.0f})",
                                           icon ? "icon" : "text", text->text.substr(0, 40), point.x, point.y, contrast,
                                           under.r * 255, under.g * 255, under.b * 255));
            break;
        }
    }
    return failures;
}

std::vector<std::string> drawn_texts(const shell::EditorFrameOutput& frame) {
    std::vector<std::string> texts;
    for (const ui::DrawPrimitive& primitive : frame.ui.primitives)
        if (const auto* text = std::get_if<ui::TextPrimitive>(&primitive)) texts.push_back(text->text);
    return texts;
}

/// A document of three projects, the first holding a text and a rectangle.
void make_three_projects(Journey& journey) {
    journey.click_label("New project");
    journey.click_label("Create");
    journey.add_primitive("text");
    journey.add_primitive("rectangle");
    for (int more = 0; more < 2; ++more) {
        journey.click_label("Main menu");
        journey.click_label("New");
        journey.click_label("Project");
        journey.click_label("Create");
    }
}

void select_the_text(Journey& journey) { journey.click_label("Text"); }

struct Place {
    const char* name;
    std::function<void(Journey&)> reach;
    /// A text that shows once the place is reached.
    const char* shown;
};

const Place places[] = {
    {"the hub", [](Journey& journey) { journey.wait_for_showcase(); }, "SHOWCASE PROJECTS"},
    {"the new project window", [](Journey& journey) { journey.click_label("New project"); }, "Create"},
    {"a text in edit mode",
     [](Journey& journey) {
         make_three_projects(journey);
         select_the_text(journey);
     },
     "Stroke width"},
    {"the main menu's import items",
     [](Journey& journey) {
         make_three_projects(journey);
         journey.click_label("Main menu");
         journey.click_label("Import");
     },
     "SVG…"},
    {"a text in animate mode",
     [](Journey& journey) {
         make_three_projects(journey);
         select_the_text(journey);
         journey.click_label("Animate objects");
     },
     "0s"},
    {"the rectangle in animate mode",
     [](Journey& journey) {
         make_three_projects(journey);
         journey.click_label("Rectangle");
         journey.click_label("Animate objects");
     },
     "0s"},
    {"an export that completed",
     [](Journey& journey) {
         make_three_projects(journey);
         journey.click("shell.top_export");
         journey.click("export.format.svg");
         journey.export_to("Export...", "still");
         journey.settle();
     },
     "Export completed"},
    {"two clips of the rectangle, one selected, in animate mode",
     [](Journey& journey) {
         make_three_projects(journey);
         journey.click_label("Rectangle");
         journey.click_label("Animate objects");
         journey.click_label("Fade In");
         journey.click_label("Cartoon Bounce In");
         journey.click_label("Expand animation stack");
         journey.click_label("Fade in");
     },
     "Animation Properties"},
    {"the template gallery",
     [](Journey& journey) {
         make_three_projects(journey);
         journey.click_label("Main menu");
         journey.click_label("New");
         journey.click_label("From template…");
     },
     "Starter templates"},
    {"the project generator",
     [](Journey& journey) {
         make_three_projects(journey);
         journey.click_label("Main menu");
         journey.click_label("New");
         journey.click_label("Generate project…");
     },
     "Generate"},
    {"a cube and a light in the 3D menu",
     [](Journey& journey) {
         make_three_projects(journey);
         journey.click_label("Add 3D");
         journey.click_label("Cube");
         journey.click_label("Add 3D");
         journey.click_label("Point Light");
         journey.click_label("Add 3D");
     },
     "Cube"},
    {"the font library",
     [](Journey& journey) {
         make_three_projects(journey);
         journey.click_label("Main menu");
         journey.click_label("Import");
         journey.click_label("Font library…");
     },
     "Font library"},
    {"the export window as it opens",
     [](Journey& journey) {
         make_three_projects(journey);
         journey.click("shell.top_export");
     },
     "Export..."},
    {"an export that failed",
     [](Journey& journey) {
         make_three_projects(journey);
         journey.click("shell.top_export");
         journey.click("export.format.svg");
         journey.export_to("Export...", "no such folder/still");
         journey.settle();
     },
     "the destination folder does not exist"},
    {"the tooltip of a tool",
     [](Journey& journey) {
         make_three_projects(journey);
         const ui::AccessibilityNode* tool = journey.find("primitive.trigger");
         ASSERT_NE(tool, nullptr);
         journey.app.frame_input.events.push_back(ui::input::PointerMoved{
             {(tool->bounds.x0 + tool->bounds.x1) / 2, (tool->bounds.y0 + tool->bounds.y1) / 2}});
         for (int frame = 0; frame < 90; ++frame) journey.frame();
     },
     "Add"},
    {"the rectangle's fill being picked, with its border's disabled options",
     [](Journey& journey) {
         make_three_projects(journey);
         journey.click_label("Rectangle");
         for (const auto& [project_id, project] : journey.scene().projects)
             for (const auto& [entity_id, entity] : project.entities)
                 if (entity.shape()) {
                     journey.click(intent::reference_string(entity_id) + ".fill.swatch");
                     return;
                 }
     },
     "Inside"},
    {"the font family of the text being chosen",
     [](Journey& journey) {
         make_three_projects(journey);
         select_the_text(journey);
         journey.click_label("Roboto · Regular");
     },
     "Roboto · Regular"},
    {"the preferences",
     [](Journey& journey) {
         make_three_projects(journey);
         journey.click_label("Main menu");
         journey.click_label("Preferences…");
     },
     "Light"},
};

TEST(TextContrast, EveryTextOfEveryPanelReadsOnWhatItStandsOnInBothThemes) {
    for (const editor_core::Theme theme : {editor_core::Theme::Dark, editor_core::Theme::Light}) {
        for (const auto& [name, reach, shown] : places) {
            Journey journey;
            journey.app.editor.settings.theme = theme;
            reach(journey);
            journey.settle();
            journey.frame();
            const std::vector<std::string> texts = drawn_texts(journey.last());
            EXPECT_THAT(texts, testing::Contains(shown)) << name;
            const std::vector<std::string> illegible = illegible_texts(journey.last());
            EXPECT_THAT(illegible, testing::IsEmpty()) << editor_core::theme_words.text(theme) << ", " << name << ":\n"
                                                       << fmt::format("{}", fmt::join(illegible, "\n"));
        }
    }
}

} // namespace
} // namespace corvane::journeys
