#include "corvane_document/fragment/id_translation.hpp"

#include <algorithm>

namespace corvane::document {
namespace {

template <class ID>
bool translate_node(HierarchyNode& node, ID id, const IdMapping<ID>& mapping) {
    const bool found = translate_id(id, mapping);
    node = id;
    return found;
}

template <class Record, class ID>
bool translate_each(std::vector<Record>& records, const IdMapping<ID>& mapping) {
    return std::ranges::all_of(records, [&](Record& record) { return translate_id(record.id, mapping); });
}

bool translate_ids(PropertyTrack& track, const FragmentImport& mapping) {
    AnimatedProperty& property = track.property;
    if (property.kind == PropertyKind::Effect && !translate_id(property.effect.effect, mapping.effects)) return false;
    if (property.kind == PropertyKind::Mask && !translate_id(property.mask.mask, mapping.masks)) return false;
    return translate_id(track.id, mapping.tracks) && translate_each(track.keyframes, mapping.keyframes);
}

} // namespace

bool translate_ids(HierarchyNode& node, const FragmentImport& mapping) {
    return node.is_entity() ? translate_node(node, *node.entity(), mapping.entities)
                            : translate_node(node, *node.group(), mapping.groups);
}

bool translate_ids(Entity& entity, const FragmentImport& mapping) {
    return translate_each(entity.effects, mapping.effects);
}

bool translate_ids(Group& group, const FragmentImport& mapping) {
    return translate_each(group.masks, mapping.masks) &&
           std::ranges::all_of(group.children, [&](HierarchyNode& child) { return translate_ids(child, mapping); });
}

bool translate_ids(AnimationClip& clip, const FragmentImport& mapping) {
    if (clip.cohort && !translate_id(clip.cohort->id, mapping.cohorts)) return false;
    return translate_ids(clip.target, mapping) &&
           std::ranges::all_of(clip.tracks, [&](PropertyTrack& track) { return translate_ids(track, mapping); });
}

} // namespace corvane::document
