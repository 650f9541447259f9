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

    /// Writes a table, and may defer tables inside it in turn.
    using Fill = std::function<void(TableWriter&, DeferredTables&)>;
    /// Stores under `key` of `table` a table that `fill` writes. `fill` must own what it reads: it may run frames
    /// later, or never.
    void set(TableWriter& table, const char* key, Fill fill);
    /// As `set`, at the next index of the sequence `list`.
    void append(TableWriter& list, Fill fill);

    /// The fills still to run, owned by the Lua state.
    struct Fills;

private:
    friend struct Filling;
    /// The tables deferred while a table of the same build fills, whose metatable lies at `metatable_slot`.
    DeferredTables(lua_State* lua, Fills* fills, int metatable_slot)
        : lua_(lua), fills_(fills), metatable_(metatable_slot), on_stack_(true) {}
    /// Pushes a new waiting table.
    void push_waiting(Fill fill);

    lua_State* lua_;
    Fills* fills_ = nullptr;
    int metatable_; ///< In the registry while the build lasts, or a slot of the stack while a table fills.
    bool on_stack_ = false;
};

} // namespace corvane::ui_script
