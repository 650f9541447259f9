#pragma once

#include "corvane_document/types/document_fragment.hpp"

namespace corvane::document {

// Each rewrites the ids inside a copy of a fragment's record to those of one import. False when the import has no
// entry for one of them; the record is then only partly translated.

template <class ID>
[[nodiscard]] bool translate_id(ID& id, const IdMapping<ID>& mapping) {
    const ID* copy = mapping.find(id);
    if (copy) id = *copy;
    return copy != nullptr;
}

[[nodiscard]] bool translate_ids(HierarchyNode& node, const FragmentImport& mapping);
[[nodiscard]] bool translate_ids(Entity& entity, const FragmentImport& mapping);
/// Leaves the source of a text-motion group alone, since that may lie outside the fragment.
[[nodiscard]] bool translate_ids(Group& group, const FragmentImport& mapping);
[[nodiscard]] bool translate_ids(AnimationClip& clip, const FragmentImport& mapping);

} // namespace corvane::document
