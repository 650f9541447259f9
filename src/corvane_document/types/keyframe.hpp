#pragma once

#include "corvane_base/word_table.hpp"
#include "corvane_document/types/ids.hpp"
#include "corvane_document/types/path.hpp"
#include "corvane_document/types/text_animation.hpp"
#include "corvane_document/types/values.hpp"

#include <cstdint>
#include <string>
#include <variant>

namespace corvane::document {

struct LinearEasing {
    bool operator==(const LinearEasing&) const = default;
};

/// The inner control points of a cubic Bezier from (0, 0) to (1, 1).
struct CubicBezierEasing {
    float x1 = 0, y1 = 0, x2 = 1, y2 = 1;
    bool operator==(const CubicBezierEasing&) const = default;
};

/// Whether the value jumps at the start or at the end of each step.
enum class StepPosition : std::uint8_t { Start, End };
inline constexpr auto step_position_words = word_table<StepPosition>({
    {StepPosition::Start, "start"},
    {StepPosition::End, "end"},
});

struct StepsEasing {
    std::uint32_t count = 1;
    StepPosition position = StepPosition::End;
    bool operator==(const StepsEasing&) const = default;
};

using Easing = std::variant<LinearEasing, CubicBezierEasing, StepsEasing>;

bool is_finite(const Easing& easing);
/// A Bezier's numbers are finite with both x in 0..1; steps have a count other than zero.
bool validate_easing(const Easing& easing);

inline constexpr std::size_t max_counter_affix_bytes = 64;
inline constexpr std::uint8_t max_counter_decimals = 6;
inline constexpr std::uint8_t max_counter_integer_digits = 12;

struct CounterFormat {
    std::string prefix, suffix;
    std::uint8_t decimals = 0;
    bool use_grouping = false;
    std::uint8_t minimum_integer_digits = 0;
    bool operator==(const CounterFormat&) const = default;
};

/// A number shown as text.
struct CounterValue {
    double number = 0;
    CounterFormat format;
    bool operator==(const CounterValue&) const = default;
};

using KeyframeValue = std::variant<float, Color, PathGeometry, bool, std::string, TextTransitionKind,
                                   TextDisplacementSide, std::int64_t, CounterValue>;

/// The alternatives of `KeyframeValue`, in its order.
enum class KeyframeValueKind : std::uint8_t {
    Scalar,
    Color,
    Path,
    Bool,
    Text,
    TextTransition,
    TextTransitionDisplacement,
    Integer,
    Counter,
};
inline constexpr auto keyframe_value_kind_words = word_table<KeyframeValueKind>({
    {KeyframeValueKind::Scalar, "scalar"},
    {KeyframeValueKind::Color, "color"},
    {KeyframeValueKind::Path, "path"},
    {KeyframeValueKind::Bool, "bool"},
    {KeyframeValueKind::Text, "text"},
    {KeyframeValueKind::TextTransition, "text_transition"},
    {KeyframeValueKind::TextTransitionDisplacement, "text_transition_displacement"},
    {KeyframeValueKind::Integer, "integer"},
    {KeyframeValueKind::Counter, "counter"},
});

inline KeyframeValueKind kind_of(const KeyframeValue& value) { return static_cast<KeyframeValueKind>(value.index()); }

/// Every number that the value holds is finite.
bool is_finite_value(const KeyframeValue& value);

struct Keyframe {
    KeyframeID id;
    float position = 0; ///< From 0 at the start of the clip (or of one of its cycles) to 1 at the end.
    KeyframeValue value;
    Easing easing; ///< Shapes the progress from this keyframe to the next.
    bool operator==(const Keyframe&) const = default;
};

} // namespace corvane::document
