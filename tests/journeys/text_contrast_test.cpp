#include "corvane_base/utf8.hpp"
#include "corvane_intent/reference.hpp"
#include "corvane_ui_script/lua/state.hpp"
#include "journey.hpp"
#include "support/contrast.hpp"

#include <gmock/gmock.h>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <functional>
#include <sstream>

// Every text that the panels draw, in both themes, stands out from what it is drawn on as far as a text must be read:
// whether it is a label, a value, a caption of a control that is pressed or selected, or an outcome. The texts and
// marks of a control that cannot be used are exempt, and held to their own rule: plainly dimmer than the enabled
// secondary text, so that a user tells them apart, yet still shown. The panels are walked as a user reaches them, and
// each text is measured against the shapes the frame draws under it.
namespace corvane::journeys {
namespace {

/// The least contrast of a disabled text or mark against what it stands on, and how much dimmer than the secondary
/// text it must stand there.
constexpr double least_disabled_contrast = 2.0;
constexpr double least_disabled_dimming = 1.8;

/// A colour of the theme module's palette, as the panels take it.
ui::Rgba palette_colour(Journey& journey, editor_core::Theme theme, std::string_view token) {
    ui_script::LuaState& lua = journey.app.scripts.loaded.value().lua;
    const std::string source = fmt::format("local c = require('ui.theme').palette['{}']['{}']\n"
                                           "return string.format('%.9g %.9g %.9g %.9g', c.r, c.g, c.b, c.a)",
                                           editor_core::theme_words.text(theme), token);
    std::istringstream channels(lua.protect([&] { return lua.run(source, "=palette").text(); }).value());
    ui::Rgba colour;
    channels >> colour.r >> colour.g >> colour.b >> colour.a;
    return colour;
}

/// What the texts of disabled controls are judged by.
struct DisabledRule {
    ui::Rgba secondary;
    ui::Rgba disabled;
};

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

bool is_control(const ui::AccessibilityNode& node) {
    return (node.role >= ui::AccessibilityRole::Button && node.role <= ui::AccessibilityRole::ColorWell) ||
           node.role == ui::AccessibilityRole::RadioButton || node.role == ui::AccessibilityRole::MenuItem;
}

/// The control that a point of a text belongs to: the smallest that holds it, a usable one where two are alike. A
/// surface without a name, as the one that closes an open menu, holds none.
const ui::AccessibilityNode* holder_of(const shell::EditorFrameOutput& frame, ui::UiVec2 point) {
    const ui::AccessibilityNode* holder = nullptr;
    const auto area = [](const ui::AccessibilityNode& node) { return node.bounds.width() * node.bounds.height(); };
    for (const ui::AccessibilityNode& node : frame.accessibility.nodes) {
        if (!is_control(node) || node.label.empty() || !node.bounds.contains(point)) continue;
        if (!holder || area(node) < area(*holder) || (area(node) == area(*holder) && !node.disabled)) holder = &node;
    }
    return holder;
}

/// Whether a text belongs to a control that cannot be used: drawn on one, or, in the disabled colour and on none,
/// labelling a row that holds one.
bool of_disabled_control(const shell::EditorFrameOutput& frame, ui::UiVec2 point, ui::Rgba colour,
                         const DisabledRule& rule) {
    if (const ui::AccessibilityNode* holder = holder_of(frame, point)) return holder->disabled;
    if (colour != rule.disabled) return false;
    return std::ranges::any_of(frame.accessibility.nodes, [&](const ui::AccessibilityNode& node) {
        return is_control(node) && node.disabled && point.y >= node.bounds.y0 && point.y <= node.bounds.y1;
    });
}

/// Each text of the frame that reads worse than it must, with its contrast and ground: an enabled one that does not
/// read, a disabled one that reads like an enabled one or hardly shows.
std::vector<std::string> illegible_texts(const shell::EditorFrameOutput& frame, const DisabledRule& rule) {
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
        const bool disabled = of_disabled_control(frame, point, text->style.color, rule);
        const double least = icon ? test::least_icon_contrast : test::least_text_contrast;
        for (const ui::Rgba under : ground.colours) {
            const double contrast = test::contrast_over(text->style.color, under);
            const double dimming = test::contrast_over(rule.secondary, under) / contrast;
            if (disabled ? contrast >= least_disabled_contrast && dimming >= least_disabled_dimming : contrast >= least)
                continue;
            failures.push_back(fmt::format("{}{} \"{}\" at ({:.0f}, {:.0f}): {:.2f} on ({:.0f}, {:.0f}, {:.0f}){}",
                                           disabled ? "disabled " : "", icon ? "icon" : "text",
                                           text->text.substr(0, 40), point.x, point.y, contrast, under.r * 255,
                                           under.g * 255, under.b * 255,
                                           disabled ? fmt::format(", {:.2f} below the secondary text", dimming) : ""));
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
         journey.click_label("Font");
     },
     "Roboto · Regular"},
    {"the project in animate mode",
     [](Journey& journey) {
         make_three_projects(journey);
         journey.click_label("Untitled");
         journey.click_label("Animate objects");
     },
     "Background"},
    {"the main menu, with a layer selected that it cannot export",
     [](Journey& journey) {
         make_three_projects(journey);
         journey.click_label("Rectangle");
         journey.click_label("Main menu");
     },
     "Ctrl+S"},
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
            const DisabledRule rule{palette_colour(journey, theme, "text_secondary"),
                                    palette_colour(journey, theme, "text_disabled")};
            const std::vector<std::string> illegible = illegible_texts(journey.last(), rule);
            EXPECT_THAT(illegible, testing::IsEmpty()) << editor_core::theme_words.text(theme) << ", " << name << ":\n"
                                                       << fmt::format("{}", fmt::join(illegible, "\n"));
        }
    }
}

/// Hue in degrees, saturation and lightness, as the HSL model takes an opaque colour.
struct Hsl {
    double hue, saturation, lightness;
};

Hsl hsl_of(ui::Rgba colour) {
    const double high = std::max({colour.r, colour.g, colour.b}), low = std::min({colour.r, colour.g, colour.b});
    const double lightness = (high + low) / 2, spread = high - low;
    if (spread <= 0) return {0, 0, lightness};
    const double sector = high == colour.r   ? std::fmod((colour.g - colour.b) / spread + 6, 6)
                          : high == colour.g ? (colour.b - colour.r) / spread + 2
                                             : (colour.r - colour.g) / spread + 4;
    return {sector * 60, spread / (1 - std::abs(2 * lightness - 1)), lightness};
}

double hue_distance(const Hsl& first, const Hsl& second) {
    const double apart = std::abs(first.hue - second.hue);
    return std::min(apart, 360 - apart);
}

/// How far two colours stand apart in their most different channel, 0 to 1.
double channel_distance(ui::Rgba first, ui::Rgba second) {
    return std::max({std::abs(first.r - second.r), std::abs(first.g - second.g), std::abs(first.b - second.b)});
}

/// The colour of the first text drawn inside this control.
ui::Rgba text_colour_in(const Journey& journey, const ui::AccessibilityNode& control) {
    for (const ui::DrawPrimitive& primitive : journey.last().ui.primitives)
        if (const auto* text = std::get_if<ui::TextPrimitive>(&primitive);
            text && control.bounds.contains(text->rect.center()))
            return text->style.color;
    return ui::transparent;
}

constexpr double same_hue_degrees = 15;

// A control that cannot be used still shows its value, dimmed: the choice in force of a segmented control keeps its
// accent apart from the choices it cannot make, and a swatch keeps its colour's hue and part of its saturation. The
// project's background, a deep navy, is shown by both in animate mode.
TEST(DisabledControls, StillShowTheirValueDimmedInBothThemes) {
    for (const editor_core::Theme theme : {editor_core::Theme::Dark, editor_core::Theme::Light}) {
        const std::string_view name = editor_core::theme_words.text(theme);
        Journey journey;
        // Tall enough that animate mode shows the project's inspector under the animations.
        journey.viewport = {1600, 1400};
        journey.app.editor.settings.theme = theme;
        journey.wait_for_showcase();
        constexpr std::string_view tile = "hub.showcase.orbit-mark.preview";
        ASSERT_NE(journey.scroll_to(tile), nullptr) << name;
        journey.click(tile);
        ASSERT_EQ(journey.scene().projects.size(), 1u);
        const document::Project project = journey.scene().projects.values().front();
        journey.click_label(project.name);
        const ui::AccessibilityNode* usable = journey.find_label("Solid");
        ASSERT_NE(usable, nullptr) << name;
        const ui::Rgba in_force = text_colour_in(journey, *usable);

        journey.click_label("Animate objects");
        const ui::AccessibilityNode* current = journey.find_label("Solid");
        const ui::AccessibilityNode* other = journey.find_label("Gradient");
        ASSERT_TRUE(current && other && current->disabled && other->disabled) << name;
        const ui::Rgba dimmed = text_colour_in(journey, *current);
        EXPECT_NE(dimmed, in_force) << name;
        EXPECT_LT(hue_distance(hsl_of(dimmed), hsl_of(in_force)), same_hue_degrees) << name;
        EXPECT_GE(channel_distance(dimmed, text_colour_in(journey, *other)), 0.12) << name;

        const ui::AccessibilityNode* swatch = journey.find_label("Color");
        ASSERT_TRUE(swatch && swatch->disabled) << name;
        const document::Color background = project.background_color;
        const Hsl value = hsl_of({background.r, background.g, background.b, 1});
        const Hsl shown = hsl_of(test::laid_over(journey.fill_of(*swatch), palette_colour(journey, theme, "panel")));
        EXPECT_LT(hue_distance(shown, value), same_hue_degrees) << name;
        EXPECT_GE(shown.saturation, value.saturation / 2) << name;
        EXPECT_LT(shown.saturation, value.saturation) << name << ": dimmed";
    }
}

} // namespace
} // namespace corvane::journeys
