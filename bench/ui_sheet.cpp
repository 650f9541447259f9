#include "command.hpp"

#include "corvane_base/atomic_write.hpp"
#include "corvane_image/png_encoder.hpp"
#include "corvane_ui/layout/ui_layout.hpp"
#include "corvane_ui/paint/paint_tree.hpp"
#include "corvane_ui_gpu/ui_renderer.hpp"

#include <fmt/format.h>

#include <filesystem>

// Every widget in every state, painted and drawn offscreen in both themes at two scales, for a person to look at.

namespace corvane::bench {
namespace {

using namespace ui;

constexpr float sheet_width = 1180;
constexpr float cell_gap = 14;

/// A widget in one state, with what to call it on the sheet.
struct Cell {
    std::string caption;
    ViewNode widget;
    WidgetState state;
};

struct Section {
    std::string title;
    std::vector<Cell> cells;
};

ViewNode label(std::string text, float size, float alpha) {
    ViewNode node{.kind = Label{std::move(text)}};
    node.text_style.size = size;
    node.text_style.line_height = size + 4;
    node.text_style.color = white.with_alpha(alpha);
    return node;
}

ViewNode sized(ViewKind kind, float width, float height) {
    ViewNode node{.kind = std::move(kind)};
    node.style.width = width;
    node.style.height = height;
    return node;
}

WidgetState with(auto... flags) {
    WidgetState state;
    (flags(state), ...);
    return state;
}
const auto hovered = [](WidgetState& state) { state.hovered = true; };
const auto pressed = [](WidgetState& state) { state.pressed = true; };
const auto focused = [](WidgetState& state) { state.focused = true; };

ViewNode button(std::optional<std::string> icon, std::optional<std::string> text, auto change) {
    ViewNode node = new_button_node({}, std::move(icon), std::move(text));
    node.id.reset();
    change(std::get<Button>(node.kind));
    node.style.height = 28;
    return node;
}
const auto plain = [](Button&) {};

// Icons of the icon font: a plus, a gear and a trash can.
const std::string plus_icon = "\xee\x8f\x94";
const std::string gear_icon = "\xee\x89\xb0";
const std::string trash_icon = "\xee\x92\xa6";

Section buttons() {
    Section section{"Buttons"};
    section.cells.push_back({"text", button({}, "Export", plain), {}});
    section.cells.push_back({"hovered", button({}, "Export", plain), with(hovered)});
    section.cells.push_back({"pressed", button({}, "Export", plain), with(hovered, pressed)});
    section.cells.push_back({"focused", button({}, "Export", plain), with(focused)});
    section.cells.push_back({"selected", button({}, "Export", [](Button& b) { b.selected = true; }), {}});
    section.cells.push_back({"disabled", button({}, "Export", [](Button& b) { b.enabled = false; }), {}});
    section.cells.push_back({"icon", button(plus_icon, {}, plain), {}});
    section.cells.push_back({"icon and text", button(gear_icon, "Settings", plain), {}});
    section.cells.push_back({"quiet", button(trash_icon, {}, [](Button& b) { b.quiet = true; }), {}});
    section.cells.push_back(
        {"quiet hovered", button(trash_icon, {}, [](Button& b) { b.quiet = true; }), with(hovered)});
    for (const auto& [name, placement] : {std::pair{"drop before", DropPlacement::Before},
                                          {"drop inside", DropPlacement::Inside},
                                          {"drop after", DropPlacement::After}}) {
        WidgetState state;
        state.drop_placement = placement;
        section.cells.push_back({name, button({}, "Layer 2", plain), state});
    }
    return section;
}

Section checkboxes() {
    Section section{"Checkboxes"};
    const auto box = [](bool checked, bool enabled = true) {
        return sized(Checkbox{"Loop", checked, enabled}, 90, 24);
    };
    section.cells.push_back({"off", box(false), {}});
    section.cells.push_back({"on", box(true), {}});
    section.cells.push_back({"hovered", box(false), with(hovered)});
    section.cells.push_back({"pressed", box(true), with(hovered, pressed)});
    section.cells.push_back({"focused", box(true), with(focused)});
    section.cells.push_back({"disabled", box(true, false), {}});
    return section;
}

Section text_fields() {
    Section section{"Text fields"};
    const auto field = [](std::string value, bool multiline = false, bool enabled = true) {
        return sized(TextField{"Name", std::move(value), "Search", multiline, enabled}, 150, multiline ? 48 : 26);
    };
    const auto editing = [](std::string text, std::size_t caret, std::optional<ByteRange> selection = {},
                            std::optional<ByteRange> composition = {}) {
        WidgetState state = with(focused);
        state.text = std::move(text);
        state.caret = caret;
        state.selection = selection;
        state.composition = composition;
        return state;
    };
    section.cells.push_back({"placeholder", field(""), {}});
    section.cells.push_back({"value", field("Title card"), {}});
    section.cells.push_back({"hovered", field("Title card"), with(hovered)});
    section.cells.push_back({"caret", field("Title card"), editing("Title card", 5)});
    section.cells.push_back({"selection", field("Title card"), editing("Title card", 10, ByteRange{6, 10})});
    section.cells.push_back({"composing", field("Title"), editing("Title ka", 8, {}, ByteRange{6, 8})});
    section.cells.push_back({"scrolled", field(""), editing("A much longer title than fits", 29)});
    section.cells.push_back({"multi-line", field("First line\nSecond line", true),
                             editing("First line\nSecond line", 16, ByteRange{6, 16})});
    section.cells.push_back({"disabled", field("Locked", false, false), {}});
    return section;
}

Section sliders() {
    Section section{"Sliders and lanes"};
    const auto slider = [](float value, bool enabled = true) {
        return sized(Slider{"Opacity", value, 0, 1, 0.01f, enabled}, 130, 20);
    };
    section.cells.push_back({"slider", slider(0.35f), {}});
    section.cells.push_back({"focused", slider(0.7f), with(focused)});
    section.cells.push_back({"disabled", slider(0.5f, false), {}});
    const auto lane = [](bool enabled = true) {
        return sized(
            KeyframeLane{"Keys", {{0.1f, false}, {0.4f, true}, {0.7f, false}, {0.9f, false}}, 0, 1, 0.01f, {}, enabled},
            150, 20);
    };
    WidgetState lane_hover = with(hovered);
    lane_hover.hovered_handle = 2;
    WidgetState lane_drag = with(pressed, focused);
    lane_drag.item = 0;
    lane_drag.value = 0.2f;
    section.cells.push_back({"keyframe lane", lane(), {}});
    section.cells.push_back({"handle hovered", lane(), lane_hover});
    section.cells.push_back({"handle dragged", lane(), lane_drag});
    section.cells.push_back({"no keys", sized(KeyframeLane{"Keys", {}, 0, 1, 0.01f, {}, true}, 150, 20), {}});
    section.cells.push_back({"lane disabled", lane(false), {}});
    return section;
}

Section timeline() {
    Section section{"Timeline"};
    const auto ruler = [](std::optional<float> duration, bool enabled = true) {
        ViewNode node = sized(TimelineRuler{"Time", 1.5f, 0, 5, 0.01f, 1, 2, duration, 0.5f, 10, enabled}, 260, 42);
        node.text_style.size = 11;
        node.text_style.line_height = 14;
        return node;
    };
    WidgetState duration_held = with(pressed, focused);
    duration_held.item = 1;
    duration_held.value = 4;
    section.cells.push_back({"ruler", ruler({}), {}});
    section.cells.push_back({"with duration", ruler(3.5f), {}});
    section.cells.push_back({"duration held", ruler(3.5f), duration_held});
    section.cells.push_back({"disabled", ruler({}, false), {}});
    return section;
}

Section range_bars() {
    Section section{"Range bars"};
    const auto bar = [](auto change) {
        AnimationRangeBar payload{"Clip", 1, 3, 0, 5, 0, 5, 0.1f};
        change(payload);
        return sized(std::move(payload), 150, 20);
    };
    const auto as_is = [](AnimationRangeBar&) {};
    section.cells.push_back({"range bar", bar(as_is), {}});
    section.cells.push_back({"selected", bar([](AnimationRangeBar& b) { b.selected = true; }), {}});
    section.cells.push_back({"focused", bar(as_is), with(focused)});
    section.cells.push_back({"fixed", bar([](AnimationRangeBar& b) { b.fixed = true; }), {}});
    section.cells.push_back({"disabled", bar([](AnimationRangeBar& b) { b.enabled = false; }), {}});
    return section;
}

Section color_widgets() {
    Section section{"Colours and curves"};
    const auto picker = [](bool show_alpha, bool enabled = true) {
        return sized(ColorPicker{"Fill", Rgba::from_bytes(230, 90, 60, 0.8f), show_alpha, enabled}, 150, 150);
    };
    section.cells.push_back({"picker", picker(true), {}});
    section.cells.push_back({"no alpha, focused", picker(false), with(focused)});
    section.cells.push_back({"disabled", picker(true, false), {}});
    const auto gradient = [](std::vector<GradientStop> stops, bool enabled = true) {
        return sized(GradientEditor{"Gradient", std::move(stops), enabled}, 170, 54);
    };
    const GradientStop red{0, Rgba::from_bytes(230, 60, 60), false};
    const GradientStop blue{1, Rgba::from_bytes(60, 90, 230, 0.4f), false};
    section.cells.push_back({"gradient", gradient({red, blue}), {}});
    section.cells.push_back(
        {"three stops",
         gradient({{0.2f, red.color, false}, {0.5f, Rgba::from_bytes(250, 220, 60), true}, {0.8f, blue.color, false}}),
         {}});
    section.cells.push_back({"disabled", gradient({red, blue}, false), {}});
    const auto curve = [](bool selected, bool enabled = true) {
        return sized(CubicBezierEditor{"Easing", {{{0.25f, 0.1f, selected}, {0.25f, 1, false}}}, 0.01f, 0.01f, enabled},
                     150, 100);
    };
    section.cells.push_back({"curve", curve(false), {}});
    section.cells.push_back({"handle selected", curve(true), with(focused)});
    section.cells.push_back({"disabled", curve(false, false), {}});
    return section;
}

Section tiles_and_structure() {
    Section section{"Preset tiles and structure"};
    const auto tile = [](PreviewSubject subject, bool enabled = true) {
        PresetPreview preview{.subject = subject,
                              .waveform = PreviewWaveform::Sine,
                              .offset = {0.6f, -0.3f},
                              .scale = {1.3f, 1.3f},
                              .rotation = 40,
                              .opacity = 0.6f};
        return sized(AnimationPresetTile{"Rise", preview, enabled}, 112, 96);
    };
    WidgetState moving = with(hovered);
    moving.preview_phase = 0.35f;
    section.cells.push_back({"tile", tile(PreviewSubject::Object), {}});
    section.cells.push_back({"hovered", tile(PreviewSubject::Object), moving});
    section.cells.push_back({"text, pressed", tile(PreviewSubject::Text), with(hovered, pressed)});
    section.cells.push_back({"focused", tile(PreviewSubject::Text), with(focused)});
    section.cells.push_back({"disabled", tile(PreviewSubject::Object, false), {}});

    ViewNode tree{.kind = Column{}};
    for (const auto& [guides, last] :
         {std::pair{std::vector<bool>{}, false}, {{true}, false}, {{true}, true}, {{false}, true}}) {
        tree.children.push_back(sized(TreeConnector{guides, last}, 60, 20));
    }
    section.cells.push_back({"tree connectors", std::move(tree), {}});
    ViewNode separator = sized(Separator{}, 100, 1);
    section.cells.push_back({"separator", std::move(separator), {}});

    ViewNode list_content{.kind = Column{}};
    for (int row = 0; row < 8; ++row) list_content.children.push_back(label(fmt::format("Row {}", row + 1), 13, 0.9f));
    ViewNode scroll = sized(Scroll{}, 100, 80);
    scroll.id = WidgetId::named("sheet.scroll");
    scroll.style.background = Rgba{0.5f, 0.5f, 0.5f, 0.12f};
    scroll.style.corner_radii = CornerRadii::all(4);
    scroll.children.push_back(std::move(list_content));
    section.cells.push_back({"scroll", std::move(scroll), {}});
    return section;
}

ViewNode sheet_tree(std::vector<Section>& sections, std::vector<std::pair<std::size_t, WidgetState>>& states) {
    ViewNode root{.kind = Column{}};
    root.style.padding = Insets::all(16);
    root.style.gap = 10;
    std::size_t next_id = 0;
    for (Section& section : sections) {
        root.children.push_back(label(section.title, 15, 1));
        ViewNode row{.kind = Row{}};
        row.style.gap = cell_gap;
        row.style.align = Align::Start;
        for (Cell& cell : section.cells) {
            ViewNode column{.kind = Column{}};
            column.style.gap = 4;
            column.style.align = Align::Start;
            // As in a panel: what a widget draws beyond its cell, such as a playhead line, is cut off there.
            column.style.clip = true;
            column.children.push_back(label(cell.caption, 11, 0.6f));
            if (!cell.widget.id) cell.widget.id = WidgetId::named(fmt::format("sheet.{}", next_id));
            states.emplace_back(cell.widget.id->value, cell.state);
            ++next_id;
            column.children.push_back(std::move(cell.widget));
            row.children.push_back(std::move(column));
        }
        root.children.push_back(std::move(row));
    }
    return root;
}

struct Theme {
    std::string_view name;
    UiPaintTheme paint;
    Rgba text;
    gpu::ClearColor background;
};

/// Text colours are the tree's own, so the light sheet gets dark ones.
void recolor_texts(ViewNode& node, Rgba color) {
    node.text_style.color = color.with_alpha(node.text_style.color.a);
    // The timeline panel gives its ruler and the scene tree its connectors the colour of their text.
    if (std::holds_alternative<TimelineRuler>(node.kind) || std::holds_alternative<TreeConnector>(node.kind)) {
        node.style.foreground = color.with_alpha(0.8f);
    }
    for (ViewNode& child : node.children) recolor_texts(child, color);
}

Result<std::string> ui_sheet(const Arguments& arguments) {
    const std::filesystem::path folder = CORVANE_TRY(arguments.positional(0));
    auto device = gpu::Device::create({.label = "corvane.bench.ui_sheet"});
    if (!device) return fail(device.error());
    auto renderer = ui_gpu::UiRenderer::create(*device, gpu::TextureFormat::Rgba8UnormSrgb);
    if (!renderer) return fail(renderer.error().message());

    const std::array themes{
        Theme{"dark", dark_paint_theme, white, {0.012f, 0.013f, 0.016f, 1}},
        Theme{"light", light_paint_theme, Rgba::from_bytes(30, 30, 32), {0.87f, 0.87f, 0.85f, 1}},
    };
    std::string timings;
    for (const Theme& theme : themes) {
        std::vector<Section> sections{buttons(),  checkboxes(), text_fields(),   sliders(),
                                      timeline(), range_bars(), color_widgets(), tiles_and_structure()};
        std::vector<std::pair<std::size_t, WidgetState>> cell_states;
        ViewNode root = sheet_tree(sections, cell_states);
        recolor_texts(root, theme.text);
        const ui_gpu::UiFonts& fonts = renderer->fonts();
        const UiVec2 size = CORVANE_TRY(
            map_error(measure_tree(root, fonts), [](const UiLayoutError& error) { return error.message(); }));
        const UiRect viewport{0, 0, sheet_width, size.y};
        const Stopwatch layout_clock;
        auto layout = layout_tree(root, viewport, fonts);
        if (!layout) return fail(layout.error().message());
        WidgetStates states;
        for (auto& [id, state] : cell_states) states.insert(WidgetId{id}, state);
        const DrawList list = paint_tree_measured(*layout, states, theme.paint, fonts);
        const double paint_seconds = layout_clock.seconds();

        for (const float scale : {1.0f, 2.0f}) {
            const gpu::Extent extent{static_cast<std::uint32_t>(sheet_width * scale),
                                     static_cast<std::uint32_t>(size.y * scale)};
            const Stopwatch draw_clock;
            const auto prepared = renderer->prepare_frame(*device, list, sheet_width, size.y, scale);
            if (!prepared) return fail(prepared.error().message());
            const double prepare_seconds = draw_clock.seconds();
            const gpu::Texture target = device->create_texture({.label = "corvane.bench.ui_sheet.target",
                                                                .size = extent,
                                                                .format = gpu::TextureFormat::Rgba8UnormSrgb});
            gpu::CommandEncoder encoder = device->create_encoder("corvane.bench.ui_sheet.encoder");
            {
                gpu::RenderPass pass = encoder.begin_render_pass(
                    {.label = "corvane.bench.ui_sheet.pass", .colors = {{target.view(), theme.background}}});
                renderer->record_draw_batches(pass);
            }
            CORVANE_TRY(device->submit(std::move(encoder)));
            CORVANE_TRY(device->wait_idle());
            // Drawing ends here; reading the pixels back is the sheet's own cost.
            const double draw_seconds = draw_clock.seconds() - prepare_seconds;
            const auto texels = CORVANE_TRY(device->read_texture(target));
            const Bytes png = CORVANE_TRY(image::encode_png(texels, {extent.width, extent.height}));
            CORVANE_TRY(
                map_error(write_file_atomically(folder / fmt::format("ui-sheet-{}-{}x.png", theme.name, scale), png),
                          [](const AtomicWriteError& error) { return error.cause.message(); }));
            timings += fmt::format(R"({}"{}_{}x":{{"layout_and_paint":{:.6f},"prepare":{:.6f},"draw":{:.6f}}})",
                                   timings.empty() ? "" : ",", theme.name, scale, paint_seconds, prepare_seconds,
                                   draw_seconds);
        }
    }
    return "{" + timings + "}";
}

const Command command("ui-sheet", "FOLDER", ui_sheet);

} // namespace
} // namespace corvane::bench
