#pragma once

#include "corvane_document/types/keyframe.hpp"

#include <cstddef>
#include <variant>

namespace corvane::document {

struct AddKeyframe {
    ClipID clip;
    TrackID track;
    Keyframe keyframe;
};

struct RemoveKeyframe {
    ClipID clip;
    TrackID track;
    KeyframeID id;
};

/// Replaces a keyframe with the same id. The index only decides among keyframes at one position.
struct InsertKeyframe {
    ClipID clip;
    TrackID track;
    Keyframe keyframe;
    std::size_t index = 0;
};

struct SetKeyframePosition {
    ClipID clip;
    TrackID track;
    KeyframeID id;
    float position = 0;
};

struct SetKeyframeValue {
    ClipID clip;
    TrackID track;
    KeyframeID id;
    KeyframeValue value;
};

struct SetKeyframeEasing {
    ClipID clip;
    TrackID track;
    KeyframeID id;
    Easing easing;
};

using KeyframeEdit =
    std::variant<AddKeyframe, RemoveKeyframe, InsertKeyframe, SetKeyframePosition, SetKeyframeValue, SetKeyframeEasing>;

} // namespace corvane::document
