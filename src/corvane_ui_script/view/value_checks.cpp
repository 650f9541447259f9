#include "corvane_ui_script/view/value_checks.hpp"

#include <cmath>
#include <fmt/format.h>

namespace corvane::ui_script {

bool is_finite_and_positive(float value) { return std::isfinite(value) && value > 0; }

Result<> check_finite(std::initializer_list<NamedNumber> numbers) {
    for (const auto& [name, value] : numbers)
        if (value && !std::isfinite(*value)) return fail(fmt::format("{} must be finite", name));
    return {};
}

Result<> check_non_negative(std::initializer_list<NamedNumber> numbers) {
    for (const auto& [name, value] : numbers)
        if (value && !(std::isfinite(*value) && *value >= 0))
            return fail(fmt::format("{} must be finite and non-negative", name));
    return {};
}

Result<> check_colour_components(const std::optional<ui::Rgba>& color, std::string_view context) {
    if (!color) return {};
    for (const float component : {color->r, color->g, color->b, color->a})
        if (!is_within(component, 0, 1))
            return fail(fmt::format("{} components must be finite and between zero and one", context));
    return {};
}

} // namespace corvane::ui_script
