#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <tuple>

#include "corvane_text_layout/fonts/face_description.hpp"

namespace corvane::text_layout {

/// The member of a family that a text asks for.
struct FaceRequest {
    std::uint16_t weight = 400;
    FontStyle style = FontStyle::Normal;

    auto operator<=>(const FaceRequest&) const = default;
};

/// How a face is bent towards a request: along its variation axes where it has them, else synthetically.
struct FaceAdjustment {
    std::optional<float> weight_axis;
    std::optional<float> italic_axis;
    std::optional<float> slant_axis;
    float embolden = 0; ///< Thickness added to stems, in ems.
    float skew = 0;     ///< Horizontal shift per unit of height.

    auto operator<=>(const FaceAdjustment&) const = default;
};

/// Width, then style, then weight, in the order of preference of CSS font matching. Smaller is better.
using MatchDistance = std::tuple<float, int, float>;
MatchDistance match_distance(const FaceDescription& face, FaceRequest request);

FaceAdjustment adjust_face(const FaceDescription& face, FaceRequest request);

} // namespace corvane::text_layout
