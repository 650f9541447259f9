#pragma once

#include "corvane_document/types/entity.hpp"
#include "corvane_document/types/property_track.hpp"

namespace corvane::document {

/// Animates an entity's width or height. Geometry without a size of its own is stretched from its near edge.
void apply_size_property(Entity& entity, PropertyKind dimension, TrackBlend blend, const KeyframeValue& sample);

} // namespace corvane::document
