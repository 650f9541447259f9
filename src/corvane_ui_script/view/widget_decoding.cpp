#include "corvane_ui_script/view/widget_decoding.hpp"

#include "corvane_ui_script/view/value_checks.hpp"

#include <algorithm>
#include <fmt/format.h>

namespace corvane::ui_script {
namespace {

using Parts = std::vector<std::string>;

constexpr float default_preview_scale = 1.18f;
constexpr float default_preview_cycles = 0.8f;
constexpr std::uint32_t default_minor_divisions = 5;
constexpr float default_duration_max = 3600;

constexpr auto subject_words = word_table<ui::PreviewSubject>({
    {ui::PreviewSubject::Object, "object"},
    {ui::PreviewSubject::Text, "text"},
});

constexpr auto waveform_words = word_table<ui::PreviewWaveform>({
    {ui::PreviewWaveform::Sweep, "sweep"},
    {ui::PreviewWaveform::PingPong, "ping_pong"},
    {ui::PreviewWaveform::Sine, "sine"},
    {ui::PreviewWaveform::Bounce, "bounce"},
    {ui::PreviewWaveform::Elastic, "elastic"},
});

constexpr auto selected_means_words = word_table<ui::SelectedMeans>({
    {ui::SelectedMeans::Checked, "checked"},
    {ui::SelectedMeans::Toggle, "toggle"},
    {ui::SelectedMeans::Selected, "selected"},
});

bool enabled(const LuaTable& table) { return table["enabled"].flag(true); }

ui::ViewKind decode_button(const LuaTable& table, Parts&) {
    ui::Button button;
    button.icon = table["icon"].optional_text();
    button.text = table["text"].optional_text();
    button.enabled = enabled(table);
    button.selected = table["selected"].flag();
    button.selected_means = table["announces"]
                                .optional_word(selected_means_words, "what the button's selection announces")
                                .value_or(ui::SelectedMeans::Highlight);
    button.draggable = table["draggable"].flag();
    button.drag_preview = table["drag_preview"].flag(true);
    button.droppable = table["droppable"].flag();
    button.quiet = table["quiet"].flag();
    button.pointer_only = table["pointer_only"].flag();
    button.opens_submenu = table["opens_submenu"].flag();
    button.shows_value = table["shows_value"].flag();
    button.name = table["name"].optional_text().value_or("");
    button.shortcut = table["shortcut"].optional_text().value_or("");
    return button;
}

ui::ViewKind decode_checkbox(const LuaTable& table, Parts&) {
    return ui::Checkbox{.label = table["label"].text(), .checked = table["checked"].flag(), .enabled = enabled(table)};
}

std::optional<std::string> decode_placeholder(const LuaValue& value) {
    if (!value.is_nil() && !value.is_string())
        reject(fmt::format("placeholder must be a string when provided, received {}", value.type_name()));
    return value.optional_text();
}

/// A flag of a field's options, off when not given.
bool decode_flag(const LuaValue& value, std::string_view name) {
    if (!value.is_nil() && !value.is_boolean())
        reject(fmt::format("{} must be a boolean when provided, received {}", name, value.type_name()));
    return value.flag();
}

ui::ViewKind decode_text_field(const LuaTable& table, Parts&) {
    return ui::TextField{
        .label = table["label"].text(),
        .value = table["value"].strict_text(),
        .placeholder = decode_placeholder(table["placeholder"]),
        .multiline = decode_flag(table["multiline"], "multiline"),
        .enabled = enabled(table),
        .autofocus = decode_flag(table["autofocus"], "autofocus"),
        .search = decode_flag(table["search"], "search"),
    };
}

ui::PresetPreview decode_preview(const LuaValue& value) {
    ui::PresetPreview preview{
        .waveform = ui::PreviewWaveform::PingPong,
        .scale = {default_preview_scale, default_preview_scale},
        .cycles = default_preview_cycles,
    };
    if (value.is_nil()) return preview;

    const LuaTable table = value.table();
    const auto offset = table["offset"].optional_table();
    const auto scale = table["scale"].optional_table();
    const auto subject = table["subject"].optional_word(subject_words, "animation preview subject");
    const auto waveform = table["waveform"].optional_word(waveform_words, "animation preview waveform");
    preview.subject = subject.value_or(preview.subject);
    preview.waveform = waveform.value_or(preview.waveform);
    if (offset) preview.offset = {(*offset)["x"].f32_or(0), (*offset)["y"].f32_or(0)};
    if (scale) preview.scale = {(*scale)["x"].f32_or(preview.scale.x), (*scale)["y"].f32_or(preview.scale.y)};
    preview.rotation = table["rotation"].f32_or(0);
    preview.opacity = table["opacity"].f32_or(1);
    preview.cycles = table["cycles"].f32_or(preview.cycles);
    return preview;
}

ui::ViewKind decode_preset_tile(const LuaTable& table, Parts&) {
    return ui::AnimationPresetTile{
        .label = table["label"].text(),
        .preview = decode_preview(table["preview"]),
        .enabled = enabled(table),
    };
}

ui::ViewKind decode_slider(const LuaTable& table, Parts&) {
    return ui::Slider{
        .label = table["label"].text(),
        .value = table["value"].f32(),
        .min = table["min"].f32(),
        .max = table["max"].f32(),
        .step = table["step"].f32(),
        .enabled = enabled(table),
        .progress = table["progress"].flag(),
    };
}

std::uint32_t decode_minor_divisions(const LuaValue& value) {
    return value.is_nil() ? default_minor_divisions : static_cast<std::uint32_t>(value.unsigned_integer(UINT16_MAX));
}

ui::ViewKind decode_timeline_ruler(const LuaTable& table, Parts& parts) {
    ui::TimelineRuler ruler{
        .label = table["label"].text(),
        .value = table["value"].f32(),
        .min = table["min"].f32(),
        .max = table["max"].f32(),
        .step = table["step"].f32(),
        .major_step = table["major_step"].f32_or(1),
        .minor_divisions = decode_minor_divisions(table["minor_divisions"]),
        .duration = table["duration"].optional_f32(),
        .duration_min = table["duration_min"].f32_or(0),
        .duration_max = table["duration_max"].f32_or(default_duration_max),
        .enabled = enabled(table),
    };
    if (ruler.duration) parts = {"playhead", "duration"};
    return ruler;
}

ui::ViewKind decode_color_picker(const LuaTable& table, Parts&) {
    return ui::ColorPicker{
        .label = table["label"].text(),
        .color = decode_ui_color(table["color"]),
        .show_alpha = table["show_alpha"].flag(true),
        .enabled = enabled(table),
    };
}

ui::Rgba decode_stop_color(const LuaTable& color) {
    const auto component = [&](const char* key) {
        const float value = color[key].f32();
        if (!is_within(value, 0, 1))
            reject(fmt::format("gradient editor stop color '{}' must be finite and between 0 and 1", key));
        return value;
    };
    return {component("r"), component("g"), component("b"), component("a")};
}

ui::ViewKind decode_gradient_editor(const LuaTable& table, Parts& parts) {
    ui::GradientEditor editor{.label = table["label"].text()};
    editor.stops = table["stops"].table().decode_each([&](const LuaTable& stop) {
        parts.push_back(stop["id"].text());
        return ui::GradientStop{.offset = stop["offset"].f32(), .color = decode_stop_color(stop["color"].table())};
    });
    const std::string selected = table["selected"].text();
    for (std::size_t index = 0; index < parts.size(); ++index) editor.stops[index].selected = parts[index] == selected;
    editor.enabled = enabled(table);
    return editor;
}

ui::ViewKind decode_range_bar(const LuaTable& table, Parts& parts) {
    parts = {"start", "body", "end"};
    return ui::AnimationRangeBar{
        .label = table["label"].text(),
        .start = table["start"].f32(),
        .end = table["end"].f32(),
        .min = table["min"].f32(),
        .max = table["max"].f32(),
        .view_min = table["view_min"].f32_or(table["min"].f32()),
        .view_max = table["view_max"].f32_or(table["max"].f32()),
        .step = table["step"].f32(),
        .playhead = table["playhead"].optional_f32(),
        .extend_end = table["extend_end"].flag(),
        .fixed = table["fixed"].flag(),
        .selected = table["selected"].flag(),
        .enabled = enabled(table),
    };
}

ui::ViewKind decode_keyframe_lane(const LuaTable& table, Parts& parts) {
    const auto decode_handle = [&](const LuaTable& handle) {
        parts.push_back(handle["id"].text());
        return ui::KeyframeHandle{handle["value"].f32(), handle["selected"].flag()};
    };
    return ui::KeyframeLane{
        .label = table["label"].text(),
        .handles = table["handles"].table().decode_each(decode_handle),
        .min = table["min"].f32(),
        .max = table["max"].f32(),
        .step = table["step"].f32(),
        .playhead = table["playhead"].optional_f32(),
        .enabled = enabled(table),
    };
}

std::array<ui::BezierHandle, 2> decode_bezier_handles(const LuaTable& sequence, Parts& parts) {
    const auto handles = sequence.decode_each([&](const LuaTable& handle) {
        parts.push_back(handle["id"].text());
        return ui::BezierHandle{handle["x"].f32(), handle["y"].f32(), handle["selected"].flag()};
    });
    if (handles.size() != 2)
        reject(fmt::format("cubic Bezier editor needs exactly two handles, got {}", handles.size()));
    return {handles[0], handles[1]};
}

ui::ViewKind decode_bezier_editor(const LuaTable& table, Parts& parts) {
    return ui::CubicBezierEditor{
        .label = table["label"].text(),
        .handles = decode_bezier_handles(table["handles"].table(), parts),
        .x_step = table["x_step"].f32(),
        .y_step = table["y_step"].f32(),
        .enabled = enabled(table),
    };
}

struct WidgetDecoder {
    std::string_view type;
    ui::ViewKind (*decode)(const LuaTable&, Parts&);
};

constexpr WidgetDecoder widget_decoders[] = {
    {"button", decode_button},
    {"checkbox", decode_checkbox},
    {"text_field", decode_text_field},
    {"animation_preset_tile", decode_preset_tile},
    {"slider", decode_slider},
    {"timeline_ruler", decode_timeline_ruler},
    {"color_picker", decode_color_picker},
    {"gradient_editor", decode_gradient_editor},
    {"animation_range_bar", decode_range_bar},
    {"keyframe_lane", decode_keyframe_lane},
    {"cubic_bezier_editor", decode_bezier_editor},
};

} // namespace

bool decode_widget(std::string_view type, const LuaTable& table, ScriptViewNode& node) {
    const auto decoder = std::ranges::find(widget_decoders, type, &WidgetDecoder::type);
    if (decoder == std::end(widget_decoders)) return false;
    node.id = table["id"].text();
    node.kind = decoder->decode(table, node.parts);
    return true;
}

} // namespace corvane::ui_script
