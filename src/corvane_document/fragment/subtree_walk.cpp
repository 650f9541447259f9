#include "corvane_document/fragment/subtree_walk.hpp"

#include <unordered_set>

namespace corvane::document {

FragmentResult<> walk_subtrees(std::span<const HierarchyNode> roots, const NodeVisitor& visit) {
    struct Level {
        HierarchyNode group;
        std::span<const HierarchyNode> remaining;
    };
    std::vector<Level> levels{{HierarchyNode{}, roots}};
    std::unordered_set<HierarchyNode> entered;
    while (!levels.empty()) {
        Level& level = levels.back();
        if (level.remaining.empty()) {
            entered.erase(level.group);
            levels.pop_back();
            continue;
        }
        const HierarchyNode node = level.remaining.front();
        level.remaining = level.remaining.subspan(1);
        if (const Group* group = CORVANE_TRY(visit(node, entered.contains(node)))) {
            entered.insert(node);
            levels.push_back({node, group->children});
        }
    }
    return {};
}

} // namespace corvane::document
