#include "view_fixture.hpp"

#include <gmock/gmock.h>

#include <cmath>

namespace corvane::ui_script {
namespace {

using testing::HasSubstr;

using ViewTrees = ViewScripts;

template <class Kind>
Kind kind_of(const ScriptViewNode& node) {
    const Kind* kind = std::get_if<Kind>(&node.kind);
    if (!kind) ADD_FAILURE() << "the node is of kind " << node.kind.index();
    return kind ? *kind : Kind{};
}

TEST_F(ViewTrees, DecodeEachKindWithItsDefaults) {
    const auto ruler = kind_of<ui::TimelineRuler>(
        valid_view("widget('timeline_ruler', 'r', { value = 1, min = 0, max = 2, step = '0.5' })"));
    EXPECT_EQ(ruler.step, 0.5f);
    EXPECT_EQ(ruler.major_step, 1);
    EXPECT_EQ(ruler.minor_divisions, 5u);
    EXPECT_FALSE(ruler.duration);
    EXPECT_EQ(ruler.duration_min, 0);
    EXPECT_EQ(ruler.duration_max, 3600);
    EXPECT_TRUE(ruler.enabled);

    const ScriptViewNode list_node = valid_view("{ type = 'virtual_list', id = 'v', axis = 'horizontal',"
                                                " indicator = indicator, item_count = 40, item_extent = 20,"
                                                " first_item = 3, children = { label(), label() } }");
    const auto list = kind_of<ui::VirtualList>(list_node);
    EXPECT_EQ(list.axis, ui::Axis::Horizontal);
    EXPECT_EQ(list.overscan, 2u);
    EXPECT_EQ(list.first_item, 3u);
    EXPECT_EQ(list.indicator.color, (ui::Rgba{0.5f, 0.5f, 0.5f, 0.5f}));
    EXPECT_EQ(list_node.children.size(), 2u);
    EXPECT_EQ(list_node.id, "v");

    const auto button = kind_of<ui::Button>(valid_view("button('b', { enabled = 0 })"));
    EXPECT_TRUE(button.enabled && button.drag_preview);
    EXPECT_FALSE(button.selected || button.draggable || button.droppable || button.quiet);
    EXPECT_EQ(button.shortcut, "");
    EXPECT_EQ(kind_of<ui::Button>(valid_view("button('b', { shortcut = 'Ctrl+S' })")).shortcut, "Ctrl+S");

    const auto bar = kind_of<ui::AnimationRangeBar>(
        decode_view(
            "widget('animation_range_bar', 'b', { start = 0, ['end'] = 1, min = -5, max = 5, view_max = 9, step = 1 })")
            .value());
    EXPECT_EQ(bar.view_min, -5);
    EXPECT_EQ(bar.view_max, 9);
    EXPECT_FALSE(bar.playhead);

    const auto tile = kind_of<ui::AnimationPresetTile>(valid_view("widget('animation_preset_tile', 't')"));
    EXPECT_EQ(tile.preview.scale.x, 1.18f);
    EXPECT_EQ(tile.preview.cycles, 0.8f);
    EXPECT_EQ(tile.preview.waveform, ui::PreviewWaveform::PingPong);
    const auto posed = kind_of<ui::AnimationPresetTile>(valid_view(
        "widget('animation_preset_tile', 't', { preview = { offset = { y = 0.5 }, subject = 'text', waveform = 'sine',"
        " rotation = 90 } })"));
    EXPECT_EQ(posed.preview.offset.y, 0.5f);
    EXPECT_EQ(posed.preview.scale.y, 1.18f);
    EXPECT_EQ(posed.preview.subject, ui::PreviewSubject::Text);
    EXPECT_EQ(posed.preview.rotation, 90);

    const auto connector = kind_of<ui::TreeConnector>(
        valid_view("{ type = 'tree_connector', guides = { true, false, 0, [5] = true }, is_last = 1 }"));
    EXPECT_EQ(connector.guides, (std::vector<bool>{true, false, true}));
    EXPECT_TRUE(connector.is_last);

    // A sequence ends at its first hole; keys nobody reads are ignored.
    EXPECT_EQ(valid_view("column({ label(), label(), [4] = label() }, { colour = 'red' })").children.size(), 2u);
}

TEST_F(ViewTrees, TellASpacerByItsRoleAndReadTheTooltipRaw) {
    EXPECT_TRUE(std::holds_alternative<ui::Spacer>(valid_view("{ type = 'label', style = { role = 'spacer' } }").kind));
    EXPECT_THAT(view_error("{ type = 'label', style = { role = 'panel' } }"), HasSubstr("'text'"));

    const char* with_methods = "setmetatable(button('b'), { __index = { tooltip = function() end, text = 'Go' } })";
    EXPECT_FALSE(valid_view(with_methods).style.tooltip);
    EXPECT_EQ(valid_view("button('b', { tooltip = 'Own' })").style.tooltip, "Own");
    EXPECT_EQ(valid_view("button('b', { tooltip = 'Own', style = { tooltip = 'Styled' } })").style.tooltip, "Styled");
    // Other keys go through the metatable.
    EXPECT_EQ(
        kind_of<ui::Button>(valid_view("setmetatable({ type = 'button', id = 'b' }, { __index = { text = 'Go' } })"))
            .text,
        "Go");
}

struct ViewCase {
    const char* view;
    const char* outcome;
};

TEST_F(ViewTrees, RefuseWhatCannotBeRead) {
    for (const auto& [view, outcome] : {
             ViewCase{"{ type = 'Row', children = {} }", "unknown UI node 'Row'"},
             {"widget('text_field', 'f', { value = 'a', multiline = 'yes' })",
              "multiline must be a boolean when provided, received string"},
             {"widget('text_field', 'f', { value = 'a', placeholder = 3 })",
              "placeholder must be a string when provided, received integer"},
             {"widget('text_field', 'f', { value = 2.5 })", "value must be a string, received number"},
             {"widget('text_field', 'f')", "value must be a string, received nil"},
             {"widget('cubic_bezier_editor', 'c', { x_step = 0.1, y_step = 0.1, handles = { { id = 'a', x = 0, y = 0 },"
              " { id = 'b', x = 1, y = 1 }, { id = 'c', x = 1, y = 1 } } })",
              "cubic Bezier editor needs exactly two handles, got 3"},
             {"widget('gradient_editor', 'g', { selected = 'a', stops = { { id = 'a', offset = 0,"
              " color = { r = 2, g = 0, b = 0, a = 1.5 } } } })",
              "gradient editor stop color 'r' must be finite and between 0 and 1"},
             {"widget('gradient_editor', 'g', { selected = 'a', stops = { { id = 'a', offset = 0,"
              " color = { r = 0, g = 0, b = 0, a = 1.5 } } } })",
              "gradient editor stop color 'a' must be finite and between 0 and 1"},
             {"widget('animation_preset_tile', 't', { preview = { subject = 'shape' } })",
              "unknown animation preview subject 'shape'"},
             {"widget('animation_preset_tile', 't', { preview = { waveform = 'saw' } })",
              "unknown animation preview waveform 'saw'"},
             {"{ type = 'scroll', id = 's', axis = 'both', indicator = indicator, child = label() }",
              "unknown scroll axis 'both'"},
             {"column({ label(), { type = 'slab' } })", "unknown UI node 'slab'"},
             {"column({ label() }, { style = { align = 'top' }, type = 'nothing' })", "unknown UI alignment 'top'"},
         }) {
        EXPECT_EQ(view_error(view), outcome) << view;
    }
    for (const auto& [view, key] : {
             ViewCase{"{ children = {} }", "'type'"},
             {"column({ 'label' })", "'children'"},
             {"widget('timeline_ruler', 'r', { value = 1, min = 0, max = 2, step = 1, minor_divisions = 2.5 })",
              "'minor_divisions'"},
             {"widget('timeline_ruler', 'r', { value = 1, min = 0, max = 2, step = 1, minor_divisions = 70000 })",
              "'minor_divisions'"},
             {"{ type = 'virtual_list', id = 'v', axis = 'vertical', indicator = indicator, item_count = -1,"
              " item_extent = 1, first_item = 0, children = {} }",
              "'item_count'"},
             {"widget('slider', 's', { value = 'half', min = 0, max = 1, step = 1 })", "'value'"},
             {"widget('checkbox', 'c', { label = {} })", "'label'"},
             {"widget('color_picker', 'c')", "'color'"},
             {"widget('gradient_editor', 'g', { stops = { { id = 'a', offset = 0, color = { r = 0, g = 0, b = 0 } } } "
              "})",
              "'a'"},
         }) {
        EXPECT_THAT(view_error(view), HasSubstr(key)) << view;
    }
}

TEST_F(ViewTrees, ApplyTheWidgetRules) {
    for (const auto& [view, outcome] : {
             ViewCase{"{ type = 'button', id = 'b' }", "button 'b' needs text or an icon"},
             {"{ type = 'button', id = 'b', icon = 'x' }", "ok"},
             {"widget('checkbox', 'c', { label = '' })", "checkbox 'c' needs an accessibility label"},
             {"column({ button('a'), button('a') })", "duplicate UI id 'a'"},
             {"column({ button('') })", "UI ids must not be empty"},
             {"widget('text_field', 'f', { value = 'a\\nb' })",
              "text field 'f' value must match its multiline mode and placeholder must be single-line"},
             {"widget('text_field', 'f', { value = 'a\\r\\nb', multiline = true })", "ok"},
             {"widget('text_field', 'f', { value = '', multiline = true, placeholder = 'a\\nb' })",
              "text field 'f' value must match its multiline mode and placeholder must be single-line"},
             {"widget('animation_preset_tile', 't', { preview = { scale = { x = 0/0 } } })",
              "animation preset tile 't' preview scale.x must be finite"},
             {"widget('animation_preset_tile', 't', { preview = { offset = { x = -1.5 } } })",
              "animation preset tile 't' preview offsets must be within -1 and 1"},
             {"widget('animation_preset_tile', 't', { preview = { scale = { y = 2.5 } } })",
              "animation preset tile 't' preview scales must be within 0.25 and 2"},
             {"widget('animation_preset_tile', 't', { preview = { cycles = 9 } })",
              "animation preset tile 't' preview rotation, opacity, or cycles is out of bounds"},
             {"widget('slider', 's', { value = 5, min = 0, max = 1, step = 0.1 })", "ok"},
             {"widget('slider', 's', { value = 5, min = 2, max = 1, step = 0.1 })",
              "slider 's' min must not exceed max"},
             {"widget('slider', 's', { value = 5, min = 0, max = 1, step = 0 })", "slider 's' step must be positive"},
             {"widget('slider', 's', { value = 5, min = 0, max = 1/0, step = 0 })", "slider 's' max must be finite"},
             {"widget('timeline_ruler', 'r', { value = 1, min = 1, max = 1, step = 1 })",
              "timeline ruler 'r' min must be less than max"},
             {"widget('timeline_ruler', 'r', { value = 3, min = 0, max = 2, step = 1 })",
              "timeline ruler 'r' value must be within min and max"},
             {"widget('timeline_ruler', 'r', { value = 1, min = 0, max = 2, step = 1, major_step = 0 })",
              "timeline ruler 'r' steps must be positive"},
             {"widget('timeline_ruler', 'r', { value = 1, min = 0, max = 2, step = 1, duration_min = 5,"
              " duration_max = 4 })",
              "timeline ruler 'r' duration_min must not exceed duration_max"},
             {"widget('timeline_ruler', 'r', { value = 1, min = 0, max = 2, step = 1, duration = 4000 })",
              "timeline ruler 'r' duration must be within duration_min and duration_max"},
             {"widget('timeline_ruler', 'r', { value = 1, min = 0, max = 2, step = 1, minor_divisions = 21 })",
              "timeline ruler 'r' minor_divisions must be between 1 and 20"},
             {"widget('color_picker', 'c', { color = { r = 0, g = 0, b = 0, a = 2 } })",
              "color picker 'c' color components must be finite and between zero and one"},
             {"gradient({ 0, 0.5, 0.5, 1 }, 's1')", "ok"},
             {"gradient({ 0, 0.6, 0.4 }, 's1')",
              "gradient editor 'g' stop offsets must be finite, normalized, and ordered"},
             {"gradient({ 0, 1 }, 'elsewhere')", "gradient editor 'g' selected stop must exist"},
             {"gradient({ 0 }, 's1')", "gradient editor 'g' needs between 2 and 4 stops"},
             {"gradient({ 0, 0.2, 0.4, 0.6, 1 }, 's1')", "gradient editor 'g' needs between 2 and 4 stops"},
             {"gradient({ 0, 1 }, 's1', 's1')", "gradient editor 'g' stop ids must be non-empty and unique"},
             {"column({ gradient({ 0, 1 }, 's1'), button('s1') })", "ok"},
             {"range_bar({ ['end'] = 3 })", "ok"},
             {"range_bar({ ['end'] = 2.5 })", "animation range bar 'b' duration must be at least one step"},
             {"range_bar({ min = 10 })", "animation range bar 'b' needs min < max"},
             {"range_bar({ view_min = 5, view_max = 5 })",
              "animation range bar 'b' needs min <= view_min < view_max <= max"},
             {"range_bar({ step = 11 })", "animation range bar 'b' step must be positive and fit within its bounds"},
             {"range_bar({ start = -1 })", "animation range bar 'b' endpoints must be within min and max"},
             {"range_bar({ playhead = 11 })", "animation range bar 'b' playhead must be finite and within min and max"},
             {"lane({ { id = 'k', value = 0.5 } })", "ok"},
             {"lane({})", "keyframe lane 'l' needs at least one handle"},
             {"lane({ { id = 'k', value = 0 }, { id = 'k', value = 0 } })",
              "keyframe lane 'l' handle ids must be non-empty and unique"},
             {"lane({ { id = 'k', value = 1/0 } })", "keyframe lane 'l' handle values must be finite"},
             {"lane({ { id = 'k', value = 2 } })", "keyframe lane 'l' handle values must be within min and max"},
             {"lane({ { id = 'k', value = 0 } }, { max = 1/0 })", "keyframe lane 'l' max must be finite"},
             {"lane({ { id = 'k', value = 0 } }, { step = 0 })",
              "keyframe lane 'l' needs min <= max and a positive step"},
             {"lane({ { id = 'k', value = 0 } }, { playhead = 0/0 })",
              "keyframe lane 'l' playhead must be finite and within min and max"},
             {"bezier(0.5, -4)", "ok"},
             {"bezier(1.01, 0)", "cubic Bezier editor 'c' handles must be inside the supported bounds"},
             {"bezier(0.5, 0, { selected = true })", "cubic Bezier editor 'c' must not select more than one handle"},
             {"bezier(0.5, 0, { id = 'a' })", "cubic Bezier editor 'c' handle ids must be non-empty and unique"},
             {"bezier(0.5, 0, nil, { x_step = 0 })", "cubic Bezier editor 'c' steps must be finite and positive"},
             {"list({ item_count = 10000000 })", "ok"},
             {"list({ item_count = 10000001 })", "virtual list 'v' exceeds 10000000 logical items"},
             {"list({ overscan = 256 })", "ok"},
             {"list({ overscan = 257 })", "virtual list 'v' overscan exceeds 256"},
             {"list({ item_extent = 0 })", "virtual list 'v' item_extent must be finite and positive"},
             {"list({ item_extent = 1e38 })", "virtual list 'v' content extent must be finite"},
             {"list({ first_item = 10 })", "virtual list 'v' materialized window is outside its logical items"},
             {"list({ indicator = { width = 4, inset = -1, min_thumb_length = 24, color = grey } })",
              "scroll indicator inset must be finite and non-negative"},
             {"{ type = 'scroll', id = 's', axis = 'vertical', child = { type = 'button', id = 'b' },"
              " indicator = { width = 4, inset = 3, min_thumb_length = 24, color = { r = 0, g = 0, b = 0, a = 9 } } }",
              "scroll indicator color components must be finite and between zero and one"},
             {"{ type = 'scroll', id = 's', axis = 'vertical', indicator = indicator, child = button('s') }",
              "duplicate UI id 's'"},
             {"connector(31)", "ok"},
             {"connector(32)", "tree connector exceeds 32 levels"},
             {"{ type = 'label', text = '' }", "ok"},
             {"{ type = 'separator', style = { gap = -1 } }", "gap must be finite and non-negative"},
         }) {
        EXPECT_EQ(view_error(view), outcome) << view;
    }
}

TEST_F(ViewTrees, ConvertEachKindToTheToolkitsNode) {
    const auto convert = [&](std::string_view view) { return convert_view_node(valid_view(view)); };

    EXPECT_EQ(convert("button('save')").id, ui::WidgetId::named("save"));
    EXPECT_EQ(ui::WidgetId::named("save"), ui::WidgetId::named(std::string("sa") + "ve"));
    EXPECT_TRUE(std::holds_alternative<ui::Row>(convert("column({}, { style = { layout = 'horizontal' } })").kind));
    EXPECT_TRUE(std::holds_alternative<ui::Row>(convert("{ type = 'row', children = {} }").kind));
    EXPECT_TRUE(std::holds_alternative<ui::Overlay>(convert("column({}, { style = { layout = 'overlay' } })").kind));
    EXPECT_FALSE(convert("column({})").id);

    const ui::ViewNode icon = convert("{ type = 'button', id = 'b', icon = 'I' }");
    EXPECT_EQ(icon.tooltip, "b");
    EXPECT_FALSE(std::get<ui::Button>(icon.kind).text);
    const ui::ViewNode worded = convert("button('b', { selected = true, quiet = true })");
    EXPECT_EQ(worded.tooltip, "Go");
    EXPECT_TRUE(std::get<ui::Button>(worded.kind).selected && std::get<ui::Button>(worded.kind).quiet);
    EXPECT_EQ(worded.style.padding, (ui::Insets{6, 10, 6, 10}));
    EXPECT_EQ(convert("button('b', { style = { tooltip = 'Saves' } })").tooltip, "Saves");

    const ui::ViewNode field =
        convert("widget('text_field', 'f', { value = '', style = { frame = { width = 300 } } })");
    EXPECT_EQ(field.style.width, 300);
    EXPECT_EQ(field.style.height, 24);
    EXPECT_EQ(field.tooltip, "Name");

    const auto selected = std::get<ui::GradientEditor>(convert("gradient({ 0, 0.5, 1 }, 's2')").kind);
    EXPECT_FALSE(selected.stops[0].selected);
    EXPECT_TRUE(selected.stops[1].selected);
    EXPECT_FALSE(selected.stops[2].selected);

    const auto ruler = std::get<ui::TimelineRuler>(
        convert("widget('timeline_ruler', 'r', { value = 1, min = 0.5, max = 2, step = 1 })").kind);
    EXPECT_EQ(ruler.duration_min, 0.5f);
    EXPECT_EQ(ruler.duration_max, 2);
    const auto timed = std::get<ui::TimelineRuler>(
        convert("widget('timeline_ruler', 'r', { value = 1, min = 0, max = 2, step = 1, duration = 8 })").kind);
    EXPECT_EQ(timed.duration_max, 3600);

    const ui::ViewNode disabled = convert("widget('checkbox', 'c', { enabled = true, style = { disabled = true } })");
    EXPECT_FALSE(std::get<ui::Checkbox>(disabled.kind).enabled);
    EXPECT_EQ(disabled.style.padding, (ui::Insets{3, 4, 3, 4}));

    const ui::ViewNode connector = convert("connector(3)");
    EXPECT_EQ(connector.style.width, 80);
    EXPECT_EQ(connector.style.height, 24);
    EXPECT_FALSE(connector.id);
    EXPECT_FALSE(convert("{ type = 'label', text = 'Hi', style = { tooltip = 'Tip' } }").tooltip);
    EXPECT_EQ(convert("{ type = 'label', style = { role = 'spacer' } }").style.grow, 1);
    EXPECT_EQ(convert("{ type = 'scroll', id = 's', axis = 'vertical', indicator = indicator, child = label() }")
                  .children.size(),
              1u);

    const ui::ViewNode styled = convert("column({}, { style = { corner_radius = 4, frame = { min_height = 10 },"
                                        " flex = { grow = 2 }, clip = true } })");
    EXPECT_EQ(styled.style.corner_radii, ui::CornerRadii::all(4));
    EXPECT_EQ(styled.style.min_height, 10);
    EXPECT_EQ(styled.style.grow, 2);
    EXPECT_EQ(styled.style.shrink, 1);
    EXPECT_TRUE(styled.style.clip);
    EXPECT_EQ(convert("column({}, { style = { corner_radius = 4, corner_radii = { top_left = 2 } } })")
                  .style.corner_radii->top_right,
              0);
}

TEST_F(ViewTrees, KeepWhatReachesThePainterFiniteEvenUnchecked) {
    const float nan = NAN;
    const auto convert = [](ui::ViewKind kind) {
        return convert_view_node({.id = "w", .kind = std::move(kind), .parts = {"a", "b"}}).kind;
    };
    const auto picker = std::get<ui::ColorPicker>(convert(ui::ColorPicker{.color{nan, 2, -1, nan}}));
    EXPECT_EQ(picker.color, (ui::Rgba{0, 1, 0, 1}));
    const auto gradient = std::get<ui::GradientEditor>(
        convert(ui::GradientEditor{.stops{{.offset = nan, .color{1, 1, 1, 1}}, {.offset = -2, .color{0, 0, nan, 3}}}}));
    EXPECT_EQ(gradient.stops[0].offset, 1);
    EXPECT_EQ(gradient.stops[1].offset, 0);
    EXPECT_EQ(gradient.stops[1].color, (ui::Rgba{0, 0, 0, 1}));
    EXPECT_FALSE(std::get<ui::AnimationRangeBar>(convert(ui::AnimationRangeBar{.playhead = INFINITY})).playhead);
    EXPECT_FALSE(std::get<ui::KeyframeLane>(convert(ui::KeyframeLane{.playhead = nan})).playhead);
    EXPECT_EQ(std::get<ui::KeyframeLane>(convert(ui::KeyframeLane{.playhead = 0.5f})).playhead, 0.5f);
    const auto bezier = std::get<ui::CubicBezierEditor>(convert(ui::CubicBezierEditor{.x_step = -1, .y_step = nan}));
    EXPECT_EQ(bezier.x_step, 0.01f);
    EXPECT_EQ(bezier.y_step, 0.01f);
    const auto field = std::get<ui::TextField>(convert(ui::TextField{.placeholder = "Two\r\nlines\n"}));
    EXPECT_EQ(field.placeholder, "Twolines");
    EXPECT_EQ(std::get<ui::Button>(convert(ui::Button{})).text, "w");
}

TEST_F(ViewTrees, CheckATreeOnItsOwnWhenConvertingItAlone) {
    const ScriptViewNode first = valid_view("column({ button('shared') })");
    const ScriptViewNode second = valid_view("column({ button('shared') })");
    EXPECT_TRUE(validate_and_convert_view(first));
    EXPECT_TRUE(validate_and_convert_view(second));
    ValidationPass frame;
    ASSERT_TRUE(validate_view_tree(first, 0, frame));
    EXPECT_EQ(validate_view_tree(second, 0, frame).error(), "duplicate UI id 'shared'");
    EXPECT_EQ(validate_and_convert_view(decode_view("{ type = 'button', id = 'b' }").value()).error(),
              "button 'b' needs text or an icon");
}

} // namespace
} // namespace corvane::ui_script
