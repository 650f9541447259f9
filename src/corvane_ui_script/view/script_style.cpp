#include "corvane_ui_script/view/script_style.hpp"

#include "corvane_ui_script/view/value_checks.hpp"

namespace corvane::ui_script {
namespace {

Result<> validate_sizes(const ScriptStyle& style) {
    CORVANE_TRY(check_non_negative({
        {"gap", style.gap},
        {"frame.width", style.frame.width},
        {"frame.height", style.frame.height},
        {"frame.min_width", style.frame.min_width},
        {"frame.min_height", style.frame.min_height},
        {"frame.max_width", style.frame.max_width},
        {"frame.max_height", style.frame.max_height},
        {"flex.grow", style.flex.grow},
        {"flex.shrink", style.flex.shrink},
        {"flex.basis", style.flex.basis},
        {"corner_radius", style.corner_radius},
        {"border.width", style.border ? style.border->width : 0},
        {"shadow.blur", style.shadow ? style.shadow->blur : 0},
    }));
    const auto radii = style.corner_radii.value_or(ui::CornerRadii{});
    const auto padding = style.padding.value_or(ui::Insets{});
    return check_non_negative({
        {"corner_radii.top_left", radii.top_left},
        {"corner_radii.top_right", radii.top_right},
        {"corner_radii.bottom_right", radii.bottom_right},
        {"corner_radii.bottom_left", radii.bottom_left},
        {"padding.top", padding.top},
        {"padding.right", padding.right},
        {"padding.bottom", padding.bottom},
        {"padding.left", padding.left},
    });
}

Result<> validate_paint(const ScriptStyle& style) {
    if (style.opacity && !is_within(*style.opacity, 0, 1))
        return fail("opacity must be finite and between zero and one");
    CORVANE_TRY(check_colour_components(style.background, "background"));
    CORVANE_TRY(check_colour_components(style.foreground, "foreground"));
    if (style.border) CORVANE_TRY(check_colour_components(style.border->color, "border.color"));
    if (!style.shadow) return {};
    CORVANE_TRY(check_finite({
        {"shadow.offset_x", style.shadow->offset_x},
        {"shadow.offset_y", style.shadow->offset_y},
        {"shadow.spread", style.shadow->spread},
    }));
    return check_colour_components(style.shadow->color, "shadow.color");
}

bool are_crossed(std::optional<float> minimum, std::optional<float> maximum) {
    return minimum && maximum && *minimum > *maximum;
}

template <class Target, class Value>
void replace_if_set(Target& target, const std::optional<Value>& value) {
    if (value) target = *value;
}

} // namespace

Result<> validate_style(const ScriptStyle& style) {
    CORVANE_TRY(validate_sizes(style));
    if (const auto& place = style.absolute)
        CORVANE_TRY(check_finite({{"absolute.offset_x", place->offset_x}, {"absolute.offset_y", place->offset_y}}));
    const StyleFrame& frame = style.frame;
    if (are_crossed(frame.min_width, frame.max_width) || are_crossed(frame.min_height, frame.max_height))
        return fail("frame minimum must not exceed its maximum");
    return validate_paint(style);
}

void apply_style(const ScriptStyle& style, ui::Style& target) {
    replace_if_set(target.width, style.frame.width);
    replace_if_set(target.height, style.frame.height);
    replace_if_set(target.min_width, style.frame.min_width);
    replace_if_set(target.min_height, style.frame.min_height);
    replace_if_set(target.max_width, style.frame.max_width);
    replace_if_set(target.max_height, style.frame.max_height);
    replace_if_set(target.padding, style.padding);
    replace_if_set(target.gap, style.gap);
    replace_if_set(target.grow, style.flex.grow);
    replace_if_set(target.shrink, style.flex.shrink);
    replace_if_set(target.basis, style.flex.basis);
    replace_if_set(target.absolute, style.absolute);
    replace_if_set(target.align, style.align);
    replace_if_set(target.justify, style.justify);
    replace_if_set(target.cursor, style.cursor);
    replace_if_set(target.background, style.background);
    replace_if_set(target.foreground, style.foreground);
    if (style.corner_radius) target.corner_radii = ui::CornerRadii::all(*style.corner_radius);
    replace_if_set(target.corner_radii, style.corner_radii);
    replace_if_set(target.border, style.border);
    replace_if_set(target.shadow, style.shadow);
    replace_if_set(target.opacity, style.opacity);
    replace_if_set(target.focus_scope, style.focus_scope);
    target.clip = style.clip;
    target.notice = style.notice;
}

} // namespace corvane::ui_script
