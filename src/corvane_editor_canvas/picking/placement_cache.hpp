#pragma once

#include "corvane_document/project/project.hpp"

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

// The paint-order placements of each project, kept while its generation stays, so that hovering and pressing do not
// walk every project's tree again each frame. Entries name entities by id and position in the entity map, never by
// pointer, since the document may be copied between frames.

namespace corvane::editor_canvas {

struct CachedPlacement {
    document::EntityID id;
    std::size_t index = 0;         ///< In the project's entity map.
    document::Transform transform; ///< In the world.
    bool visible = true;
};

class PlacementCache {
public:
    /// Bottom first. A project without a generation is placed afresh every time.
    const std::vector<CachedPlacement>& paint_order(document::ProjectID id, const document::Project& project,
                                                    std::optional<std::uint64_t> generation);

private:
    struct Entry {
        std::uint64_t generation = 0;
        std::vector<CachedPlacement> placements;
    };
    std::unordered_map<document::ProjectID, Entry> entries_;
    std::vector<CachedPlacement> scratch_;
};

} // namespace corvane::editor_canvas
