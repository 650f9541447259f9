#pragma once

#include "corvane_document/types/entity.hpp"
#include "corvane_document/types/entity_3d.hpp"
#include "corvane_document/types/group.hpp"
#include "corvane_document/types/property_track.hpp"

namespace corvane::document {

// Each blends one sampled value onto its target. A property that the target lacks changes nothing.

void apply_transform_property(Transform& transform, PropertyKind property, TrackBlend blend,
                              const KeyframeValue& sample);
void apply_entity_property(Entity& entity, const AnimatedProperty& property, TrackBlend blend,
                           const KeyframeValue& sample);
void apply_group_property(Group& group, const AnimatedProperty& property, TrackBlend blend,
                          const KeyframeValue& sample);
void apply_3d_property(Entity3d& state, PropertyKind property, TrackBlend blend, const KeyframeValue& sample);

} // namespace corvane::document
