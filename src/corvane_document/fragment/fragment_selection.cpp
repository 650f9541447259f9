#include "corvane_document/fragment/fragment_selection.hpp"

#include "corvane_document/fragment/fragment_validation.hpp"
#include "corvane_document/fragment/subtree_walk.hpp"
#include "corvane_document/media/asset_list.hpp"
#include "corvane_document/project/hierarchy.hpp"

namespace corvane::document {
namespace {

bool holds_node(const DocumentFragment& fragment, HierarchyNode node) {
    return node.is_entity() ? fragment.entities.contains(*node.entity()) : fragment.groups.contains(*node.group());
}

FragmentResult<> collect_attachments(const Project& project, DocumentFragment& fragment) {
    for (const auto& [id, state] : project.entities_3d)
        if (fragment.entities.contains(id)) fragment.entities_3d.insert(id, state);
    for (const auto& [id, clip] : project.timeline->clips)
        if (holds_node(fragment, clip.target)) fragment.animations.insert(id, clip);
    for (const auto& [id, track] : project.media_tracks) {
        if (!track.entity || !fragment.entities.contains(*track.entity)) continue;
        const MediaAsset* asset = find_asset(project.media, track.asset);
        if (!asset) return invalid_source("media track references a missing asset");
        fragment.media_tracks.insert(id, track);
        add_asset_once(fragment.media, *asset);
    }
    return {};
}

} // namespace

FragmentResult<> validate_group_hierarchy(const Project& project, HierarchyNode root,
                                          std::unordered_set<HierarchyNode>& seen) {
    return walk_subtrees({&root, 1}, [&](HierarchyNode node, bool closes_cycle) -> FragmentResult<const Group*> {
        if (!project_contains_node(project, node))
            return invalid_source(node.is_entity() ? "group references a missing entity"
                                                   : "group references a missing group");
        if (closes_cycle) return invalid_source("group hierarchy contains a cycle");
        return seen.insert(node).second && node.is_group() ? project.groups.find(*node.group()) : nullptr;
    });
}

FragmentResult<> collect_selected_subtree(const Project& project, HierarchyNode root, DocumentFragment& fragment) {
    return walk_subtrees({&root, 1}, [&](HierarchyNode node, bool closes_cycle) -> FragmentResult<const Group*> {
        if (const auto id = node.entity()) {
            const Entity* entity = project.entities.find(*id);
            if (!entity) return invalid_source("hierarchy references a missing entity");
            if (holds_node(fragment, node))
                return invalid_source("entity appears more than once in the selected hierarchy");
            fragment.entities.insert(*id, *entity);
            return nullptr;
        }
        const Group* group = project.groups.find(*node.group());
        if (!group) return invalid_source("hierarchy references a missing group");
        if (closes_cycle) return invalid_source("group hierarchy contains a cycle");
        if (holds_node(fragment, node)) return invalid_source("group appears more than once in the selected hierarchy");
        fragment.groups.insert(*node.group(), *group);
        return group;
    });
}

FragmentResult<DocumentFragment> fragment_from_roots(const Project& project, std::span<const HierarchyNode> roots) {
    if (roots.empty()) return fail(FragmentError{FragmentError::Kind::EmptySelection});
    DocumentFragment fragment;
    for (const HierarchyNode root : roots) {
        if (!project_contains_node(project, root))
            return fail(FragmentError{.kind = FragmentError::Kind::MissingSelection, .node = root});
        CORVANE_TRY(collect_selected_subtree(project, root, fragment));
        fragment.roots.push_back(root);
    }
    CORVANE_TRY(collect_attachments(project, fragment));
    CORVANE_TRY(validate_document_fragment(fragment));
    return fragment;
}

} // namespace corvane::document
