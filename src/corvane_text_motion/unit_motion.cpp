#include "corvane_text_motion/unit_motion.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "corvane_base/numeric.hpp"

namespace corvane::text_motion {
namespace {

using document::Position;
using document::TextRevealStyle;

constexpr float half_turn = std::numbers::pi_v<float>;
constexpr float full_turn = 2 * half_turn;

/// A fixed scatter of the units over -1..1 on both axes.
Position unit_jitter(std::size_t unit_index) {
    const auto seed = static_cast<std::uint32_t>(unit_index);
    const auto signed_fraction = [](std::uint32_t bits) { return static_cast<float>(bits & 255) / 127.5f - 1; };
    return {signed_fraction((seed * 20077 + 12345) >> 8), signed_fraction((seed * 489905 + 97) >> 12)};
}

/// From -0.5 for the first unit to 0.5 for the last.
float centered_place(std::size_t unit_index, std::size_t unit_count) {
    if (unit_count < 2) return 0;
    const auto last = static_cast<float>(unit_count - 1);
    return (static_cast<float>(unit_index) - last / 2) / last;
}

/// The way from a unit's resting place, in multiples of the distance that it still has to travel.
Position travel_direction(TextRevealStyle style, std::size_t unit_index, std::size_t unit_count, float t) {
    const auto index = static_cast<float>(unit_index);
    const float place = centered_place(unit_index, unit_count);
    const float outwards = place < 0 ? -1 : 1;
    const Position jitter = unit_jitter(unit_index);

    using enum TextRevealStyle;
    switch (style) {
    case TopToBottom: return {0, -1};
    case BottomToTop: return {0, 1};
    case FromSide: return {-1, 0};
    case Bounce: return {0, std::sin(-3 * half_turn * t)};
    case Wave: return {0, std::sin(full_turn * t + 0.9f * index)};
    case Scatter: return {2.4f * jitter.x, 2 * jitter.y};
    case Domino: return {unit_index % 2 == 1 ? 0.35f : -0.35f, 1};
    case Arc: return {2 * place, -(1 - place * place)};
    case Spiral: {
        const float angle = full_turn * t + 0.72f * index;
        return {2.2f * std::cos(angle), 2.2f * std::sin(angle)};
    }
    case Magnetic: return {(std::abs(place) + 1.5f) * outwards, 0.35f * jitter.y};
    case Fall: return {0.55f * jitter.x, 2.5f};
    case Smoke: return {0.5f * std::sin(full_turn * t + 1.7f * index), -1.8f};
    case Explode: return {2.5f * (0.5f * jitter.x + 0.7f * outwards), 2 * jitter.y};
    default: return {};
    }
}

bool is_one_of(TextRevealStyle style, std::initializer_list<TextRevealStyle> styles) {
    return std::ranges::find(styles, style) != styles.end();
}

bool fades(TextRevealStyle style) {
    using enum TextRevealStyle;
    return is_one_of(style, {FadeIn, FadeInBlur, Scatter, Dissolve, Fall, Smoke, Explode});
}

bool blurs(TextRevealStyle style) {
    using enum TextRevealStyle;
    return is_one_of(style, {Blur, FadeInBlur, Dissolve, Smoke});
}

} // namespace

float unit_reveal_progress(float progress, const document::TextRevealParameters& parameters, std::size_t unit_index,
                           std::size_t unit_count) {
    const std::size_t last = std::max<std::size_t>(unit_count, 1) - 1;
    const std::size_t start_order = parameters.reverse ? last - std::min(unit_index, last) : unit_index;
    const float span = std::max(parameters.unit_duration + parameters.stagger * static_cast<float>(last), f32_epsilon);
    const float elapsed =
        std::clamp(progress, 0.0f, 1.0f) * span - parameters.stagger * static_cast<float>(start_order);
    // The sums round, and a finished exit must not leave a trace of its last letter.
    const float local =
        progress >= 1 ? 1 : std::clamp(elapsed / std::max(parameters.unit_duration, f32_epsilon), 0.0f, 1.0f);
    return parameters.exit ? 1 - local : local;
}

std::optional<float> eased_unit_progress(const document::TextRevealState& reveal, std::size_t unit_index,
                                         std::size_t unit_count) {
    const float local = unit_reveal_progress(reveal.progress, reveal.parameters, unit_index, unit_count);
    if (!(local > f32_epsilon)) return std::nullopt;
    return local * local * (3 - 2 * local);
}

UnitMotion text_unit_motion_offset(const document::TextRevealParameters& parameters, std::size_t unit_index,
                                   std::size_t unit_count, float t) {
    const float remaining = 1 - t;
    const float distance = parameters.distance * remaining;
    const Position direction = travel_direction(parameters.appearance, unit_index, unit_count, t);
    return {
        .offset = {direction.x * distance, direction.y * distance},
        .opacity = fades(parameters.appearance) ? t : 1,
        .blur = blurs(parameters.appearance) ? remaining * parameters.blur_radius : 0,
    };
}

std::vector<RevealedCluster> revealed_clusters(std::span<const text_layout::GlyphCluster> clusters,
                                               std::span<const text_layout::GraphemeRange> units,
                                               const document::TextRevealState& reveal) {
    std::vector<RevealedCluster> revealed;
    for (const text_layout::GlyphCluster& cluster : clusters) {
        const auto unit = text_layout::first_overlapping_grapheme(units, cluster.text_start, cluster.text_end);
        if (cluster.glyphs.empty() || !unit) continue;
        if (const auto t = eased_unit_progress(reveal, *unit, units.size())) {
            revealed.push_back({&cluster, *t, text_unit_motion_offset(reveal.parameters, *unit, units.size(), *t)});
        }
    }
    return revealed;
}

} // namespace corvane::text_motion
