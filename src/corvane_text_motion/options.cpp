#include "corvane_text_motion/options.hpp"

#include <cmath>

namespace corvane::text_motion {
namespace {

bool is_finite_and_not_negative(double value) { return std::isfinite(value) && value >= 0; }

} // namespace

TextMotionError error_of(TextMotionError::Kind kind, std::string_view message) {
    return {.kind = kind, .message = message};
}

TextMotionError error_about(TextMotionError::Kind kind, const Uuid& id) { return {.kind = kind, .id = id}; }

TextMotionResult<> check_text_motion_options(const TextMotionOptions& options) {
    using enum TextMotionError::Kind;
    if (options.preset != TextMotionPreset::TypeOn && options.appearance != TypeOnAppearance::Normal) {
        return fail(TextMotionError{.kind = AppearanceRequiresTypeOn,
                                    .preset = options.preset,
                                    .message = message::appearance_requires_type_on});
    }
    const bool timing_is_valid = is_finite_and_not_negative(options.start_seconds) &&
                                 is_finite_and_not_negative(options.stagger_seconds) &&
                                 is_finite_and_not_negative(options.hold_seconds) &&
                                 std::isfinite(options.duration_seconds) && options.duration_seconds > 0;
    if (!timing_is_valid) return fail(error_of(InvalidTiming));
    if (!is_finite_and_not_negative(options.distance)) return fail(error_of(InvalidDistance));
    return {};
}

} // namespace corvane::text_motion
