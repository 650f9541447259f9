#pragma once

#include "corvane_ui/view/view_node.hpp"
#include "script_ui_fixture.hpp"

#include <string>
#include <vector>

namespace corvane::editor::test {

/// The shell's small snapshot, and then whatever the Lua chunk `fixture` sets on the table named `state`.
struct LuaSnapshot : SmallSnapshot {
    explicit LuaSnapshot(ScriptRuntime& runtime) : runtime(&runtime) {}

    ScriptRuntime* runtime;
    std::string fixture;

    void write(ui_script::TableWriter& state) const override;
};

/// Lua kept in the embedded state, ahead of a test's own chunk: `response(id, fields)`, `types(actions)`, `find(view,
/// id)`, `texts(view)` and `frame(state, build)`, which builds a view as the runtime would and returns it with a
/// `click(id, fields)` that dispatches one response.
std::string run_panel_lua(ScriptRuntime& runtime, std::string_view body);

/// The node of an id, and the texts of labels, buttons and fields under a node, depth first.
const ui::ViewNode* find_node(const ui::ViewNode& root, std::string_view id);
std::vector<std::string> node_texts(const ui::ViewNode& node);

} // namespace corvane::editor::test
