#include "corvane_ui_script/view/widget_rules.hpp"

#include "corvane_ui_script/view/value_checks.hpp"

#include <algorithm>
#include <fmt/format.h>

// Each `check` gives only the rule that was broken; `check_widget_rules` puts the widget and its id before it.

namespace corvane::ui_script {
namespace {

constexpr std::uint64_t max_virtual_list_items = 10'000'000;
constexpr std::uint64_t max_virtual_list_overscan = 256;
constexpr std::size_t max_gradient_stops = 4;
constexpr std::uint32_t max_minor_divisions = 20;
constexpr float max_bezier_overshoot = 4;
/// Forgives the rounding of times that were narrowed to single precision.
constexpr float relative_step_tolerance = 0x1p-20f;

/// Stop and handle ids need to be unique only within their widget.
class PartIds {
public:
    bool add(std::string_view id) { return !id.empty() && seen_.insert(id).second; }

private:
    std::unordered_set<std::string_view> seen_;
};

bool is_single_line(std::string_view text) { return text.find_first_of("\n\r") == std::string_view::npos; }

Result<> check_playhead(std::optional<float> playhead, float min, float max) {
    if (playhead && !is_within(*playhead, min, max)) return fail("playhead must be finite and within min and max");
    return {};
}

Result<> check(const ui::Button& button, const ScriptViewNode&) {
    if (!button.text && !button.icon) return fail("needs text or an icon");
    return {};
}

Result<> check(const ui::Checkbox&, const ScriptViewNode&) { return {}; }

Result<> check(const ui::TextField& field, const ScriptViewNode&) {
    if ((field.multiline || is_single_line(field.value)) && is_single_line(field.placeholder.value_or(""))) return {};
    return fail("value must match its multiline mode and placeholder must be single-line");
}

Result<> check(const ui::AnimationPresetTile& tile, const ScriptViewNode&) {
    const ui::PresetPreview& preview = tile.preview;
    CORVANE_TRY(check_finite({
        {"preview offset.x", preview.offset.x},
        {"preview offset.y", preview.offset.y},
        {"preview scale.x", preview.scale.x},
        {"preview scale.y", preview.scale.y},
        {"preview rotation", preview.rotation},
        {"preview opacity", preview.opacity},
        {"preview cycles", preview.cycles},
    }));
    if (!is_within(preview.offset.x, -1, 1) || !is_within(preview.offset.y, -1, 1))
        return fail("preview offsets must be within -1 and 1");
    if (!is_within(preview.scale.x, 0.25f, 2) || !is_within(preview.scale.y, 0.25f, 2))
        return fail("preview scales must be within 0.25 and 2");
    if (!is_within(preview.rotation, -360, 360) || !is_within(preview.opacity, 0, 1) ||
        !is_within(preview.cycles, 0.25f, 8))
        return fail("preview rotation, opacity, or cycles is out of bounds");
    return {};
}

Result<> check(const ui::Slider& slider, const ScriptViewNode&) {
    CORVANE_TRY(
        check_finite({{"value", slider.value}, {"min", slider.min}, {"max", slider.max}, {"step", slider.step}}));
    if (slider.min > slider.max) return fail("min must not exceed max");
    if (slider.step <= 0) return fail("step must be positive");
    return {};
}

Result<> check(const ui::TimelineRuler& ruler, const ScriptViewNode&) {
    CORVANE_TRY(check_finite({
        {"value", ruler.value},
        {"min", ruler.min},
        {"max", ruler.max},
        {"step", ruler.step},
        {"major_step", ruler.major_step},
        {"duration_min", ruler.duration_min},
        {"duration_max", ruler.duration_max},
    }));
    if (ruler.min >= ruler.max) return fail("min must be less than max");
    if (!is_within(ruler.value, ruler.min, ruler.max)) return fail("value must be within min and max");
    if (ruler.step <= 0 || ruler.major_step <= 0) return fail("steps must be positive");
    if (ruler.duration_min > ruler.duration_max) return fail("duration_min must not exceed duration_max");
    if (ruler.duration && !is_within(*ruler.duration, ruler.duration_min, ruler.duration_max))
        return fail("duration must be within duration_min and duration_max");
    if (ruler.minor_divisions < 1 || ruler.minor_divisions > max_minor_divisions)
        return fail("minor_divisions must be between 1 and 20");
    return {};
}

Result<> check(const ui::ColorPicker& picker, const ScriptViewNode&) {
    return check_colour_components(picker.color, "color");
}

Result<> check(const ui::GradientEditor& editor, const ScriptViewNode& node) {
    if (editor.stops.size() < 2 || editor.stops.size() > max_gradient_stops)
        return fail(fmt::format("needs between 2 and {} stops", max_gradient_stops));
    PartIds ids;
    float previous_offset = 0;
    for (std::size_t index = 0; index < editor.stops.size(); ++index) {
        const ui::GradientStop& stop = editor.stops[index];
        if (!ids.add(node.parts[index])) return fail("stop ids must be non-empty and unique");
        if (!is_within(stop.offset, previous_offset, 1))
            return fail("stop offsets must be finite, normalized, and ordered");
        CORVANE_TRY(check_colour_components(stop.color, fmt::format("stop '{}' color", node.parts[index])));
        previous_offset = stop.offset;
    }
    if (std::ranges::none_of(editor.stops, &ui::GradientStop::selected)) return fail("selected stop must exist");
    return {};
}

Result<> check(const ui::AnimationRangeBar& bar, const ScriptViewNode&) {
    CORVANE_TRY(check_finite({
        {"start", bar.start},
        {"end", bar.end},
        {"min", bar.min},
        {"max", bar.max},
        {"view_min", bar.view_min},
        {"view_max", bar.view_max},
        {"step", bar.step},
    }));
    if (bar.min >= bar.max) return fail("needs min < max");
    if (bar.min > bar.view_min || bar.view_max > bar.max || bar.view_min >= bar.view_max)
        return fail("needs min <= view_min < view_max <= max");
    if (bar.step <= 0 || bar.step > bar.max - bar.min) return fail("step must be positive and fit within its bounds");
    if (bar.start < bar.min || bar.end > bar.max) return fail("endpoints must be within min and max");
    const float magnitude = std::max({std::abs(bar.start), std::abs(bar.end), bar.step, 1.0f});
    if (bar.step > (bar.end - bar.start) + relative_step_tolerance * magnitude)
        return fail("duration must be at least one step");
    return check_playhead(bar.playhead, bar.min, bar.max);
}

Result<> check(const ui::KeyframeLane& lane, const ScriptViewNode& node) {
    if (lane.handles.empty()) return fail("needs at least one handle");
    PartIds ids;
    for (std::size_t index = 0; index < lane.handles.size(); ++index) {
        const float value = lane.handles[index].value;
        if (!ids.add(node.parts[index])) return fail("handle ids must be non-empty and unique");
        if (!std::isfinite(value)) return fail("handle values must be finite");
        if (!is_within(value, lane.min, lane.max)) return fail("handle values must be within min and max");
    }
    CORVANE_TRY(check_finite({{"min", lane.min}, {"max", lane.max}, {"step", lane.step}}));
    if (lane.min > lane.max || lane.step <= 0) return fail("needs min <= max and a positive step");
    return check_playhead(lane.playhead, lane.min, lane.max);
}

Result<> check(const ui::CubicBezierEditor& editor, const ScriptViewNode& node) {
    PartIds ids;
    for (std::size_t index = 0; index < editor.handles.size(); ++index) {
        const ui::BezierHandle& handle = editor.handles[index];
        if (!ids.add(node.parts[index])) return fail("handle ids must be non-empty and unique");
        if (!is_within(handle.x, 0, 1) || !is_within(handle.y, -max_bezier_overshoot, max_bezier_overshoot))
            return fail("handles must be inside the supported bounds");
    }
    if (std::ranges::all_of(editor.handles, &ui::BezierHandle::selected))
        return fail("must not select more than one handle");
    if (!is_finite_and_positive(editor.x_step) || !is_finite_and_positive(editor.y_step))
        return fail("steps must be finite and positive");
    return {};
}

Result<> check(const ui::VirtualList& list, const ScriptViewNode& node) {
    if (list.item_count > max_virtual_list_items)
        return fail(fmt::format("exceeds {} logical items", max_virtual_list_items));
    if (!is_finite_and_positive(list.item_extent)) return fail("item_extent must be finite and positive");
    CORVANE_TRY(check_finite({{"content extent", list.item_extent * static_cast<float>(list.item_count)}}));
    if (list.overscan > max_virtual_list_overscan)
        return fail(fmt::format("overscan exceeds {}", max_virtual_list_overscan));
    if (list.first_item > list.item_count || node.children.size() > list.item_count - list.first_item)
        return fail("materialized window is outside its logical items");
    return {};
}

/// What messages call a kind; empty for the kinds that have no rules.
template <class Kind>
constexpr std::string_view widget_word = "";
template <>
constexpr std::string_view widget_word<ui::Button> = "button";
template <>
constexpr std::string_view widget_word<ui::Checkbox> = "checkbox";
template <>
constexpr std::string_view widget_word<ui::TextField> = "text field";
template <>
constexpr std::string_view widget_word<ui::AnimationPresetTile> = "animation preset tile";
template <>
constexpr std::string_view widget_word<ui::Slider> = "slider";
template <>
constexpr std::string_view widget_word<ui::TimelineRuler> = "timeline ruler";
template <>
constexpr std::string_view widget_word<ui::ColorPicker> = "color picker";
template <>
constexpr std::string_view widget_word<ui::GradientEditor> = "gradient editor";
template <>
constexpr std::string_view widget_word<ui::AnimationRangeBar> = "animation range bar";
template <>
constexpr std::string_view widget_word<ui::KeyframeLane> = "keyframe lane";
template <>
constexpr std::string_view widget_word<ui::CubicBezierEditor> = "cubic Bezier editor";
template <>
constexpr std::string_view widget_word<ui::VirtualList> = "virtual list";

template <class Kind>
Result<> check_label_and_values(const Kind& kind, const ScriptViewNode& node) {
    if constexpr (requires { kind.label; }) {
        if (kind.label.empty()) return fail("needs an accessibility label");
    }
    return check(kind, node);
}

} // namespace

Result<> check_widget_rules(const ScriptViewNode& node) {
    const auto check_kind = [&]<class Kind>(const Kind& kind) -> Result<> {
        if constexpr (!widget_word<Kind>.empty()) {
            if (const auto checked = check_label_and_values(kind, node); !checked)
                return fail(fmt::format("{} '{}' {}", widget_word<Kind>, *node.id, checked.error()));
        }
        return {};
    };
    return std::visit(check_kind, node.kind);
}

} // namespace corvane::ui_script
