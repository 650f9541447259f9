#include "corvane_ui/paint/paint_tree.hpp"
#include "support/contrast.hpp"
#include "ui_trees.hpp"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>

namespace corvane::ui {
namespace {

using ::testing::ElementsAre;
using ::testing::FloatEq;
using ::testing::IsEmpty;
using ::testing::SizeIs;

DrawList paint(const UiLayout& layout, const WidgetStates& states = {}) {
    return paint_tree(layout, states, dark_paint_theme);
}

std::vector<const ShapePrimitive*> shapes(const DrawList& list) {
    std::vector<const ShapePrimitive*> found;
    for (const DrawPrimitive& primitive : list.primitives) {
        if (const auto* shape = std::get_if<ShapePrimitive>(&primitive)) found.push_back(shape);
    }
    return found;
}

std::vector<const TextPrimitive*> texts(const DrawList& list) {
    std::vector<const TextPrimitive*> found;
    for (const DrawPrimitive& primitive : list.primitives) {
        if (const auto* text = std::get_if<TextPrimitive>(&primitive)) found.push_back(text);
    }
    return found;
}

template <class Kind>
int count_of(const DrawList& list) {
    int count = 0;
    for (const ShapePrimitive* shape : shapes(list)) count += std::holds_alternative<Kind>(shape->shape);
    return count;
}

ViewNode boxed(auto change) {
    ViewNode view = sized(node(Column{}), 40, 20);
    change(view.style);
    return node(Column{}, {view});
}

TEST(StyleBoxes, AreRoundedWhenTheStyleSaysSo) {
    const DrawList rounded = paint(lay_out(boxed([](Style& s) {
        s.background = white;
        s.border = Border{white, 1};
        s.corner_radii = CornerRadii::all(4);
    })));
    ASSERT_THAT(shapes(rounded), SizeIs(1));
    EXPECT_EQ(std::get<shape::RoundedBox>(shapes(rounded)[0]->shape).radii, CornerRadii::all(4));

    EXPECT_EQ(count_of<shape::Box>(paint(lay_out(boxed([](Style& s) { s.background = white; })))), 1);
    const DrawList shadow_only = paint(lay_out(boxed([](Style& s) { s.shadow = Shadow{.color = white}; })));
    EXPECT_EQ(shapes(shadow_only)[0]->fill, transparent);
}

TEST(Inheritance, OpacityMultipliesAndForegroundFlowsDown) {
    ViewNode label = node(Label{"hi"});
    label.style.opacity = 0.5f;
    label.text_style.color = {1, 1, 1, 0.8f};
    ViewNode column = node(Column{}, {label});
    column.style.opacity = 0.5f;
    EXPECT_THAT(texts(paint(lay_out(node(Column{}, {column}))))[0]->style.color.a, FloatEq(0.2f));

    ViewNode row = node(Row{}, {node(Column{}, {node(Label{"deep"})})});
    row.style.foreground = Rgba{1, 0, 0, 1};
    EXPECT_EQ(texts(paint(lay_out(row)))[0]->style.color, (Rgba{1, 0, 0, 1}));
}

TEST(Labels, KeepTheirTextInsideThePadding) {
    ViewNode label = node(Label{"Inspector"});
    label.style.padding = {.top = 6, .right = 12, .bottom = 6, .left = 12};
    const DrawList list = paint(lay_out(node(Column{}, {label})));
    ASSERT_THAT(texts(list), SizeIs(1));
    const UiRect text = texts(list)[0]->rect;
    EXPECT_FLOAT_EQ(text.x0, 12);
    EXPECT_FLOAT_EQ(text.y0, 6);
}

TEST(ScrollIndicators, ShowWhereTheContentIsAndDrawAfterIt) {
    ViewNode content = sized(node(Column{}, {node(Label{"row"})}), 100, 400);
    content.style.padding.top = 200;
    const ViewNode root =
        node(Column{}, {sized(named("scroll", node(Scroll{.indicator = {4, 3, 24, white}}, {content})), 100, 100)});
    const DrawList list = paint(lay_out(root, {0, 0, 400, 300}, [](WidgetId) { return 150.0f; }));
    ASSERT_THAT(list.primitives, SizeIs(2));
    EXPECT_TRUE(std::holds_alternative<TextPrimitive>(list.primitives[0]));
    const auto& thumb = std::get<ShapePrimitive>(list.primitives[1]);
    EXPECT_TRUE(std::holds_alternative<shape::Capsule>(thumb.shape));
    EXPECT_EQ(thumb.rect, (UiRect{93, 38, 97, 62}));
}

TEST(Layers, ARaisedNodeStartsALayerAfterWhatWasDeferred) {
    ViewNode popup = sized(node(Column{}), 20, 20);
    popup.style.absolute = AbsolutePlacement{};
    popup.style.background = white;
    ViewNode ruler = sized(node(TimelineRuler{.max = 10}), 200, 42);
    const DrawList list = paint(lay_out(node(Overlay{}, {popup, node(Column{}, {ruler})})));
    ASSERT_THAT(list.layer_breaks, SizeIs(1));
    const std::size_t first_raised = list.layer_breaks[0];
    EXPECT_EQ(std::get<ShapePrimitive>(list.primitives[first_raised]).fill, white);
    const auto& before = std::get<ShapePrimitive>(list.primitives[first_raised - 1]);
    EXPECT_TRUE(std::holds_alternative<shape::LineSegment>(before.shape)) << "the playhead line waits for the layer";
}

TEST(Layers, AWindowRaisedAfterAPanelCoversWhatThePanelDrawsLast) {
    ViewNode panel = node(Column{}, {sized(node(TimelineRuler{.max = 10}), 200, 42)});
    panel.style.absolute = AbsolutePlacement{};
    ViewNode window = sized(node(Column{}), 100, 100);
    window.style.absolute = AbsolutePlacement{};
    window.style.background = white;
    const DrawList list = paint(lay_out(node(Overlay{}, {panel, window})));
    ASSERT_THAT(shapes(list), SizeIs(::testing::Gt(1u)));
    EXPECT_EQ(shapes(list).back()->fill, white) << "the playhead line stays under the window";
    EXPECT_TRUE(std::holds_alternative<shape::LineSegment>(shapes(list).end()[-2]->shape))
        << "but over the rest of its panel";
}

TEST(Layers, AMenuRaisedAfterAPanelCoversWhatThePanelRaisesInsideItself) {
    // The short guide under a tree row's disclosure button, placed absolutely inside its panel, and a menu opened
    // over the panel.
    const Rgba panel_fill{0.1f, 0.1f, 0.1f, 1}, guide_fill{0.3f, 0.3f, 0.3f, 1}, menu_fill{0.05f, 0.05f, 0.1f, 1};
    const auto box = [](Rgba fill, float x, float y, float width, float height, std::vector<ViewNode> children = {}) {
        ViewNode view = sized(placed(node(Overlay{}, std::move(children)), x, y), width, height);
        view.style.background = fill;
        return view;
    };
    const ViewNode panel =
        box(panel_fill, 0, 40, 200, 300, {box(guide_fill, 21.4f, 20, 1.25f, 3), node(Column{}, {node(Label{"row"})})});
    const DrawList list = paint(lay_out(node(Overlay{}, {panel, box(menu_fill, 6, 28, 228, 400)})));
    std::vector<Rgba> fills;
    for (const ShapePrimitive* shape : shapes(list)) fills.push_back(shape->fill);
    EXPECT_THAT(fills, ElementsAre(panel_fill, guide_fill, menu_fill)) << "the menu is drawn last, over the guide";
    const auto starts = [&](Rgba fill) {
        const auto at = std::ranges::find_if(list.primitives, [&](const DrawPrimitive& primitive) {
            const auto* shape = std::get_if<ShapePrimitive>(&primitive);
            return shape && shape->fill == fill;
        });
        return static_cast<std::size_t>(at - list.primitives.begin());
    };
    EXPECT_TRUE(std::holds_alternative<TextPrimitive>(list.primitives[starts(guide_fill) - 1]))
        << "the guide is still over the rest of its panel, the row declared after it included";
    EXPECT_THAT(list.layer_breaks, ElementsAre(starts(guide_fill), starts(menu_fill)));
}

TEST(Rulers, TickEveryMinorStepAndLabelTheMajorOnes) {
    ViewNode ruler = sized(node(TimelineRuler{.min = 0, .max = 10, .major_step = 1, .minor_divisions = 5}), 500, 42);
    const DrawList list = paint(lay_out(node(Column{}, {ruler})));
    std::vector<std::string> labels;
    for (const TextPrimitive* text : texts(list)) labels.push_back(text->text);
    // "10s", pushed back from the end, would touch "9s", which is left out.
    EXPECT_THAT(labels, SizeIs(11));
    EXPECT_EQ(labels.front(), "0s");
    EXPECT_EQ(labels[8], "8s");
    EXPECT_EQ(labels[9], "10s");
    EXPECT_EQ(labels.back(), "0.00") << "the playhead's head";
    // Ticks start 27 below the top; a label takes a whole line just above them.
    const UiRect& second = texts(list)[1]->rect;
    EXPECT_EQ(second.y1, 25);
    EXPECT_EQ(second.height(), default_ui_text_style().line_height);
    // "10s" is three characters of 7.7 pixels; it ends where the 400 pixel viewport ends the ruler.
    EXPECT_THAT(texts(list)[9]->rect.x0, FloatEq(400 - 3 * 7.7f));
    EXPECT_EQ(count_of<shape::LineSegment>(list), 51 + 1 + 2) << "ticks, the playhead line and its pointer";

    ViewNode dense = sized(node(TimelineRuler{.min = 0, .max = 10000, .major_step = 0.001f}), 500, 42);
    EXPECT_EQ(count_of<shape::LineSegment>(paint(lay_out(node(Column{}, {dense})))), 1024 + 1 + 2);
}

TEST(Rulers, AScrolledViewLabelsEachSecondAtItsOwnTick) {
    const auto labels_of = [](float start) {
        // Four seconds over 400 pixels: 100 pixels a second, in steps of a hundredth.
        ViewNode ruler = sized(
            node(TimelineRuler{
                .value = start, .min = start, .max = start + 4, .step = 0.01f, .major_step = 1, .minor_divisions = 5}),
            400, 42);
        const DrawList list = paint(lay_out(node(Column{}, {ruler})));
        std::vector<std::pair<std::string, float>> labels;
        for (const TextPrimitive* text : texts(list)) labels.emplace_back(text->text, text->rect.x0);
        return std::pair{labels, count_of<shape::LineSegment>(list)};
    };
    const auto [on_a_second, unused] = labels_of(1);
    const auto [scrolled, lines] = labels_of(0.82f);
    ASSERT_THAT(scrolled, SizeIs(5));
    EXPECT_EQ(scrolled[0].first, "1s");
    EXPECT_EQ(scrolled[3].first, "4s");
    EXPECT_EQ(scrolled[4].first, "0.82") << "the playhead's head";
    // The tick of 1 s lies 0.18 s, 18 pixels, into the scrolled view; every second is 100 pixels on.
    EXPECT_NEAR(scrolled[0].second - on_a_second[0].second, 18, 0.01);
    EXPECT_NEAR(scrolled[3].second - scrolled[0].second, 300, 0.01);
    EXPECT_EQ(lines, 20 + 1 + 2) << "ticks from 1 s to 4.8 s, the playhead line and its pointer";
}

using test::contrast_over;
using test::laid_over;

/// Each theme with the panel colour its controls stand on.
struct ThemeOnPanel {
    const char* name;
    const UiPaintTheme& theme;
    Rgba panel;
};
const ThemeOnPanel themes_on_panels[] = {{"dark", dark_paint_theme, Rgba::from_bytes(20, 21, 24)},
                                         {"light", light_paint_theme, Rgba::from_bytes(247, 247, 244)}};

// A ruler's labels and the value on its head are text, read as any text is in both themes, whatever the marks and
// the head are coloured: the marks take a groove's colour, and the head the accent, light in one theme and deep in
// the other. A disabled ruler greys its marks, not its labels.
TEST(Rulers, ItsLabelsReadOnThePanelAndItsValueOnTheHeadInBothThemes) {
    for (const auto& [name, theme, panel] : themes_on_panels) {
        for (const bool enabled : {true, false}) {
            const ViewNode ruler = sized(
                node(TimelineRuler{.max = 10, .major_step = 1, .minor_divisions = 5, .enabled = enabled}), 400, 42);
            ViewNode column = node(Column{}, {ruler});
            column.style.foreground = theme.placeholder_color;
            const DrawList list = paint_tree(lay_out(column), {}, theme);
            const std::vector<const ShapePrimitive*> drawn = shapes(list);
            const auto head = std::ranges::find_if(drawn, [](const ShapePrimitive* shape) {
                return std::holds_alternative<shape::RoundedBox>(shape->shape);
            });
            ASSERT_NE(head, drawn.end()) << name;
            int labels = 0;
            for (const DrawPrimitive& primitive : list.primitives) {
                const auto* text = std::get_if<TextPrimitive>(&primitive);
                if (!text) continue;
                const bool on_head = text->text == "0.00";
                const Rgba ground = on_head ? laid_over((*head)->fill, panel, (*head)->opacity) : panel;
                labels += on_head ? 0 : 1;
                if (on_head && !enabled) continue;
                EXPECT_GE(contrast_over(text->style.color, ground), test::least_text_contrast)
                    << name << (enabled ? "" : ", disabled") << ": " << text->text;
            }
            EXPECT_GE(labels, 10) << name << ": 0s to 10s, of which the last may give way to the one before";
        }
    }
}

TEST(Rulers, TheDurationHandleStandsOutFromItsFillInBothThemes) {
    const struct {
        const char* name;
        const UiPaintTheme& theme;
        Rgba text;
    } themes[]{{"dark", dark_paint_theme, {0.820f, 0.825f, 0.840f, 1}},
               {"light", light_paint_theme, Rgba::from_bytes(37, 37, 35)}};
    for (const auto& [name, theme, text] : themes) {
        ViewNode panel =
            node(Column{}, {sized(node(TimelineRuler{.max = 10, .duration = 5, .duration_max = 60}), 400, 42)});
        panel.style.foreground = text;
        const DrawList list = paint_tree(lay_out(panel), {}, theme);
        const std::vector<const ShapePrimitive*> painted = shapes(list);
        const auto handle = std::ranges::find_if(painted, [](const ShapePrimitive* shape) {
            const auto* box = std::get_if<shape::RoundedBox>(&shape->shape);
            return box && box->radii == CornerRadii::all(4) && shape->border;
        });
        ASSERT_NE(handle, painted.end()) << name;
        EXPECT_GE(contrast_over((*handle)->border->color, (*handle)->fill), 3) << name;
    }
}

TEST(Polylines, MeetSquareAtGentleJointsAndRoundAtSharpOnes) {
    DrawList list;
    // A repeated point, a right angle, and a turn back.
    const std::array<UiVec2, 5> points{{{0, 0}, {10, 0}, {10, 0}, {10, 10}, {0, 9}}};
    push_polyline(list, {0, 0, 100, 100}, white, points, 2);
    std::vector<shape::LineSegment> pieces;
    for (const ShapePrimitive* shape : shapes(list)) pieces.push_back(std::get<shape::LineSegment>(shape->shape));
    ASSERT_THAT(pieces, SizeIs(3));
    EXPECT_EQ(pieces[0].from_cut, UiVec2{}) << "the polyline's own ends stay round";
    const float diagonal = std::sqrt(0.5f);
    EXPECT_NEAR(pieces[0].to_cut.x, diagonal, 1e-6);
    EXPECT_NEAR(pieces[0].to_cut.y, diagonal, 1e-6);
    EXPECT_EQ(pieces[1].from_cut, pieces[0].to_cut) << "both pieces cut along the same line";
    EXPECT_EQ(pieces[1].to_cut, UiVec2{}) << "a sharper turn would reach past the pieces' rectangles";
    EXPECT_EQ(pieces[2].from_cut, UiVec2{});
    EXPECT_EQ(pieces[2].to_cut, UiVec2{});

    DrawList dot;
    const std::array<UiVec2, 2> same{{{5, 5}, {5, 5}}};
    push_polyline(dot, {0, 0, 100, 100}, white, same, 4);
    ASSERT_THAT(shapes(dot), SizeIs(1));
    EXPECT_EQ(shapes(dot)[0]->rect, (UiRect{3, 3, 7, 7})) << "a round dot";
}

TEST(Captions, ACaptionTooLongForItsBoxEndsInAnEllipsisThatFits) {
    // The built-in metrics make every character 7.7 pixels wide at the default size.
    struct Case {
        ViewNode view;
        float width;
        const char* shown;
    };
    const std::string ellipsis = "\u2026";
    for (const Case& test : {
             Case{node(Label{"Transform scale"}), 60, "Transf\u2026"},
             Case{node(Label{"Opacity"}), 60, "Opacity"},
             Case{node(Label{"Two\nlines"}), 20, "Two\nlines"},
             Case{node(Label{"Sehr lange Bezeichnung"}), 10, "\u2026"},
             Case{node(Label{"Sehr lange Bezeichnung"}), 4, ""},
             // The trailing space before the cut goes, and a tile's caption band is its stage, 8 in from each side.
             Case{node(AnimationPresetTile{.label = "Nach oben gleiten"}), 96, "Nach oben\u2026"},
             Case{node(Checkbox{"Aktiviert"}), 70, "Aktiv\u2026"},
             Case{node(Button{.text = "Bearbeiten", .name = "b"}), 60, "Bearb\u2026"},
         }) {
        const DrawList list = paint(lay_out(node(Column{}, {sized(test.view, test.width, 96)})));
        ASSERT_THAT(texts(list), SizeIs(1));
        const TextPrimitive& text = *texts(list)[0];
        EXPECT_EQ(text.text, test.shown);
        if (text.text.find('\n') == std::string::npos) {
            EXPECT_LE(BuiltInTextMeasurer{}.line_width(text.text, text.style), test.width) << test.shown;
        }
    }
}

// A name broken onto lines by its panel keeps the stage of a one-line tile the band's extra lines are added to.
TEST(Captions, APresetTileShowsEveryLineOfItsNameEachFittedToItsBand) {
    const auto tile = [](std::string label, float height) {
        const DrawList list =
            paint(lay_out(node(Column{}, {sized(node(AnimationPresetTile{.label = std::move(label)}), 96, height)})));
        return std::pair{*texts(list)[0], shapes(list)[1]->rect};
    };
    const auto [one_line, one_line_stage] = tile("Pop", 96);
    const auto [two_lines, two_line_stage] = tile("Nach oben\ngleiten", 114);
    EXPECT_EQ(two_lines.text, "Nach oben\ngleiten");
    EXPECT_EQ(two_line_stage.height(), one_line_stage.height());
    EXPECT_EQ(two_lines.rect.height(), one_line.rect.height() + 18);
    EXPECT_EQ(tile("Hineinschrumpfen\nschnell", 114).first.text, "Hineinsch\u2026\nschnell")
        << "a line longer than the band is cut alone";
}

TEST(Controls, PlaceTheirPartsAsTheirSizeAllows) {
    const auto box_of = [](float height) {
        const DrawList list = paint(lay_out(node(Column{}, {sized(node(Checkbox{"Loop"}), 200, height)})));
        return shapes(list)[0]->rect;
    };
    EXPECT_EQ(box_of(10), (UiRect{0, 0, 10, 10}));
    EXPECT_EQ(box_of(40), (UiRect{0, 12, 16, 28}));

    ViewNode button = sized(named("b", node(Button{.name = "OK"})), 100, 30);
    button.style.justify = Justify::Center;
    WidgetStates states;
    states[WidgetId::named("b")].drop_placement = DropPlacement::After;
    const DrawList list = paint(lay_out(node(Column{}, {button})), states);
    EXPECT_EQ(texts(list)[0]->rect, (UiRect{42.3f, 6, 57.7f, 24})) << "the caption is centred in the content box";
    EXPECT_EQ(shapes(list).back()->rect, (UiRect{0, 28, 100, 30}));
}

// A disabled slider shows how far its value is, as a progress bar does; only the theme's own fills give way.
TEST(Controls, ADisabledSliderStillShowsItsValue) {
    const auto colours_of = [](std::optional<Rgba> bar) {
        ViewNode slider = sized(node(Slider{.label = "Progress", .value = 0.25f, .enabled = false}), 200, 20);
        slider.style.background = bar;
        const DrawList list = paint(lay_out(node(Column{}, {slider})));
        std::vector<Rgba> colours;
        for (const ShapePrimitive* shape : shapes(list)) colours.push_back(shape->fill);
        return colours;
    };
    const Rgba accent = dark_paint_theme.accent_color;
    const auto styled = colours_of(accent);
    ASSERT_THAT(styled, SizeIs(3));
    EXPECT_EQ(styled[1], accent) << "the value bar";
    EXPECT_NE(styled[0], dark_paint_theme.disabled_fill) << "the track stays in sight";
}

// The bar up to a slider's value stands apart from the rest of its track, and its knob from the panel, on the panels
// of both themes; a disabled slider's bar and knob are fainter, yet in sight.
TEST(Controls, ASlidersValueBarAndKnobShowOnEitherTheme) {
    for (const auto& [name, theme, panel] : themes_on_panels) {
        struct Look {
            double bar, knob;
        };
        const auto look = [&](bool enabled) {
            const ViewNode slider = sized(node(Slider{.label = "Volume", .value = 0.5f, .enabled = enabled}), 200, 20);
            const DrawList list = paint_tree(lay_out(node(Column{}, {slider})), {}, theme);
            const auto drawn = shapes(list);
            if (drawn.size() != 3) return Look{0, 0};
            const Rgba track = laid_over(drawn[0]->fill, panel);
            return Look{contrast_over(laid_over(drawn[1]->fill, track), track), contrast_over(drawn[2]->fill, panel)};
        };
        const Look enabled = look(true), disabled = look(false);
        EXPECT_GT(enabled.bar, 1.25) << name;
        EXPECT_GT(enabled.knob, 1.5) << name;
        EXPECT_GT(disabled.bar, 1.1) << name;
        EXPECT_GT(disabled.knob, 1.2) << name;
        EXPECT_LT(disabled.bar, enabled.bar) << name;
        EXPECT_LT(disabled.knob, enabled.knob) << name;
    }
}

// The marks of a control that cannot be used still show its value on the panels of both themes, dimmer than those of
// one that can: a check as a disabled text does, keyframes, a span and a curve faded. The disabled fill is the panel's
// own colour, in which they all vanished on the dark panel.
TEST(Controls, TheMarksOfADisabledControlStillShowDimmedInBothThemes) {
    struct Mark {
        const char* name;
        ViewNode (*make)(bool enabled, Rgba text);
        /// Which of the control's shapes is the mark (past the end: the last), and which it lies on (none: the
        /// panel).
        std::size_t mark;
        std::optional<std::size_t> ground;
        double least;
    };
    const Mark marks[] = {
        {"a check",
         [](bool enabled, Rgba text) {
             ViewNode box = node(Checkbox{.label = "Loop", .checked = true, .enabled = enabled});
             box.style.foreground = text;
             return box;
         },
         1, 0, 2.0},
        {"a keyframe",
         [](bool enabled, Rgba) { return node(KeyframeLane{.handles = {{.value = 0.5f}}, .enabled = enabled}); }, 1,
         std::nullopt, 1.2},
        {"an easing curve",
         [](bool enabled, Rgba) {
             return node(CubicBezierEditor{.handles = {{{0.25f, 0.1f}, {0.25f, 1}}}, .enabled = enabled});
         },
         3, 0, 1.2},
        {"a span",
         [](bool enabled, Rgba) { return node(AnimationRangeBar{.start = 0.2f, .end = 0.8f, .enabled = enabled}); }, 0,
         std::nullopt, 1.1},
        {"a curve's knob",
         [](bool enabled, Rgba) {
             return node(CubicBezierEditor{.handles = {{{0.25f, 0.1f}, {0.25f, 1}}}, .enabled = enabled});
         },
         99, 0, 1.1},
    };
    for (const auto& [theme_name, theme, panel] : themes_on_panels) {
        const Rgba text =
            theme_name == std::string_view("dark") ? Rgba::from_bytes(209, 210, 214) : Rgba::from_bytes(37, 37, 35);
        for (const Mark& mark : marks) {
            const auto contrast = [&](bool enabled) {
                const DrawList list =
                    paint_tree(lay_out(node(Column{}, {sized(mark.make(enabled, text), 160, 120)})), {}, theme);
                const auto drawn = shapes(list);
                if (drawn.size() < 2) return 0.0;
                const ShapePrimitive& shown = *drawn[std::min(mark.mark, drawn.size() - 1)];
                const Rgba ground = mark.ground ? laid_over(drawn[*mark.ground]->fill, panel) : panel;
                return contrast_over(laid_over(shown.fill, ground), ground);
            };
            const double enabled = contrast(true), disabled = contrast(false);
            EXPECT_GE(disabled, mark.least) << theme_name << ", " << mark.name;
            EXPECT_LT(disabled, enabled) << theme_name << ", " << mark.name;
        }
    }
}

TEST(Controls, AFocusedFieldScrollsToKeepItsCaretInView) {
    ViewNode field =
        sized(named("f", node(TextField{.value = std::string(16, 'x'), .placeholder = "Search"})), 100, 24);
    WidgetStates states;
    states[WidgetId::named("f")].focused = true;
    const DrawList focused = paint(lay_out(node(Column{}, {field})), states);
    // Sixteen characters of 7.7 pixels put the caret 123.2 pixels in; the text area is 88 wide.
    EXPECT_THAT(texts(focused)[0]->rect.x0, FloatEq(6 - (123.2f - 88 + 1)));

    std::get<TextField>(field.kind).value.clear();
    const DrawList empty = paint(lay_out(node(Column{}, {field})));
    EXPECT_EQ(texts(empty)[0]->text, "Search");
}

// A placeholder takes the theme's colour, not the field's text colour, which a field raised out of its panel may
// lack; that colour reads on every fill a field has, in both themes, and fades with the field.
TEST(Controls, APlaceholderReadsOnEveryFillOfAField) {
    for (const auto& [name, theme, panel] : themes_on_panels) {
        const ViewNode field = sized(named("f", node(TextField{.placeholder = "Search"})), 100, 24);
        const auto placeholder_of = [&](const ViewNode& root) {
            const DrawList list = paint_tree(lay_out(root), {}, theme);
            return texts(list).at(0)->style.color;
        };
        EXPECT_EQ(placeholder_of(node(Column{}, {field})), theme.placeholder_color) << name;
        ViewNode white = node(Column{}, {field});
        white.style.foreground = Rgba{1, 1, 1, 1};
        EXPECT_EQ(placeholder_of(white), theme.placeholder_color) << name << " under a foreground";
        ViewNode faint = node(Column{}, {field});
        faint.style.opacity = 0.5f;
        EXPECT_THAT(placeholder_of(faint).a, FloatEq(theme.placeholder_color.a * 0.5f)) << name;

        for (const Rgba fill : {theme.control_fill, theme.hovered_fill, theme.pressed_fill})
            EXPECT_GE(contrast_over(theme.placeholder_color, laid_over(fill, panel)), 3.0) << name;
    }
}

TEST(Visibility, ANodeOutsideItsClipDrawsNothing) {
    ViewNode hidden = sized(node(Column{}), 20, 20);
    hidden.style.background = white;
    hidden.style.absolute = AbsolutePlacement{.offset_x = 500};
    EXPECT_THAT(paint(lay_out(node(Overlay{}, {hidden}))).primitives, IsEmpty());
}

} // namespace
} // namespace corvane::ui
