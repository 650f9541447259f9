#include "corvane_ui_script/lua/deferred_tables.hpp"

#include <lua.hpp>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdint>
#include <memory>
#include <vector>

#include "corvane_ui_script/lua/state.hpp"

namespace corvane::ui_script {

/// The fills of one build, in a userdata that the metamethods hold, so that they live as long as a table waits. A
/// waiting table is found by its address: it is alive while it waits, and no other table of the build has it then.
/// The addresses are kept in an open-addressed table, as a build defers thousands of tables and drops them at once.
struct DeferredTables::Fills {
    Fills() = default;
    Fills(const Fills&) = delete;
    Fills& operator=(const Fills&) = delete;
    ~Fills() {
        for (const Slot& slot : slots)
            if (slot.table) slot.waiting->~Waiting();
    }

    void* take_room(std::size_t bytes, std::size_t alignment) {
        auto at = std::uintptr_t(unused);
        std::uintptr_t aligned = (at + alignment - 1) & ~std::uintptr_t(alignment - 1);
        if (!unused || aligned + bytes > std::uintptr_t(unused_end)) {
            const std::size_t size = std::max(chunk_bytes, bytes + alignment);
            chunks.push_back(std::make_unique_for_overwrite<std::byte[]>(size));
            unused = chunks.back().get();
            unused_end = unused + size;
            at = std::uintptr_t(unused);
            aligned = (at + alignment - 1) & ~std::uintptr_t(alignment - 1);
        }
        unused = reinterpret_cast<std::byte*>(aligned + bytes);
        return reinterpret_cast<void*>(aligned);
    }

    /// Makes room for `expected` waiting tables at once, so that a large build does not grow the table step by step.
    void reserve(std::size_t expected) {
        if (expected * 2 > slots.size()) grow(std::bit_ceil(expected * 2));
    }

    std::size_t waiting() const { return count; }

    void insert(const void* table, Waiting* waiting) {
        if ((count + 1) * 2 > slots.size()) grow(slots.empty() ? 256 : slots.size() * 2);
        std::size_t index = home(table);
        while (slots[index].table && slots[index].table != table) index = (index + 1) & mask();
        if (!slots[index].table)
            ++count;
        else
            slots[index].waiting->~Waiting();
        slots[index] = {table, waiting};
    }

    /// Takes the fill of `table` out, or null when it waits for none.
    Waiting* take(const void* table) {
        if (count == 0) return nullptr;
        std::size_t index = home(table);
        while (slots[index].table != table) {
            if (!slots[index].table) return nullptr;
            index = (index + 1) & mask();
        }
        Waiting* waiting = slots[index].waiting;
        // Moves back the entries after it that it kept from their home, so that every entry stays reachable.
        std::size_t hole = index;
        for (std::size_t next = (hole + 1) & mask(); slots[next].table; next = (next + 1) & mask()) {
            const std::size_t wanted = home(slots[next].table);
            if (((next - wanted) & mask()) >= ((next - hole) & mask())) {
                slots[hole] = slots[next];
                hole = next;
            }
        }
        slots[hole] = {};
        --count;
        return waiting;
    }

private:
    static constexpr std::size_t chunk_bytes = 64 * 1024;
    struct Slot {
        const void* table = nullptr;
        Waiting* waiting = nullptr;
    };

    std::size_t mask() const { return slots.size() - 1; }
    std::size_t home(const void* table) const {
        const std::uint64_t hashed = (std::uint64_t(std::uintptr_t(table)) >> 4) * 0x9e3779b97f4a7c15ULL;
        return std::size_t(hashed >> shift);
    }
    void grow(std::size_t size) {
        std::vector<Slot> old = std::move(slots);
        slots.assign(size, Slot{});
        shift = 64 - std::countr_zero(size);
        count = 0;
        for (const Slot& slot : old)
            if (slot.table) {
                std::size_t index = home(slot.table);
                while (slots[index].table) index = (index + 1) & mask();
                slots[index] = slot;
                ++count;
            }
    }

    std::vector<std::unique_ptr<std::byte[]>> chunks;
    std::byte* unused = nullptr;
    std::byte* unused_end = nullptr;
    std::vector<Slot> slots;
    std::size_t count = 0;
    int shift = 64;
};

namespace {

using Fills = DeferredTables::Fills;

constexpr int fills_upvalue = 1;

/// The tables that the last build left waiting: the next one, mostly of the same document, makes room for as many.
std::atomic<std::size_t> waiting_after_last_build{0};

int destroy_fills(lua_State* lua) {
    static_cast<Fills*>(lua_touserdata(lua, 1))->~Fills();
    return 0;
}

} // namespace

/// Fills the table at `slot`, if it still waits, and leaves it a plain table.
struct Filling {
    static void fill_at(lua_State* lua, int slot) {
        auto* fills = static_cast<Fills*>(lua_touserdata(lua, lua_upvalueindex(fills_upvalue)));
        DeferredTables::Waiting* waiting = fills->take(lua_topointer(lua, slot));
        if (!waiting) return;
        const auto end = [](DeferredTables::Waiting* ended) { ended->~Waiting(); };
        const std::unique_ptr<DeferredTables::Waiting, decltype(end)> running(waiting, end);
        luaL_checkstack(lua, LUA_MINSTACK, "deferred table");
        const int top = lua_gettop(lua);
        lua_getmetatable(lua, slot);
        DeferredTables nested(lua, fills, lua_gettop(lua));
        lua_pushnil(lua);
        lua_setmetatable(lua, slot);
        const HostAllocations host(lua);
        lua_pushvalue(lua, slot);
        TableWriter writer = TableWriter::over_top(lua);
        waiting->fill(writer, nested);
        lua_settop(lua, top);
    }
};

namespace {

void fill_at(lua_State* lua, int slot) { Filling::fill_at(lua, slot); }

int deferred_index(lua_State* lua) {
    fill_at(lua, 1);
    lua_settop(lua, 2);
    lua_rawget(lua, 1);
    return 1;
}

int deferred_newindex(lua_State* lua) {
    fill_at(lua, 1);
    lua_settop(lua, 3);
    lua_rawset(lua, 1);
    return 0;
}

int deferred_length(lua_State* lua) {
    fill_at(lua, 1);
    lua_pushinteger(lua, static_cast<lua_Integer>(lua_rawlen(lua, 1)));
    return 1;
}

int next_entry(lua_State* lua) {
    luaL_checktype(lua, 1, LUA_TTABLE);
    lua_settop(lua, 2);
    if (lua_next(lua, 1) != 0) return 2;
    lua_pushnil(lua);
    return 1;
}

int deferred_pairs(lua_State* lua) {
    fill_at(lua, 1);
    lua_pushcfunction(lua, next_entry);
    lua_pushvalue(lua, 1);
    lua_pushnil(lua);
    return 3;
}

constexpr luaL_Reg metamethods[] = {
    {"__index", deferred_index},
    {"__newindex", deferred_newindex},
    {"__len", deferred_length},
    {"__pairs", deferred_pairs},
};

} // namespace

DeferredTables::DeferredTables(lua_State* lua) : lua_(lua) {
    luaL_checkstack(lua, LUA_MINSTACK, "deferred tables");
    const int top = lua_gettop(lua);
    fills_ = new (lua_newuserdatauv(lua, sizeof(Fills), 0)) Fills;
    lua_createtable(lua, 0, 1);
    lua_pushcfunction(lua, destroy_fills);
    lua_setfield(lua, -2, "__gc");
    lua_setmetatable(lua, -2);
    fills_->reserve(waiting_after_last_build.load(std::memory_order_relaxed));
    const int fills = lua_gettop(lua);
    lua_createtable(lua, 0, static_cast<int>(std::size(metamethods)));
    for (const luaL_Reg& method : metamethods) {
        lua_pushvalue(lua, fills);
        lua_pushcclosure(lua, method.func, 1);
        lua_setfield(lua, -2, method.name);
    }
    metatable_ = luaL_ref(lua, LUA_REGISTRYINDEX);
    lua_settop(lua, top);
}

DeferredTables::~DeferredTables() {
    if (on_stack_) return;
    waiting_after_last_build.store(fills_->waiting(), std::memory_order_relaxed);
    if (lua_checkstack(lua_, 1)) luaL_unref(lua_, LUA_REGISTRYINDEX, metatable_);
}

void* DeferredTables::take_room(std::size_t bytes, std::size_t alignment) {
    return fills_->take_room(bytes, alignment);
}

void DeferredTables::push_waiting(Waiting* waiting) {
    try {
        luaL_checkstack(lua_, 2, "deferred table");
        lua_createtable(lua_, 0, 0);
    } catch (...) { // a Lua error, which a fill not yet handed over must not outlive
        waiting->~Waiting();
        throw;
    }
    wait_on_top(waiting);
}

void DeferredTables::wait(const LuaValue& table, Waiting* waiting) {
    try {
        luaL_checkstack(lua_, 2, "deferred table");
    } catch (...) {
        waiting->~Waiting();
        throw;
    }
    table.push();
    wait_on_top(waiting);
    lua_pop(lua_, 1);
}

void DeferredTables::wait_on_top(Waiting* waiting) {
    lua_State* lua = lua_;
    try {
        fills_->insert(lua_topointer(lua, -1), waiting);
    } catch (...) {
        waiting->~Waiting();
        throw;
    }
    if (on_stack_) {
        lua_pushvalue(lua, metatable_);
    } else {
        lua_rawgeti(lua, LUA_REGISTRYINDEX, metatable_);
    }
    lua_setmetatable(lua, -2);
}

} // namespace corvane::ui_script
