#pragma once

#include "corvane_document/operation/asset_edits.hpp"
#include "corvane_document/operation/clip_edits.hpp"
#include "corvane_document/operation/content_edits.hpp"
#include "corvane_document/operation/entity_edits.hpp"
#include "corvane_document/operation/group_edits.hpp"
#include "corvane_document/operation/keyframe_edits.hpp"
#include "corvane_document/operation/spatial_edits.hpp"
#include "corvane_document/operation/tree_edits.hpp"

#include <type_traits>
#include <variant>

namespace corvane::document {

/// One change inside one project, nested by family. Every kind converts to it: `ProjectEdit edit = RemoveClip{id}`.
using ProjectEdit =
    std::variant<AssetEdit, ClipEdit, KeyframeEdit, SpatialEdit, TreeEdit, GroupEdit, EntityEdit, ContentEdit>;

/// Calls `visitor` with the edit as its own kind, whatever its family.
template <class Visitor>
decltype(auto) visit_edit(Visitor&& visitor, const ProjectEdit& edit) {
    return std::visit([&](const auto& family) -> decltype(auto) { return std::visit(visitor, family); }, edit);
}

/// The edit as a `Kind`, or null when it is of another kind.
template <class Kind>
const Kind* edit_as(const ProjectEdit& edit) {
    const auto find_in = []<class Family>(const Family& family) -> const Kind* {
        if constexpr (std::is_constructible_v<Family, Kind>) return std::get_if<Kind>(&family);
        return nullptr;
    };
    return std::visit(find_in, edit);
}

/// True when both edits are of one kind and address the same thing, so that a run of them can be one undo step.
bool same_edit_target(const ProjectEdit& first, const ProjectEdit& second);

} // namespace corvane::document
