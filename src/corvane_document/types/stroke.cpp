#include "corvane_document/types/stroke.hpp"

#include "corvane_document/types/number_rules.hpp"

#include <algorithm>
#include <utility>

namespace corvane::document {

std::string_view describe(StrokeError error) {
    switch (error) {
        using enum StrokeError;
    case NonFiniteStroke: return "stroke values must be finite";
    case WidthOutOfRange: return "stroke width is outside the supported range";
    case MiterLimitTooSmall: return "stroke miter limit must be at least one";
    case DashPatternTooLong: return "stroke dash pattern exceeds the supported length";
    case InvalidDashLength: return "stroke dash lengths must be finite and non-negative";
    case ZeroDashPattern: return "stroke dash pattern cannot contain only zero lengths";
    }
    std::unreachable();
}

Result<void, StrokeError> validate_dash_pattern(std::span<const float> lengths) {
    if (lengths.size() > max_dash_lengths) return fail(StrokeError::DashPatternTooLong);
    if (!std::ranges::all_of(lengths, is_finite_and_not_negative<float>)) return fail(StrokeError::InvalidDashLength);
    if (!lengths.empty() && std::ranges::max(lengths) == 0) return fail(StrokeError::ZeroDashPattern);
    return {};
}

Result<void, StrokeError> validate_stroke(const WireStroke& stroke) {
    if (!is_finite(stroke.color) || !all_finite(stroke.width, stroke.miter_limit, stroke.dash_offset))
        return fail(StrokeError::NonFiniteStroke);
    if (!in_range(stroke.width, 0, max_stroke_width)) return fail(StrokeError::WidthOutOfRange);
    if (stroke.miter_limit < 1) return fail(StrokeError::MiterLimitTooSmall);
    return validate_dash_pattern(stroke.dash_pattern);
}

} // namespace corvane::document
