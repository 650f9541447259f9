#pragma once

#include "corvane_document/scene/scene.hpp"
#include "corvane_ui_script/lua/state.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace corvane::editor::test {

/// A Lua state in which a test builds snapshot tables and reads them back with Lua expressions.
class LuaProbe {
public:
    LuaProbe();

    /// Builds a table with `write` and names it as a global.
    void build(const std::function<void(ui_script::TableWriter&)>& write, const char* name = "t");
    /// `show(value)` of the expression: floats with 17 significant digits, other values by `tostring`; or the
    /// error. `keys(table)` lists a table's keys in sorted order, joined by commas. `same_data(a, b)` compares in
    /// depth as scripts read, so that a table filling itself is compared with what it fills in.
    std::string eval(std::string_view expression);

    ui_script::LuaState lua;
};

/// A fresh project with a 400 by 200 frame.
document::Project board(std::string name = "Board");

/// A scene of the given projects, each under a fresh id, in order.
struct SceneBuilder {
    document::Scene scene;
    IdSource ids{7};

    document::ProjectID add(document::Project project);
    template <class TypedId>
    TypedId next() {
        return ids.next<TypedId>();
    }
};

} // namespace corvane::editor::test
