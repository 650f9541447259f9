#include "corvane_text_motion/stable_ids.hpp"

#include <array>

#include "corvane_base/float_text.hpp"
#include "corvane_base/fnv.hpp"

namespace corvane::text_motion {
namespace {

constexpr std::string_view prefix_start = "corvane-text-motion-v2:";
constexpr std::uint64_t second_hash_start = 0x84222325cbf29ce4;
constexpr std::uint64_t second_hash_factor = 0x9e3779b185ebca87;
constexpr unsigned name_based_version = 5;

std::uint64_t index_mixing_hash(std::string_view name) {
    std::uint64_t hash = second_hash_start;
    for (std::size_t index = 0; index < name.size(); ++index) {
        hash = (hash ^ (index + static_cast<std::uint8_t>(name[index]))) * second_hash_factor;
    }
    return hash;
}

std::string_view suffix_of(GeneratedEffect effect) {
    static constexpr std::array<std::string_view, 4> suffixes{":effect:blur", ":effect:blur-slide", ":effect:zoom-blur",
                                                              ":effect:neon-glow"};
    return suffixes[static_cast<std::size_t>(effect)];
}

template <class Id>
Id hashed(std::string_view text) {
    return Id{stable_uuid_from_name(text)};
}

} // namespace

Uuid stable_uuid_from_name(std::string_view name) {
    return Uuid{fnv1a(name), index_mixing_hash(name)}.with_version(name_based_version);
}

std::string text_motion_id_prefix(const Uuid& source, const TextMotionOptions& options) {
    std::string prefix(prefix_start);
    const auto add = [&](std::string_view value) {
        prefix += value;
        prefix += ':';
    };
    add(source.to_string());
    add(identifier_of(options.preset));
    add(identifier_of(options.target));
    add(identifier_of(options.order));
    add(identifier_of(options.appearance));
    add(decimal_text(options.start_seconds));
    add(decimal_text(options.duration_seconds));
    add(decimal_text(options.stagger_seconds));
    add(decimal_text(options.hold_seconds));
    prefix += decimal_text(options.distance);
    return prefix;
}

std::string attempt_name(std::string_view prefix, std::uint32_t attempt) {
    std::string name(prefix);
    if (attempt > 0) name += ":instance:" + std::to_string(attempt);
    return name;
}

std::string unit_name(std::string_view attempt, std::size_t unit_index) {
    return std::string(attempt) + ":unit:" + std::to_string(unit_index);
}

std::string clip_id_text(std::string_view unit, std::string_view clip_key) {
    return std::string(unit) + ":clip:" + std::string(clip_key);
}

document::TrackID generated_track_id(std::string_view clip_text, std::size_t track_index) {
    return hashed<document::TrackID>(std::string(clip_text) + ":track:" + std::to_string(track_index));
}

document::KeyframeID generated_keyframe_id(std::string_view clip_text, std::size_t track_index,
                                           std::size_t keyframe_index) {
    return hashed<document::KeyframeID>(std::string(clip_text) + ":track:" + std::to_string(track_index) +
                                        ":key:" + std::to_string(keyframe_index));
}

document::CohortID generated_cohort_id(std::string_view attempt) {
    return hashed<document::CohortID>(std::string(attempt) + ":cohort");
}

document::EffectID generated_effect_id(std::string_view attempt, GeneratedEffect effect) {
    return hashed<document::EffectID>(std::string(attempt) + std::string(suffix_of(effect)));
}

} // namespace corvane::text_motion
