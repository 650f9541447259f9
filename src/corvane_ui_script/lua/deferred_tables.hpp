#pragma once

#include <functional>

#include "corvane_ui_script/lua/table_writer.hpp"
#include "corvane_ui_script/lua/value.hpp"

namespace corvane::ui_script {

/// Tables handed to scripts that fill themselves the first time a script reads, writes, walks (`pairs`, `ipairs`) or
/// measures (`#`) them, for the parts of a large table that scripts seldom look at. Until then such a table is empty
/// and carries a metatable of its build; once filled it is a plain table, indistinguishable from one written at once
/// except through raw access (`next`, `rawget`, `rawlen`) before that. What a fill writes is the scripts' memory no
/// more than the rest of the host's tables is. Usable only inside `LuaState::protect`.
class DeferredTables {
public:
    /// Made for the tables of one build.
    explicit DeferredTables(lua_State* lua);
    DeferredTables(const DeferredTables&) = delete;
    DeferredTables& operator=(const DeferredTables&) = delete;
    ~DeferredTables();

    using Fill = std::function<void(TableWriter&)>;
    /// Stores under `key` of `table` a table that `fill` writes. `fill` must own what it reads: it may run frames
    /// later, or never.
    void set(TableWriter& table, const char* key, Fill fill);

    /// The fills still to run, owned by the Lua state.
    struct Fills;

private:
    lua_State* lua_;
    Fills* fills_ = nullptr;
    int metatable_; ///< In the registry while the build lasts.
};

} // namespace corvane::ui_script
