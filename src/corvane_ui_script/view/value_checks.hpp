#pragma once

#include "corvane_base/result.hpp"
#include "corvane_ui/rgba.hpp"

#include <initializer_list>
#include <optional>
#include <string_view>

namespace corvane::ui_script {

/// A number to check, and what a message calls it. An absent number passes every check.
struct NamedNumber {
    std::string_view name;
    std::optional<float> value;
};

/// False for NaN.
constexpr bool is_within(float value, float minimum, float maximum) { return value >= minimum && value <= maximum; }
bool is_finite_and_positive(float value);

/// "<name> must be finite" for the first number that is not.
Result<> check_finite(std::initializer_list<NamedNumber> numbers);
/// "<name> must be finite and non-negative" for the first number that is not.
Result<> check_non_negative(std::initializer_list<NamedNumber> numbers);
/// "<context> components must be finite and between zero and one".
Result<> check_colour_components(const std::optional<ui::Rgba>& color, std::string_view context);

} // namespace corvane::ui_script
