#pragma once

#include "corvane_base/result.hpp"
#include "corvane_document/types/values.hpp"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <variant>
#include <vector>

namespace corvane::document {

inline constexpr std::size_t min_gradient_stops = 2;
inline constexpr std::size_t max_gradient_stops = 4;

struct GradientStop {
    float offset = 0;
    Color color;
    bool operator==(const GradientStop&) const = default;
};

/// Paints with the colour of the record that holds the paint.
struct SolidPaint {
    bool operator==(const SolidPaint&) const = default;
};

struct LinearGradient {
    Position start, end;
    std::vector<GradientStop> stops;
    bool operator==(const LinearGradient&) const = default;
};

struct RadialGradient {
    Position center;
    float radius = 0;
    std::vector<GradientStop> stops;
    bool operator==(const RadialGradient&) const = default;
};

using FillPaint = std::variant<SolidPaint, LinearGradient, RadialGradient>;

struct WireFill {
    Color color;
    FillPaint paint;
    bool operator==(const WireFill&) const = default;
};

enum class PaintError : std::uint8_t {
    NonFiniteColor,
    NonFiniteGeometry,
    DegenerateLinearGradient,
    InvalidRadius,
    TooFewStops,
    TooManyStops,
    InvalidStopOffset,
    UnorderedStops,
};
std::string_view describe(PaintError error);

Result<void, PaintError> validate_fill_paint(const FillPaint& paint);
/// The colour, then the paint.
Result<void, PaintError> validate_wire_fill(const WireFill& fill);
/// Each stop is checked before the upper limit on their number.
Result<void, PaintError> validate_gradient_stops(std::span<const GradientStop> stops);

/// The offset, then the colour.
Result<GradientStop, PaintError> new_gradient_stop(Color color, float offset);
Result<std::vector<GradientStop>, PaintError> gradient_stops_from_slice(std::span<const GradientStop> stops);
/// Gradient fills carry opaque white as their colour.
Result<WireFill, PaintError> new_linear_gradient(std::span<const GradientStop> stops, Position start, Position end);
Result<WireFill, PaintError> new_radial_gradient(std::span<const GradientStop> stops, Position center, float radius);

} // namespace corvane::document
