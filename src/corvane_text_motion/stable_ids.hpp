#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "corvane_base/uuid.hpp"
#include "corvane_document/types/ids.hpp"
#include "corvane_text_motion/options.hpp"

namespace corvane::text_motion {

// Whatever text motion creates is named by a hash of a text that says what it is, so that applying the same preset
// to the same source again, after an undo, gives the same ids. The texts are part of the file format.

/// A version 5 UUID from two 64-bit hashes of the UTF-8 bytes of `name`.
Uuid stable_uuid_from_name(std::string_view name);

/// "corvane-text-motion-v2:" and the source and the options, separated by colons.
std::string text_motion_id_prefix(const Uuid& source, const TextMotionOptions& options);

/// Attempt 0 is the prefix itself; later ones tell a second application of the same options apart.
std::string attempt_name(std::string_view prefix, std::uint32_t attempt);
std::string unit_name(std::string_view attempt, std::size_t unit_index);
/// The text that a generated clip's id is the hash of; its tracks and keyframes extend it.
std::string clip_id_text(std::string_view unit, std::string_view clip_key);
document::TrackID generated_track_id(std::string_view clip_text, std::size_t track_index);
document::KeyframeID generated_keyframe_id(std::string_view clip_text, std::size_t track_index,
                                           std::size_t keyframe_index);
document::CohortID generated_cohort_id(std::string_view attempt);

/// Names the effects that a preset adds to a text entity, once for each attempt.
enum class GeneratedEffect : std::uint8_t { Blur, BlurSlide, ZoomBlur, NeonGlow };
document::EffectID generated_effect_id(std::string_view attempt, GeneratedEffect effect);

} // namespace corvane::text_motion
