#pragma once

#include "corvane_base/ordered_map.hpp"
#include "corvane_base/word_table.hpp"
#include "corvane_document/types/hierarchy_node.hpp"
#include "corvane_document/types/property_track.hpp"
#include "corvane_document/types/text_animation.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace corvane::document {

/// An editing label; evaluation does not read it.
enum class ClipPhase : std::uint8_t { In, Loop, Out, Custom };
inline constexpr auto clip_phase_words = word_table<ClipPhase>({
    {ClipPhase::In, "in"},
    {ClipPhase::Loop, "loop"},
    {ClipPhase::Out, "out"},
    {ClipPhase::Custom, "custom"},
});

/// The point of the target's bounds about which a clip scales and turns it.
enum class ClipAnchor : std::uint8_t { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };
inline constexpr auto clip_anchor_words = word_table<ClipAnchor>({
    {ClipAnchor::TopLeft, "top_left"},
    {ClipAnchor::Top, "top"},
    {ClipAnchor::TopRight, "top_right"},
    {ClipAnchor::Left, "left"},
    {ClipAnchor::Center, "center"},
    {ClipAnchor::Right, "right"},
    {ClipAnchor::BottomLeft, "bottom_left"},
    {ClipAnchor::Bottom, "bottom"},
    {ClipAnchor::BottomRight, "bottom_right"},
});

/// Names a set of clips that were created together.
struct AnimationCohort {
    CohortID id;
    std::string name;
    bool operator==(const AnimationCohort&) const = default;
};

/// Whether a clip holds its first pose before it starts and its last pose after it ends.
struct ClipFill {
    bool before = false;
    bool after = true;
    bool operator==(const ClipFill&) const = default;
};

struct RepeatOnce {
    bool operator==(const RepeatOnce&) const = default;
};

struct RepeatFinite {
    std::uint32_t cycles = 1; ///< Zero plays as one.
    bool operator==(const RepeatFinite&) const = default;
};

/// Cycles of the clip's repeat period, for as long as the clip lasts.
struct RepeatInfinite {
    bool operator==(const RepeatInfinite&) const = default;
};

using RepeatCount = std::variant<RepeatOnce, RepeatFinite, RepeatInfinite>;

struct ClipRepeat {
    RepeatCount count;
    bool alternate = false; ///< Every second cycle plays backwards.
    bool operator==(const ClipRepeat&) const = default;
};

/// Whether a motion path starts where its target is, or is given in the space of the target's parent.
enum class MotionPathPositioning : std::uint8_t { Relative, Absolute };
inline constexpr auto motion_path_positioning_words = word_table<MotionPathPositioning>({
    {MotionPathPositioning::Relative, "relative"},
    {MotionPathPositioning::Absolute, "absolute"},
});

struct FixedOrientation {
    bool operator==(const FixedOrientation&) const = default;
};

/// The target turns with the path's tangent.
struct FollowOrientation {
    float offset_radians = 0;
    bool operator==(const FollowOrientation&) const = default;
};

using MotionPathOrientation = std::variant<FixedOrientation, FollowOrientation>;

struct MotionPath {
    PathGeometry geometry;
    MotionPathPositioning positioning = MotionPathPositioning::Relative;
    MotionPathOrientation orientation;
    Easing easing;
    bool operator==(const MotionPath&) const = default;
};

/// Finite, with exactly one subpath that has segments, and a valid easing.
bool is_valid(const MotionPath& path);

struct AnimationClip {
    std::string name;
    HierarchyNode target;
    ClipPhase phase = ClipPhase::Custom;
    std::optional<AnimationCohort> cohort;
    ClipAnchor anchor = ClipAnchor::Center;
    std::optional<MotionPath> motion_path;
    std::optional<TextTransitionParameters> text_transition;
    std::optional<TextRevealParameters> text_reveal;
    double start_seconds = 0;
    double duration_seconds = 1;
    std::optional<double> repeat_period_seconds; ///< The length of one cycle of an infinite repeat.
    ClipFill fill;
    ClipRepeat repeat;
    std::vector<PropertyTrack> tracks;

    PropertyTrack* find_track(TrackID track);
    const PropertyTrack* find_track(TrackID track) const;
    /// The first track that animates `property`.
    PropertyTrack* find_track(const AnimatedProperty& property);
    const PropertyTrack* find_track(const AnimatedProperty& property) const;

    bool operator==(const AnimationClip&) const = default;
};

/// A finite start that is not negative, and a finite positive duration.
bool is_valid_clip_timing(double start_seconds, double duration_seconds);
/// The same for a clip, whose repeat period must be finite and positive too when it has one.
bool has_valid_timing(const AnimationClip& clip);
/// Every number of the clip is finite, which is all that a file asks of a clip.
bool is_finite(const AnimationClip& clip);

/// Clips are evaluated in map order.
using ClipMap = OrderedMap<ClipID, AnimationClip>;

enum class TimelinePlayback : std::uint8_t { Once, Loop, PingPong };
inline constexpr auto timeline_playback_words = word_table<TimelinePlayback>({
    {TimelinePlayback::Once, "once"},
    {TimelinePlayback::Loop, "loop"},
    {TimelinePlayback::PingPong, "ping_pong"},
});

struct TimelineSettings {
    double duration_seconds = 5;
    double frames_per_second = 60;
    TimelinePlayback playback = TimelinePlayback::Once;
    bool operator==(const TimelineSettings&) const = default;
};

/// The duration and the frame rate are finite and positive.
bool is_valid(const TimelineSettings& settings);

struct Timeline {
    TimelineSettings settings;
    ClipMap clips;
    bool operator==(const Timeline& other) const {
        return settings == other.settings && clips.equal_in_order(other.clips);
    }
};

} // namespace corvane::document
