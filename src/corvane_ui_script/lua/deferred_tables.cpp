#include "corvane_ui_script/lua/deferred_tables.hpp"

#include <lua.hpp>

#include <new>
#include <unordered_map>

#include "corvane_ui_script/lua/state.hpp"

namespace corvane::ui_script {

/// The fills of one build, in a userdata that the metamethods hold, so that they live as long as a table waits. A
/// waiting table is found by its address: it is alive while it waits, and no other table of the build has it then.
struct DeferredTables::Fills {
    std::unordered_map<const void*, Fill> waiting;
};

namespace {

using Fills = DeferredTables::Fills;

constexpr int fills_upvalue = 1;

int destroy_fills(lua_State* lua) {
    static_cast<Fills*>(lua_touserdata(lua, 1))->~Fills();
    return 0;
}

} // namespace

/// Fills the table at `slot`, if it still waits, and leaves it a plain table.
struct Filling {
    static void fill_at(lua_State* lua, int slot) {
        auto* fills = static_cast<Fills*>(lua_touserdata(lua, lua_upvalueindex(fills_upvalue)));
        const auto waiting = fills->waiting.find(lua_topointer(lua, slot));
        if (waiting == fills->waiting.end()) return;
        const DeferredTables::Fill fill = std::move(waiting->second);
        fills->waiting.erase(waiting);
        luaL_checkstack(lua, LUA_MINSTACK, "deferred table");
        const int top = lua_gettop(lua);
        lua_getmetatable(lua, slot);
        DeferredTables nested(lua, fills, lua_gettop(lua));
        lua_pushnil(lua);
        lua_setmetatable(lua, slot);
        const HostAllocations host(lua);
        lua_pushvalue(lua, slot);
        TableWriter writer = TableWriter::over_top(lua);
        fill(writer, nested);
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
    if (!on_stack_ && lua_checkstack(lua_, 1)) luaL_unref(lua_, LUA_REGISTRYINDEX, metatable_);
}

void DeferredTables::push_waiting(Fill fill) {
    lua_State* lua = lua_;
    luaL_checkstack(lua, 2, "deferred table");
    lua_createtable(lua, 0, 0);
    fills_->waiting.insert_or_assign(lua_topointer(lua, -1), std::move(fill));
    if (on_stack_) {
        lua_pushvalue(lua, metatable_);
    } else {
        lua_rawgeti(lua, LUA_REGISTRYINDEX, metatable_);
    }
    lua_setmetatable(lua, -2);
}

void DeferredTables::set(TableWriter& table, const char* key, Fill fill) {
    push_waiting(std::move(fill));
    table.set(key, LuaValue::top(lua_, "deferred table"));
    lua_pop(lua_, 1);
}

void DeferredTables::append(TableWriter& list, Fill fill) {
    push_waiting(std::move(fill));
    list.append_top();
}

} // namespace corvane::ui_script
