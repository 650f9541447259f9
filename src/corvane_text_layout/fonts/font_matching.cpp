#include "corvane_text_layout/fonts/font_matching.hpp"

#include <algorithm>
#include <cmath>

namespace corvane::text_layout {
namespace {

constexpr float normal_width = 100;
constexpr float regular_weight = 400;
constexpr float medium_weight = 500;
/// Larger than any difference of weights, so that one whole direction of search comes before the other.
constexpr float second_choice_penalty = 1000;

constexpr float weight_step = 100;
constexpr float largest_synthetic_weight_gain = 500;
constexpr float embolden_per_weight_step = 0.012f;
constexpr float oblique_degrees = -12;
constexpr float oblique_skew = 0.2126f; // tan 12°

bool can_lean(const FaceDescription& face) {
    return face.italic_axis || (face.slant_axis && face.slant_axis->minimum < 0);
}

int style_distance(const FaceDescription& face, FontStyle wanted) {
    if (face.style == wanted) return 0;
    if (wanted == FontStyle::Normal) return 1;
    return face.style != FontStyle::Normal || can_lean(face) ? 1 : 2;
}

float reachable_weight(const FaceDescription& face, float wanted) {
    return face.weight_axis ? std::clamp(wanted, face.weight_axis->minimum, face.weight_axis->maximum) : face.weight;
}

/// Light requests look at lighter faces first and bold ones at bolder faces; regular tries up to medium, then down.
float weight_distance(float offered, float wanted) {
    const float gap = std::abs(offered - wanted);
    if (wanted < regular_weight) return offered <= wanted ? gap : gap + second_choice_penalty;
    if (wanted > medium_weight) return offered >= wanted ? gap : gap + second_choice_penalty;
    if (offered < wanted) return gap + second_choice_penalty;
    return offered <= medium_weight ? gap : gap + 2 * second_choice_penalty;
}

void adjust_weight(const FaceDescription& face, float wanted, FaceAdjustment& adjustment) {
    const float reached = reachable_weight(face, wanted);
    if (face.weight_axis) adjustment.weight_axis = reached;
    const float missing = std::min(wanted - reached, largest_synthetic_weight_gain);
    if (missing >= weight_step) adjustment.embolden = missing / weight_step * embolden_per_weight_step;
}

void lean_forwards(const FaceDescription& face, FaceAdjustment& adjustment) {
    if (face.italic_axis) {
        adjustment.italic_axis = face.italic_axis->maximum;
    } else if (can_lean(face)) {
        adjustment.slant_axis = std::max(oblique_degrees, face.slant_axis->minimum);
    } else {
        adjustment.skew = oblique_skew;
    }
}

} // namespace

MatchDistance match_distance(const FaceDescription& face, FaceRequest request) {
    return {std::abs(face.width - normal_width), style_distance(face, request.style),
            weight_distance(reachable_weight(face, request.weight), request.weight)};
}

FaceAdjustment adjust_face(const FaceDescription& face, FaceRequest request) {
    FaceAdjustment adjustment;
    adjust_weight(face, request.weight, adjustment);
    if (request.style != FontStyle::Normal && face.style == FontStyle::Normal) lean_forwards(face, adjustment);
    return adjustment;
}

} // namespace corvane::text_layout
