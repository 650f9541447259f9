#pragma once

#include "corvane_document/types/animation_clip.hpp"

namespace corvane::document {

inline constexpr std::string_view animation_fragment_kind = "corvane_animation_clips";
inline constexpr std::uint32_t current_animation_fragment_version = 1;
inline constexpr std::size_t max_animation_fragment_bytes = 8 * 1024 * 1024;

/// Clips on the clipboard, without their ids and without the nodes that they animate.
struct AnimationFragment {
    std::string kind{animation_fragment_kind};
    std::uint32_t version = current_animation_fragment_version;
    std::vector<AnimationClip> clips;

    bool operator==(const AnimationFragment&) const = default;
};

/// Never shown to the user: a copy or paste that meets one does nothing.
struct AnimationFragmentError {
    enum class Kind : std::uint8_t {
        UnreadableText,
        WrongKind,
        VersionMissing,
        VersionNotInteger,
        VersionUnsupported,
        NoClips,
        OverLimit,
        ClipRejected,
    };

    Kind kind = Kind::UnreadableText;
    std::string_view reason;   ///< The limit for `OverLimit`, the rule for `ClipRejected`.
    std::size_t clip = 0;      ///< For `ClipRejected`.
    std::uint32_t version = 0; ///< For `VersionUnsupported`.

    bool operator==(const AnimationFragmentError&) const = default;
};

/// Targets are not checked, since a paste replaces them.
Result<void, AnimationFragmentError> validate_animation_fragment(const AnimationFragment& fragment);

} // namespace corvane::document
