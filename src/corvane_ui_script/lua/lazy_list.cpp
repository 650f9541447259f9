#include "corvane_ui_script/lua/lazy_list.hpp"

#include <lua.hpp>

#include "corvane_ui_script/lua/state.hpp"

#include <algorithm>
#include <climits>
#include <new>
#include <string>

namespace corvane::ui_script {
namespace {

constexpr const char* holder_metatable = "corvane.lazy_rows";

using Rows = std::shared_ptr<const RowFinder>;

const RowFinder& finder_of(lua_State* lua) { return **static_cast<Rows*>(lua_touserdata(lua, lua_upvalueindex(1))); }

/// The rows of a list that `push_lazy_list` made, whose holder is a `LazyRows`.
const LazyRows& rows_of(lua_State* lua) { return static_cast<const LazyRows&>(finder_of(lua)); }

int release_rows(lua_State* lua) {
    static_cast<Rows*>(lua_touserdata(lua, 1))->~Rows();
    return 0;
}

/// Pushes a userdata that owns `rows`.
void push_holder(lua_State* lua, Rows rows) {
    void* block = lua_newuserdatauv(lua, sizeof(Rows), 0);
    new (block) Rows(std::move(rows));
    if (luaL_newmetatable(lua, holder_metatable)) {
        lua_pushcfunction(lua, release_rows);
        lua_setfield(lua, -2, "__gc");
    }
    lua_setmetatable(lua, -2);
}

/// Writes the element at `index` (from 1) of the list at `list`, stores it there and leaves it on the stack.
void push_element(lua_State* lua, const LazyRows& rows, int list, lua_Integer index) {
    const HostAllocations host(lua);
    luaL_checkstack(lua, LUA_MINSTACK, "lazy list element");
    TableWriter row(lua);
    rows.write(row, static_cast<std::size_t>(index - 1));
    row.drop_values_above();
    lua_pushvalue(lua, -1);
    lua_rawseti(lua, list, index);
}

/// The index that `key` names, when it is one of the list's.
std::optional<lua_Integer> element_index(lua_State* lua, int key, const LazyRows& rows) {
    int is_integer = 0;
    const lua_Integer index = lua_tointegerx(lua, key, &is_integer);
    if (!is_integer || index < 1 || static_cast<std::size_t>(index) > rows.size()) return std::nullopt;
    return index;
}

int index_element(lua_State* lua) {
    const LazyRows& rows = rows_of(lua);
    const auto index = element_index(lua, 2, rows);
    if (!index) {
        lua_pushnil(lua);
        return 1;
    }
    push_element(lua, rows, 1, *index);
    return 1;
}

int list_length(lua_State* lua) {
    lua_pushinteger(lua, static_cast<lua_Integer>(rows_of(lua).size()));
    return 1;
}

int next_element(lua_State* lua) {
    const lua_Integer index = luaL_checkinteger(lua, 2) + 1;
    if (static_cast<std::size_t>(index) > rows_of(lua).size() || index < 1) return 0;
    lua_pushinteger(lua, index);
    lua_geti(lua, 1, index);
    return 2;
}

int pairs_of_list(lua_State* lua) {
    lua_pushvalue(lua, lua_upvalueindex(1));
    lua_pushcclosure(lua, next_element, 1);
    lua_pushvalue(lua, 1);
    lua_pushinteger(lua, 0);
    return 3;
}

int find_element(lua_State* lua) {
    const RowFinder& rows = finder_of(lua);
    luaL_checktype(lua, 1, LUA_TTABLE);
    std::size_t length = 0;
    const char* id = lua_type(lua, 2) == LUA_TSTRING ? lua_tolstring(lua, 2, &length) : nullptr;
    const auto found = id ? rows.find(std::string_view(id, length)) : std::nullopt;
    if (!found) {
        lua_pushnil(lua);
        return 1;
    }
    lua_geti(lua, 1, static_cast<lua_Integer>(*found) + 1);
    lua_pushinteger(lua, static_cast<lua_Integer>(*found) + 1);
    return 2;
}

} // namespace

LuaValue push_lazy_list(lua_State* lua, std::shared_ptr<const LazyRows> rows) {
    luaL_checkstack(lua, LUA_MINSTACK, "lazy list");
    const HostAllocations host(lua);
    lua_createtable(lua, 0, 0);
    const int list = lua_gettop(lua);
    push_holder(lua, std::move(rows));
    const int holder = lua_gettop(lua);
    lua_createtable(lua, 0, 4);
    const auto bind = [&](lua_CFunction function, const char* name) {
        lua_pushvalue(lua, holder);
        lua_pushcclosure(lua, function, 1);
        lua_setfield(lua, -2, name);
    };
    bind(index_element, "__index");
    bind(list_length, "__len");
    bind(pairs_of_list, "__pairs");
    bind(find_element, "find");
    lua_setmetatable(lua, list);
    lua_settop(lua, list);
    return LuaValue::top(lua, "lazy list");
}

void pace_collection(lua_State* lua, std::size_t bytes) {
    constexpr std::size_t kilobyte = 1024;
    if (bytes >= kilobyte) lua_gc(lua, LUA_GCSTEP, static_cast<int>(std::min<std::size_t>(bytes / kilobyte, INT_MAX)));
}

void attach_finder(const LuaValue& list, std::shared_ptr<const RowFinder> finder) {
    lua_State* lua = list.state();
    luaL_checkstack(lua, LUA_MINSTACK, "row finder");
    const HostAllocations host(lua);
    const int top = lua_gettop(lua);
    list.push();
    const int table = lua_gettop(lua);
    push_holder(lua, std::move(finder));
    lua_createtable(lua, 0, 1);
    lua_pushvalue(lua, table + 1);
    lua_pushcclosure(lua, find_element, 1);
    lua_setfield(lua, -2, "find");
    lua_setmetatable(lua, table);
    lua_settop(lua, top);
}

} // namespace corvane::ui_script
