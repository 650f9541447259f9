#pragma once

#include "corvane_base/uuid.hpp"

#include <cstdint>

namespace corvane::document {

using ProjectID = Id<struct ProjectTag>;
using MarkID = Id<struct MarkTag>;
using EntityID = Id<struct EntityTag>;
using GroupID = Id<struct GroupTag>;
using ClipID = Id<struct ClipTag>;
using TrackID = Id<struct TrackTag>;
using KeyframeID = Id<struct KeyframeTag>;
using MediaTrackID = Id<struct MediaTrackTag>;
using LightID = Id<struct LightTag>;
using ComponentID = Id<struct ComponentTag>;
using ComponentInstanceID = Id<struct ComponentInstanceTag>;
using MaskID = Id<struct MaskTag>;
using EffectID = Id<struct EffectTag>;
using CohortID = Id<struct CohortTag>;

/// Names an embedded font, media file, texture or mesh by the 64-bit FNV-1a hash of its content.
using ContentID = std::uint64_t;

} // namespace corvane::document
