#include "corvane_document/types/paint.hpp"

#include "corvane_document/types/number_rules.hpp"

#include <utility>

namespace corvane::document {
namespace {

Result<void, PaintError> validate_stop(const GradientStop& stop) {
    if (!in_unit_range(stop.offset)) return fail(PaintError::InvalidStopOffset);
    if (!is_finite(stop.color)) return fail(PaintError::NonFiniteColor);
    return {};
}

Result<void, PaintError> validate(const SolidPaint&) { return {}; }

Result<void, PaintError> validate(const LinearGradient& gradient) {
    if (!is_finite(gradient.start) || !is_finite(gradient.end)) return fail(PaintError::NonFiniteGeometry);
    if (gradient.start == gradient.end) return fail(PaintError::DegenerateLinearGradient);
    return validate_gradient_stops(gradient.stops);
}

Result<void, PaintError> validate(const RadialGradient& gradient) {
    if (!is_finite(gradient.center) || !std::isfinite(gradient.radius)) return fail(PaintError::NonFiniteGeometry);
    if (gradient.radius <= 0) return fail(PaintError::InvalidRadius);
    return validate_gradient_stops(gradient.stops);
}

Result<WireFill, PaintError> new_gradient_fill(FillPaint gradient) {
    CORVANE_TRY(validate_fill_paint(gradient));
    return WireFill{opaque_white, std::move(gradient)};
}

} // namespace

std::string_view describe(PaintError error) {
    switch (error) {
        using enum PaintError;
    case NonFiniteColor: return "paint colors must be finite";
    case NonFiniteGeometry: return "gradient geometry must be finite";
    case DegenerateLinearGradient: return "linear gradient endpoints must differ";
    case InvalidRadius: return "radial gradient radius must be positive";
    case TooFewStops: return "gradients require at least two stops";
    case TooManyStops: return "gradients support at most four stops";
    case InvalidStopOffset: return "gradient stop offsets must be between zero and one";
    case UnorderedStops: return "gradient stops must be ordered by offset";
    }
    std::unreachable();
}

Result<void, PaintError> validate_gradient_stops(std::span<const GradientStop> stops) {
    if (stops.size() < min_gradient_stops) return fail(PaintError::TooFewStops);
    float previous_offset = 0;
    for (const GradientStop& stop : stops) {
        CORVANE_TRY(validate_stop(stop));
        if (stop.offset < previous_offset) return fail(PaintError::UnorderedStops);
        previous_offset = stop.offset;
    }
    if (stops.size() > max_gradient_stops) return fail(PaintError::TooManyStops);
    return {};
}

Result<void, PaintError> validate_fill_paint(const FillPaint& paint) {
    return std::visit([](const auto& kind) { return validate(kind); }, paint);
}

Result<void, PaintError> validate_wire_fill(const WireFill& fill) {
    if (!is_finite(fill.color)) return fail(PaintError::NonFiniteColor);
    return validate_fill_paint(fill.paint);
}

Result<GradientStop, PaintError> new_gradient_stop(Color color, float offset) {
    const GradientStop stop{offset, color};
    CORVANE_TRY(validate_stop(stop));
    return stop;
}

Result<std::vector<GradientStop>, PaintError> gradient_stops_from_slice(std::span<const GradientStop> stops) {
    CORVANE_TRY(validate_gradient_stops(stops));
    return std::vector(stops.begin(), stops.end());
}

Result<WireFill, PaintError> new_linear_gradient(std::span<const GradientStop> stops, Position start, Position end) {
    auto checked_stops = CORVANE_TRY(gradient_stops_from_slice(stops));
    return new_gradient_fill(LinearGradient{start, end, std::move(checked_stops)});
}

Result<WireFill, PaintError> new_radial_gradient(std::span<const GradientStop> stops, Position center, float radius) {
    auto checked_stops = CORVANE_TRY(gradient_stops_from_slice(stops));
    return new_gradient_fill(RadialGradient{center, radius, std::move(checked_stops)});
}

} // namespace corvane::document
