#include "corvane_ui_script/view/tree_limits.hpp"

#include "corvane_ui_script/lua/value.hpp"

#include <fmt/format.h>

namespace corvane::ui_script {

Result<> NodeCounter::count(int depth, std::string_view tree) {
    if (depth > max_view_depth) return fail(fmt::format("{} exceeds {} levels", tree, max_view_depth));
    if (++count_ > max_view_nodes) return fail(fmt::format("{} exceeds {} nodes", tree, max_view_nodes));
    return {};
}

void NodeCounter::count_or_reject(int depth, std::string_view tree) {
    if (const auto counted = count(depth, tree); !counted) reject(counted.error());
}

Result<> ValidationPass::register_ui_id(std::string_view id) {
    if (id.empty()) return fail("UI ids must not be empty");
    if (!ids.insert(id).second) return fail(fmt::format("duplicate UI id '{}'", id));
    return {};
}

} // namespace corvane::ui_script
