#pragma once

#include "corvane_base/result.hpp"
#include "corvane_base/word_table.hpp"
#include "corvane_document/types/values.hpp"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace corvane::document {

inline constexpr float max_stroke_width = 4096;
inline constexpr std::size_t max_dash_lengths = 16;

enum class StrokeAlignment : std::uint8_t { Inside, Center, Outside };
inline constexpr auto stroke_alignment_words = word_table<StrokeAlignment>({
    {StrokeAlignment::Inside, "inside"},
    {StrokeAlignment::Center, "center"},
    {StrokeAlignment::Outside, "outside"},
});

enum class StrokeCap : std::uint8_t { Butt, Round, Square };
inline constexpr auto stroke_cap_words = word_table<StrokeCap>({
    {StrokeCap::Butt, "butt"},
    {StrokeCap::Round, "round"},
    {StrokeCap::Square, "square"},
});

enum class StrokeJoin : std::uint8_t { Bevel, Miter, Round };
inline constexpr auto stroke_join_words = word_table<StrokeJoin>({
    {StrokeJoin::Bevel, "bevel"},
    {StrokeJoin::Miter, "miter"},
    {StrokeJoin::Round, "round"},
});

struct WireStroke {
    Color color;
    float width = 1;
    StrokeAlignment alignment = StrokeAlignment::Center;
    StrokeCap cap = StrokeCap::Butt;
    StrokeJoin join = StrokeJoin::Miter;
    float miter_limit = 4;
    std::vector<float> dash_pattern; ///< Alternating dash and gap lengths; empty for a solid line.
    float dash_offset = 0;
    bool operator==(const WireStroke&) const = default;
};

enum class StrokeError : std::uint8_t {
    NonFiniteStroke,
    WidthOutOfRange,
    MiterLimitTooSmall,
    DashPatternTooLong,
    InvalidDashLength,
    ZeroDashPattern,
};
std::string_view describe(StrokeError error);

Result<void, StrokeError> validate_stroke(const WireStroke& stroke);
Result<void, StrokeError> validate_dash_pattern(std::span<const float> lengths);

} // namespace corvane::document
