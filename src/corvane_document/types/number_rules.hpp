#pragma once

#include "corvane_base/numeric.hpp"
#include "corvane_document/types/values.hpp"

#include <algorithm>
#include <cmath>
#include <concepts>
#include <type_traits>

namespace corvane::document {

/// Both bounds are allowed. Not-a-number is in no range.
template <class Number>
constexpr bool in_range(Number value, std::type_identity_t<Number> lowest, std::type_identity_t<Number> highest) {
    return value >= lowest && value <= highest;
}

constexpr bool in_unit_range(float value) { return in_range(value, 0, 1); }

template <std::floating_point Float>
bool is_finite_and_positive(Float value) {
    return std::isfinite(value) && value > 0;
}

template <std::floating_point Float>
bool is_finite_and_not_negative(Float value) {
    return std::isfinite(value) && value >= 0;
}

/// A vector that can be normalised in 32-bit floats: neither too short, nor so long that its square overflows.
inline bool has_direction(const Vector3& vector) {
    const float length = std::sqrt(vector.x * vector.x + vector.y * vector.y + vector.z * vector.z);
    return std::isfinite(length) && length > f32_epsilon;
}

/// One row of a table of the ranges that a record's numbers must lie in.
template <class Record>
struct FieldRange {
    float Record::*field;
    float lowest, highest;
};

template <class Record, std::size_t Count>
bool fields_are_finite(const Record& record, const FieldRange<Record> (&ranges)[Count]) {
    return std::ranges::all_of(ranges, [&](const auto& range) { return std::isfinite(record.*range.field); });
}

template <class Record, std::size_t Count>
bool fields_are_in_range(const Record& record, const FieldRange<Record> (&ranges)[Count]) {
    return std::ranges::all_of(
        ranges, [&](const auto& range) { return in_range(record.*range.field, range.lowest, range.highest); });
}

} // namespace corvane::document
