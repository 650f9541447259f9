#pragma once

namespace corvane::ui {

/// The bounds and step of a value widget, made safe: finite, ordered, and with a positive step.
struct ValueRange {
    float lo = 0;
    float hi = 1;
    float step = 0.01f;

    /// A `min` that is not finite reads as 0, such a `max` as `min` + 1, a useless step as a hundredth of the range.
    static ValueRange sanitized(float min, float max, float step);

    float span() const { return hi - lo; }
    /// Clamps, then rounds to whole steps from `lo`. A value that is not finite becomes `lo`.
    float snap(float value) const;
    /// Where the snapped value lies, from 0 at `lo` to 1 at `hi`.
    float fraction(float value) const;

    bool operator==(const ValueRange&) const = default;
};

/// The range of any payload that has `min`, `max` and `step`.
template <class Payload>
ValueRange range_of(const Payload& payload) {
    return ValueRange::sanitized(payload.min, payload.max, payload.step);
}

/// A stretch of a timeline.
struct ValueSpan {
    float start = 0;
    float end = 0;

    bool operator==(const ValueSpan&) const = default;
};

} // namespace corvane::ui
