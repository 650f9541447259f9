#include "corvane_document/fragment/animation_fragment.hpp"

#include "corvane_base/utf8.hpp"

namespace corvane::document {
namespace {

constexpr std::size_t max_clips = 1024;
constexpr std::size_t max_tracks = 16'384;
constexpr std::size_t max_keyframes = 262'144;

bool has_valid_name_and_timing(const AnimationClip& clip) {
    return !utf8::is_blank(clip.name) && has_valid_timing(clip) &&
           (!clip.text_transition || is_valid(*clip.text_transition));
}

} // namespace

Result<void, AnimationFragmentError> validate_animation_fragment(const AnimationFragment& fragment) {
    using Error = AnimationFragmentError;
    using enum Error::Kind;
    if (fragment.kind != animation_fragment_kind) return fail(Error{WrongKind});
    if (fragment.version != current_animation_fragment_version)
        return fail(Error{.kind = VersionUnsupported, .version = fragment.version});
    if (fragment.clips.empty()) return fail(Error{NoClips});
    if (fragment.clips.size() > max_clips) return fail(Error{OverLimit, "clip count"});

    std::size_t tracks = 0, keyframes = 0;
    for (std::size_t index = 0; index < fragment.clips.size(); ++index) {
        const AnimationClip& clip = fragment.clips[index];
        if (!has_valid_name_and_timing(clip)) return fail(Error{ClipRejected, "invalid name or timing", index});
        for (const PropertyTrack& track : clip.tracks) {
            if (!validate_property_track(track)) return fail(Error{ClipRejected, "invalid property track", index});
            keyframes += track.keyframes.size();
        }
        tracks += clip.tracks.size();
    }
    if (tracks > max_tracks) return fail(Error{OverLimit, "track count"});
    if (keyframes > max_keyframes) return fail(Error{OverLimit, "keyframe count"});
    return {};
}

} // namespace corvane::document
