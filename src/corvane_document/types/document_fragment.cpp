#include "corvane_document/types/document_fragment.hpp"

namespace corvane::document {

bool DocumentFragment::operator==(const DocumentFragment& other) const {
    return version == other.version && roots == other.roots && entities.equal_in_order(other.entities) &&
           entities_3d.equal_in_order(other.entities_3d) && groups.equal_in_order(other.groups) &&
           animations.equal_in_order(other.animations) && media == other.media &&
           media_tracks.equal_in_order(other.media_tracks);
}

} // namespace corvane::document
