#pragma once

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

#include "corvane_ui_script/lua/table_writer.hpp"
#include "corvane_ui_script/lua/value.hpp"

namespace corvane::ui_script {

/// Tables handed to scripts that fill themselves the first time a script reads, writes, walks (`pairs`, `ipairs`) or
/// measures (`#`) them, for the parts of a large table that scripts seldom look at. Until then such a table is empty
/// and carries a metatable of its build; once filled it is a plain table, indistinguishable from one written at once
/// except through raw access (`next`, `rawget`, `rawlen`) before that. What a fill writes is the scripts' memory no
/// more than the rest of the host's tables is. Usable only inside `LuaState::protect`.
///
/// A fill is any callable taking `(TableWriter&, DeferredTables&)`. It must own what it reads: it may run frames
/// later, or never. The fills of one build live in one arena, so that deferring a table costs no heap block of its
/// own; they are destroyed once they have run, or with the last table of the build.
class DeferredTables {
public:
    /// Made for the tables of one build.
    explicit DeferredTables(lua_State* lua);
    DeferredTables(const DeferredTables&) = delete;
    DeferredTables& operator=(const DeferredTables&) = delete;
    ~DeferredTables();

    /// Stores under `key` of `table` a table that `fill` writes.
    template <class Fill>
    void set(TableWriter& table, TableWriter::Key key, Fill&& fill) {
        push_waiting(make_waiting(std::forward<Fill>(fill)));
        table.set(key, LuaValue::top(lua_, "deferred table"));
        table.pop_top();
    }
    /// As `set`, at the next index of the sequence `list`.
    template <class Fill>
    void append(TableWriter& list, Fill&& fill) {
        push_waiting(make_waiting(std::forward<Fill>(fill)));
        list.append_top();
    }
    /// Leaves the rest of `table`, which holds the keys that scripts read of every row, to `fill`: reading any key
    /// it lacks, writing a new key, walking or measuring it first runs `fill` over it. `table` must have room made
    /// for every key, so that the keys end where writing them at once would have put them.
    template <class Fill>
    void defer_rest(TableWriter& table, Fill&& fill) {
        wait(table.value(), make_waiting(std::forward<Fill>(fill)));
    }

    /// The fills still to run, owned by the Lua state.
    struct Fills;

    /// One fill still to run, in the arena: it is ended by calling its destructor.
    struct Waiting {
        virtual ~Waiting() = default;
        virtual void fill(TableWriter& table, DeferredTables& nested) = 0;
    };

private:
    friend struct Filling;

    template <class Fill>
    struct WaitingFill final : Waiting {
        explicit WaitingFill(Fill&& fill) : run(std::move(fill)) {}
        void fill(TableWriter& table, DeferredTables& nested) override { run(table, nested); }
        Fill run;
    };

    template <class Fill>
    Waiting* make_waiting(Fill&& fill) {
        using Stored = WaitingFill<std::decay_t<Fill>>;
        std::decay_t<Fill> moved(std::forward<Fill>(fill));
        return new (take_room(sizeof(Stored), alignof(Stored))) Stored(std::move(moved));
    }

    /// The tables deferred while a table of the same build fills, whose metatable lies at `metatable_slot`.
    DeferredTables(lua_State* lua, Fills* fills, int metatable_slot)
        : lua_(lua), fills_(fills), metatable_(metatable_slot), on_stack_(true) {}
    /// Room in the arena for a fill.
    void* take_room(std::size_t bytes, std::size_t alignment);
    /// Pushes a new table that waits for `waiting`.
    void push_waiting(Waiting* waiting);
    /// Lets `table` wait for `waiting`.
    void wait(const LuaValue& table, Waiting* waiting);
    /// Lets the table on top of the stack wait for `waiting`; the caller has made room for one more value.
    void wait_on_top(Waiting* waiting);

    lua_State* lua_;
    Fills* fills_ = nullptr;
    int metatable_; ///< In the registry while the build lasts, or a slot of the stack while a table fills.
    bool on_stack_ = false;
};

} // namespace corvane::ui_script
