#pragma once

#include "corvane_document/types/animation_clip.hpp"

#include <cstddef>
#include <optional>
#include <variant>

namespace corvane::document {

/// A clip that already has the id is replaced where it stands.
struct AddClip {
    ClipID id;
    AnimationClip clip;
};

struct RemoveClip {
    ClipID id;
};

/// A clip that already has the id is taken out first.
struct InsertClip {
    ClipID id;
    AnimationClip clip;
    std::size_t index = 0;
};

struct UpdateClip {
    ClipID id;
    AnimationClip clip;
};

struct SetClipMotionPath {
    ClipID id;
    std::optional<MotionPath> motion_path;
};

struct SetClipTiming {
    ClipID id;
    double start_seconds = 0;
    double duration_seconds = 0;
    /// The timeline's length along with it, so that a drag past the end lengthens the timeline in the same edit.
    std::optional<double> timeline_seconds;
};

struct SetTimelineSettings {
    TimelineSettings settings;
};

using ClipEdit =
    std::variant<AddClip, RemoveClip, InsertClip, UpdateClip, SetClipMotionPath, SetClipTiming, SetTimelineSettings>;

} // namespace corvane::document
