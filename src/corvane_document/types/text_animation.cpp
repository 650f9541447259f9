#include "corvane_document/types/text_animation.hpp"

#include "corvane_document/types/number_rules.hpp"

namespace corvane::document {
namespace {

constexpr FieldRange<TextTransitionParameters> transition_ranges[] = {
    {&TextTransitionParameters::blur_radius, 0, 64},
    {&TextTransitionParameters::motion_scale, 0, 4},
    {&TextTransitionParameters::delay, 0, 0.95f},
    {&TextTransitionParameters::settle_start, 0, 1},
};

constexpr FieldRange<TextRevealParameters> reveal_ranges[] = {
    {&TextRevealParameters::unit_duration, f32_epsilon, 3600},
    {&TextRevealParameters::stagger, 0, 3600},
    {&TextRevealParameters::distance, 0, 4096},
    {&TextRevealParameters::blur_radius, 0, 64},
};

} // namespace

bool is_finite(const TextTransitionParameters& parameters) { return fields_are_finite(parameters, transition_ranges); }

bool is_valid(const TextTransitionParameters& parameters) {
    return fields_are_in_range(parameters, transition_ranges) && parameters.settle_start < 1;
}

bool is_finite(const TextRevealParameters& parameters) { return fields_are_finite(parameters, reveal_ranges); }

bool is_valid(const TextRevealParameters& parameters) { return fields_are_in_range(parameters, reveal_ranges); }

} // namespace corvane::document
