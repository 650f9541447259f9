#pragma once

#include "corvane_base/ordered_map.hpp"
#include "corvane_document/media/media_track.hpp"
#include "corvane_document/types/animation_clip.hpp"
#include "corvane_document/types/entity.hpp"
#include "corvane_document/types/entity_3d.hpp"
#include "corvane_document/types/group.hpp"

#include <cstdint>
#include <vector>

namespace corvane::document {

inline constexpr std::uint32_t current_fragment_version = 1;

/// A self-contained piece of a project: some root nodes and every record that hangs from them, under the ids they
/// had there. Content travels in this form through the clipboard, components and templates.
struct DocumentFragment {
    std::uint32_t version = current_fragment_version;
    std::vector<HierarchyNode> roots;
    EntityMap entities;
    Entity3dMap entities_3d;
    GroupMap groups;
    ClipMap animations;
    std::vector<MediaAsset> media;
    MediaTrackMap media_tracks;

    /// The order of every map counts: it decides the order in which an import hands out ids.
    bool operator==(const DocumentFragment& other) const;
};

/// From an id in a fragment to the id of its copy in a project.
template <class ID>
using IdMapping = OrderedMap<ID, ID>;

/// Records one import of a fragment into a project.
struct FragmentImport {
    std::vector<HierarchyNode> roots; ///< The copies of the fragment's roots.
    IdMapping<EntityID> entities;
    IdMapping<EffectID> effects;
    IdMapping<MaskID> masks;
    IdMapping<GroupID> groups;
    IdMapping<ClipID> animations;
    IdMapping<MediaTrackID> media_tracks;
    IdMapping<CohortID> cohorts;
    IdMapping<TrackID> tracks;
    IdMapping<KeyframeID> keyframes;
    bool operator==(const FragmentImport&) const = default;
};

} // namespace corvane::document
