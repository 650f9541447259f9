#pragma once

#include "corvane_ui/view/view_node.hpp"
#include "corvane_ui_script/view/script_style.hpp"
#include "corvane_ui_script/view/tree_limits.hpp"

namespace corvane::ui_script {

/// The host's own copy of a view table: the toolkit's payload, with what only scripts know beside it.
struct ScriptViewNode {
    /// Present on widgets, scroll views and virtual lists.
    std::optional<std::string> id;
    ui::ViewKind kind;
    ScriptStyle style;
    /// What the script calls the widget's stops, handles or draggable parts, in the toolkit's order.
    std::vector<std::string> parts;
    std::vector<ScriptViewNode> children;
};

/// Reads and types a view table that lies at `depth`. Range and id rules are left to `validate_view_tree`.
ScriptViewNode decode_view_node(const LuaTable& table, int depth, NodeCounter& nodes);

/// The first rule that the tree breaks, depth first.
Result<> validate_view_tree(const ScriptViewNode& node, int depth, ValidationPass& pass);

/// The toolkit node of a validated tree: each kind's default size, with the script's style on top.
ui::ViewNode convert_view_node(const ScriptViewNode& node);

/// Validates a tree on its own, then converts it.
Result<ui::ViewNode> validate_and_convert_view(const ScriptViewNode& node);

} // namespace corvane::ui_script
