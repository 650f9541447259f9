#include "corvane_editor/dispatch/editor_frame.hpp"
#include "corvane_editor/state/editor_application.hpp"
#include "corvane_intent/reference.hpp"
#include "journey.hpp"

#include <gmock/gmock.h>

#include <cmath>
#include <numbers>

namespace corvane::journeys {
namespace {

const document::Shape* only_shape(const document::Scene& scene, document::EntityID* id = nullptr) {
    for (const auto& [project_id, project] : scene.projects)
        for (const auto& [entity_id, entity] : project.entities)
            if (const auto* shape = entity.shape()) {
                if (id) *id = entity_id;
                return shape;
            }
    return nullptr;
}

TEST(EditPanels, ARectangleIsResizedFadedAndFilledWithAGradientThroughTheInspector) {
    Journey journey;
    journey.click_label("New project");
    journey.click_label("Create");
    journey.add_primitive("rectangle");
    document::EntityID id;
    const document::Shape* shape = only_shape(journey.scene(), &id);
    ASSERT_NE(shape, nullptr);
    const std::string scope = intent::reference_string(id);
    journey.click_label("Rectangle");

    // Width 10 lowers the corner radius to half of it.
    journey.click(scope + ".width.field");
    journey.key(ui::KeyKind::Character, "a", {.control = true});
    journey.type("10");
    journey.key(ui::KeyKind::Enter);
    shape = only_shape(journey.scene());
    const auto* rectangle = std::get_if<document::RectangleGeometry>(&shape->geometry);
    ASSERT_NE(rectangle, nullptr);
    EXPECT_EQ(rectangle->size.width, 10);
    EXPECT_EQ(rectangle->corner_radius, 5) << "a new rectangle's radius of 8 is more than half of 10";

    // Dragging the opacity slider is one undo step.
    const auto* slider = journey.find(scope + ".opacity.slider");
    ASSERT_NE(slider, nullptr);
    const std::size_t steps = journey.app.editor.document.history.undo.size();
    const ui::UiRect bounds = slider->bounds;
    const float y = (bounds.y0 + bounds.y1) / 2;
    journey.drag({bounds.x1 - 2, y}, {bounds.x0 + (bounds.x1 - bounds.x0) * 0.3f, y});
    const float opacity = journey.scene().projects.begin()->second.entities.at(id).transform.opacity;
    EXPECT_LT(opacity, 0.6f);
    EXPECT_EQ(journey.app.editor.document.history.undo.size(), steps + 1);

    // A linear fill gets two stops, and "Add stop" a third between them.
    journey.click(scope + ".fill_kind.linear_gradient");
    journey.click(scope + ".add_stop");
    shape = only_shape(journey.scene());
    ASSERT_TRUE(shape->fill.has_value());
    const auto* linear = std::get_if<document::LinearGradient>(&shape->fill->paint);
    ASSERT_NE(linear, nullptr);
    EXPECT_EQ(linear->stops.size(), 3u);
}

// A file may hold colour components past 0..1, which the swatches show at the nearest colour they can.
TEST(EditPanels, ColoursPastTheUnitRangeShowInTheInspector) {
    Journey journey;
    journey.click_label("New project");
    journey.click_label("Create");
    journey.add_primitive("rectangle");
    document::Scene scene = journey.scene();
    auto& [project_id, project] = *scene.projects.begin();
    project.background_color = {4, -1, 0.5f, 1};
    for (auto& [id, entity] : project.entities) std::get<document::Shape>(entity.kind).fill->color = {1e9f, 0, 2, 1};
    editor::reset_history_for_document(journey.app.editor, scene);

    // The project's background, then the rectangle's fill.
    journey.app.editor.selection = {project_id};
    journey.settle();
    EXPECT_EQ(journey.script_error(), "");
    journey.click_label("Rectangle");
    EXPECT_EQ(journey.script_error(), "");
}

// A file may hold a light and a camera farther out than the inspector's rows reach, and a light's colour past 0..1;
// the rows still edit them, and what they send keeps the rest where it was.
TEST(EditPanels, ALightAndACameraFartherOutThanTheRowsReachStillEdit) {
    Journey journey;
    journey.click_label("New project");
    journey.click_label("Create");
    journey.click_label("Add 3D");
    journey.click_label("Point Light");
    document::Scene scene = journey.scene();
    auto& [project_id, project] = *scene.projects.begin();
    ASSERT_EQ(project.lights_3d.size(), 1u);
    constexpr document::Color bright{30, 1, -1, 2};
    project.lights_3d.begin()->second.position.x = 4294967296.0f;
    project.lights_3d.begin()->second.color = bright;
    project.camera_3d.position.x = 5e9f;
    editor::reset_history_for_document(journey.app.editor, scene);
    const auto shown = [&]() -> const document::Project& { return *journey.scene().projects.find(project_id); };

    journey.app.editor.selection = {project_id};
    journey.settle();
    const ui::AccessibilityNode* intensity = journey.find_label("Intensity");
    ASSERT_NE(intensity, nullptr);
    const float y = (intensity->bounds.y0 + intensity->bounds.y1) / 2;
    journey.drag({intensity->bounds.x0 + 2, y}, {(intensity->bounds.x0 + intensity->bounds.x1) / 2, y});
    EXPECT_EQ(journey.script_error(), "");
    const document::Light3d& light = shown().lights_3d.begin()->second;
    EXPECT_NE(light.intensity, 1);
    EXPECT_EQ(light.position.x, 4294967296.0f);
    EXPECT_EQ(light.color, bright);

    journey.app.editor.spatial_selection = editor_core::SelectedCamera{project_id};
    journey.settle();
    journey.click_label("Use for final render");
    EXPECT_EQ(journey.script_error(), "");
    EXPECT_TRUE(shown().camera_3d.enabled);
    EXPECT_EQ(shown().camera_3d.position.x, 5e9f);
}

TEST(EditPanels, ACheckboxWhoseCaptionWouldBeCutTakesTheLineUnderItsLabel) {
    struct Look {
        ui::UiVec2 viewport;
        editor_core::Language language;
        const char* label;
        const char* caption;
        bool stacked;
    };
    // Tall enough that the fill row shows below the sliders, which go under their labels at the narrowest width.
    for (const Look& look : {Look{{960, 1200}, editor_core::Language::German, "Füllung", "Aktiviert", true},
                             Look{{1600, 800}, editor_core::Language::German, "Füllung", "Aktiviert", false},
                             Look{{1100, 680}, editor_core::Language::English, "Fill", "Enabled", true},
                             Look{{1600, 800}, editor_core::Language::English, "Fill", "Enabled", false}}) {
        Journey journey;
        journey.viewport = look.viewport;
        journey.click_label("New project");
        journey.click_label("Create");
        journey.add_primitive("rectangle");
        journey.click_label("Rectangle");
        journey.app.editor.settings.language = look.language;
        journey.settle();
        const ui::AccessibilityNode* box = journey.find_label(look.caption);
        const ui::AccessibilityNode* label = nullptr;
        for (const ui::AccessibilityNode& node : journey.last().accessibility.nodes)
            if (node.label == look.label && node.role == ui::AccessibilityRole::Label) label = &node;
        ASSERT_TRUE(box && label) << look.caption;
        EXPECT_EQ(box->bounds.y0 >= label->bounds.y1, look.stacked) << look.caption << " at " << look.viewport.x;
        EXPECT_THAT(journey.texts_in(*box), testing::Contains(std::string(look.caption)))
            << "drawn whole at " << look.viewport.x;
    }
}

TEST(EditPanels, AColourPopoverStaysOpenWhileQuickClicksPickColours) {
    Journey journey;
    journey.click_label("New project");
    journey.click_label("Create");
    journey.add_primitive("rectangle");
    document::EntityID id;
    ASSERT_NE(only_shape(journey.scene(), &id), nullptr);
    const std::string scope = intent::reference_string(id);
    journey.click_label("Rectangle");
    journey.click(scope + ".fill.swatch");
    // A press and its release in one frame, as a quick click often comes from the window system.
    std::vector<document::Color> picked;
    for (const float across : {0.8f, 0.2f}) {
        const ui::AccessibilityNode* picker = journey.find(scope + ".fill.picker");
        ASSERT_NE(picker, nullptr) << "the picker is shown for the pick at " << across;
        journey.quick_click_at(
            {picker->bounds.x0 + (picker->bounds.x1 - picker->bounds.x0) * across, picker->bounds.y0 + 30});
        picked.push_back(only_shape(journey.scene())->fill->color);
    }
    EXPECT_NE(journey.find(scope + ".fill.picker"), nullptr);
    EXPECT_NE(picked[0], picked[1]) << "each click picks a colour";
}

/// Adds a text to a new project and opens the inspector's font list; the list's reference.
std::string open_font_list(Journey& journey) {
    journey.click_label("New project");
    journey.click_label("Create");
    journey.add_primitive("text");
    journey.click_label("Text");
    const std::string font =
        intent::reference_string(journey.scene().projects.begin()->second.entities.begin()->first) + ".font";
    journey.click(font + ".trigger");
    return font;
}

TEST(EditPanels, TheFontListsSearchFieldIsAsWideAsItsFonts) {
    Journey journey;
    const std::string font = open_font_list(journey);
    const ui::AccessibilityNode* search = journey.find(font + ".search");
    const ui::AccessibilityNode* roboto = nullptr;
    for (const ui::AccessibilityNode& node : journey.last().accessibility.nodes)
        if (node.label == "Roboto · Regular" && node.id != ui::WidgetId::named(font + ".trigger")) roboto = &node;
    ASSERT_TRUE(search && roboto);
    EXPECT_NEAR(search->bounds.x1 - search->bounds.x0, roboto->bounds.x1 - roboto->bounds.x0, 1)
        << "the field's own width would cut its placeholder";
}

/// How far apart two colours stand, as the ratio of their relative luminances lifted by 0.05.
float contrast(ui::Rgba first, ui::Rgba second) {
    const auto luminance = [](ui::Rgba colour) {
        const auto linear = [](float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); };
        return 0.2126f * linear(colour.r) + 0.7152f * linear(colour.g) + 0.0722f * linear(colour.b);
    };
    const float a = luminance(first), b = luminance(second);
    return (std::max(a, b) + 0.05f) / (std::min(a, b) + 0.05f);
}

ui::Rgba over(ui::Rgba top, float opacity, ui::Rgba under) {
    const float alpha = top.a * opacity;
    return {top.r * alpha + under.r * (1 - alpha), top.g * alpha + under.g * (1 - alpha),
            top.b * alpha + under.b * (1 - alpha), 1};
}

/// The colour of a drawn text of the frame and of what lies under its first line, as the list paints them.
std::optional<std::pair<ui::Rgba, ui::Rgba>> text_and_ground(const ui::DrawList& list, std::string_view text) {
    ui::Rgba ground{0, 0, 0, 1};
    for (const ui::DrawPrimitive& primitive : list.primitives) {
        if (const auto* shown = std::get_if<ui::TextPrimitive>(&primitive); shown && shown->text == text)
            return std::pair{over(shown->style.color, 1, ground), ground};
        const auto* shape = std::get_if<ui::ShapePrimitive>(&primitive);
        if (shape && std::holds_alternative<ui::shape::RoundedBox>(shape->shape))
            ground = over(shape->fill, shape->opacity, ground);
    }
    return std::nullopt;
}

// The font list's search field reads in both themes: its placeholder, and then what is typed in it, stand out from
// the field as the theme's secondary and main texts do, though the list is raised out of the panel that opened it.
TEST(EditPanels, TheFontSearchReadsInEitherTheme) {
    for (const editor_core::Theme theme : {editor_core::Theme::Dark, editor_core::Theme::Light}) {
        const std::string name(editor_core::theme_words.text(theme));
        Journey journey;
        journey.app.editor.settings.theme = theme;
        const std::string font = open_font_list(journey);
        journey.frame();
        const auto ground_under = [&](std::string_view text) {
            // Only the shapes that hold the text's place count as its ground.
            ui::DrawList held;
            const ui::TextPrimitive* found = nullptr;
            for (const ui::DrawPrimitive& primitive : journey.last().ui.primitives)
                if (const auto* shown = std::get_if<ui::TextPrimitive>(&primitive); shown && shown->text == text)
                    found = shown;
            if (!found) return std::optional<std::pair<ui::Rgba, ui::Rgba>>();
            const ui::UiVec2 inside{found->rect.x0 + 1, found->rect.y0 + 1};
            for (const ui::DrawPrimitive& primitive : journey.last().ui.primitives) {
                const auto* shape = std::get_if<ui::ShapePrimitive>(&primitive);
                if (!shape || (shape->rect.contains(inside) && shape->clip.contains(inside))) held.push(primitive);
            }
            return text_and_ground(held, text);
        };
        const std::string_view hint = "Search installed and online fonts…";
        const auto placeholder = ground_under(hint);
        ASSERT_TRUE(placeholder) << name;
        EXPECT_GE(contrast(placeholder->first, placeholder->second), 3.0f) << name << " placeholder";
        journey.click(font + ".search");
        const auto focused = ground_under(hint);
        ASSERT_TRUE(focused) << name;
        EXPECT_GE(contrast(focused->first, focused->second), 3.0f) << name << " placeholder of the focused field";
        journey.type("Rob");
        journey.frame();
        const auto typed = ground_under("Rob");
        ASSERT_TRUE(typed) << name;
        EXPECT_GE(contrast(typed->first, typed->second), 4.5f) << name << " typed text";
    }
}

// A document may hold values past the rows' own ranges: a text imported with a font size of 1400, a stroke of no
// width or of the widest a document holds, a layer far out and turned many times over, colours and opacities past
// 0..1. Every row still edits such a layer, and what it sends keeps the values of the other rows as they stand.
TEST(EditPanels, EveryRowEditsLayersAtTheDocumentsLimits) {
    Journey journey;
    journey.viewport = {1600, 2400};
    journey.click_label("New project");
    journey.click_label("Create");
    journey.add_primitive("text");
    journey.add_primitive("rectangle");
    document::EntityID shape_id;
    ASSERT_NE(only_shape(journey.scene(), &shape_id), nullptr);
    journey.click_label("Rectangle");
    journey.click(intent::reference_string(shape_id) + ".add_drop_shadow");
    constexpr float far_out = 3.4e38f, many_turns = 1e30f, widest = document::max_stroke_width;
    constexpr document::Color text_fill{4, -1, 0.5f, 2}, text_stroke{-3, 0, far_out, 1}, shape_fill{1e9f, 0, 2, 3},
        border{-2, 5, 0, -far_out}, shadow{0, -7, 0, 7};
    constexpr float faded_past_one = 3;
    document::Scene scene = journey.scene();
    auto& [project_id, project] = *scene.projects.begin();
    project.frame.max.x = project.frame.min.x + 20000;
    document::EntityID text_id;
    document::EffectID shadow_id;
    for (auto& [id, entity] : project.entities) {
        entity.transform.position = {2'000'000, -far_out};
        entity.transform.rotation = many_turns;
        entity.transform.opacity = faded_past_one;
        if (auto* text = std::get_if<document::TextEntity>(&entity.kind)) {
            text_id = id;
            text->style.font_size = 1400;
            text->style.line_height = 1680;
            text->style.letter_spacing = -far_out;
            text->style.fill = text_fill;
            text->style.stroke = document::WireStroke{.color = text_stroke, .width = 0};
            text->sizing = document::TextSizing::Fixed;
            text->display_size = {far_out, 20000};
        } else if (auto* shape = std::get_if<document::Shape>(&entity.kind)) {
            shape->geometry = document::RectangleGeometry{{far_out, 20000}, 10};
            shape->fill->color = shape_fill;
            shape->stroke = document::WireStroke{.color = border, .width = widest};
            ASSERT_EQ(entity.effects.size(), 1u);
            shadow_id = entity.effects[0].id;
            std::get<document::DropShadowEffect>(entity.effects[0].effect).color = shadow;
        }
    }
    editor::reset_history_for_document(journey.app.editor, scene);
    const auto entity = [&](document::EntityID id) -> const document::Entity& {
        return journey.scene().projects.find(project_id)->entities.at(id);
    };
    const auto style = [&]() -> const document::TextStyle& { return entity(text_id).text()->style; };
    const auto shape = [&]() -> const document::Shape& { return *entity(shape_id).shape(); };
    const auto shadow_colour = [&] {
        return std::get<document::DropShadowEffect>(entity(shape_id).effects.at(0).effect).color;
    };

    // Each row of the text, and then the rest of its style as it stood.
    journey.click_label("Text");
    const std::string text = intent::reference_string(text_id);
    journey.click(text + ".alignment.center");
    EXPECT_EQ(style().alignment, document::TextAlignment::Center);
    journey.enter_value(text + ".weight.field", "700");
    EXPECT_EQ(style().font_weight, 700);
    journey.enter_value(text + ".text_opacity.field", "0.5");
    EXPECT_EQ(style().opacity, 0.5f);
    ASSERT_EQ(journey.script_error(), "");
    EXPECT_EQ(style().font_size, 1400);
    EXPECT_EQ(style().line_height, 1680);
    EXPECT_EQ(style().letter_spacing, -far_out);
    ASSERT_TRUE(style().stroke);
    EXPECT_EQ(style().stroke->width, 0);
    journey.enter_value(text + ".stroke_width.field", "150");
    EXPECT_EQ(style().stroke->width, 150);
    journey.enter_value(text + ".tracking.field", "2");
    EXPECT_EQ(style().letter_spacing, 2);
    journey.enter_value(text + ".box_width.field", "500");
    EXPECT_EQ(entity(text_id).text()->display_size, (document::Size{500, 20000}));
    journey.enter_value(text + ".font_size.field", "24");
    EXPECT_EQ(style().font_size, 24);
    EXPECT_EQ(journey.script_error(), "");
    EXPECT_EQ(style().fill, text_fill);
    EXPECT_EQ(style().stroke->color, text_stroke);

    // Each row of the rectangle: its place, its geometry and its border.
    journey.click_label("Rectangle");
    const std::string rectangle = intent::reference_string(shape_id);
    journey.enter_value(rectangle + ".x.field", "5");
    EXPECT_EQ(entity(shape_id).transform.position, (document::Position{5, -far_out}));
    EXPECT_EQ(entity(shape_id).transform.rotation, many_turns) << "the turns stand as they were, to the last bit";
    journey.enter_value(rectangle + ".rotation.field", "45");
    EXPECT_FLOAT_EQ(entity(shape_id).transform.rotation, std::numbers::pi_v<float> / 4);
    journey.click(rectangle + ".alignment.inside");
    EXPECT_EQ(shape().stroke->alignment, document::StrokeAlignment::Inside);
    EXPECT_EQ(shape().stroke->width, widest);
    journey.enter_value(rectangle + ".height.field", "50");
    const auto* box = std::get_if<document::RectangleGeometry>(&shape().geometry);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->size, (document::Size{far_out, 50}));
    journey.enter_value(rectangle + ".border_width.field", "2");
    EXPECT_EQ(shape().stroke->width, 2);
    journey.enter_value(rectangle + "." + intent::reference_string(shadow_id) + ".blur.field", "3");
    EXPECT_EQ(std::get<document::DropShadowEffect>(entity(shape_id).effects.at(0).effect).blur_radius, 3);
    EXPECT_EQ(journey.script_error(), "");
    // The colours and the opacity that the rows sent back as they stood.
    const struct {
        const char* what;
        document::Color held, expected;
    } colours[] = {
        {"fill", shape().fill->color, shape_fill},
        {"border", shape().stroke->color, border},
        {"shadow", shadow_colour(), shadow},
    };
    for (const auto& colour : colours) EXPECT_EQ(colour.held, colour.expected) << colour.what;
    EXPECT_EQ(entity(shape_id).transform.opacity, faded_past_one);

    // The project's own rows, its width past what they reach.
    const std::string board = intent::reference_string(project_id);
    journey.app.editor.selection = {project_id};
    journey.settle();
    journey.enter_value(board + ".height.field", "400");
    EXPECT_EQ(journey.scene().projects.find(project_id)->frame.size(), (document::Size{20000, 400}));
    EXPECT_EQ(journey.script_error(), "");
    EXPECT_EQ(journey.app.editor.document.history.undo.size(), 14u) << "every edit is a step of its own";
}

} // namespace
} // namespace corvane::journeys
