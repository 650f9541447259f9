#include "corvane_ui_script/lua/table_writer.hpp"

#include <lua.hpp>

#include <algorithm>

namespace corvane::ui_script {
namespace {

LuaValue push_new_table(lua_State* lua, int array_slots = 0, int fields = 0) {
    // The table, and room for the values being stored in it.
    luaL_checkstack(lua, LUA_MINSTACK, "tables nested too deeply");
    lua_createtable(lua, array_slots, fields);
    return LuaValue::top(lua, "table");
}

} // namespace

TableWriter::TableWriter(lua_State* lua) : table_(push_new_table(lua)), slot_(lua_gettop(lua)) {}

TableWriter::TableWriter(lua_State* lua, int array_slots, int fields)
    : table_(push_new_table(lua, array_slots, fields)), slot_(lua_gettop(lua)) {}

TableWriter::TableWriter(lua_State* lua, OnTop) : table_(LuaValue::top(lua, "table")), slot_(lua_gettop(lua)) {}

TableWriter TableWriter::over_top(lua_State* lua) { return TableWriter(lua, OnTop{}); }

void TableWriter::push_boolean(bool value) { lua_pushboolean(table_.state(), value); }

void TableWriter::push_integer(std::int64_t value) { lua_pushinteger(table_.state(), value); }

void TableWriter::push_number(double value) { lua_pushnumber(table_.state(), value); }

void TableWriter::push_text(std::string_view value) { lua_pushlstring(table_.state(), value.data(), value.size()); }

LuaValue TableWriter::held_text(std::string_view text) {
    push_text(text);
    return LuaValue::top(table_.state(), "text");
}

void TableWriter::learn(SizeHint& hint) const {
    constexpr std::int64_t most_slots = 1 << 16;
    hint.array_slots.store(static_cast<int>(std::min(length_, most_slots)), std::memory_order_relaxed);
    hint.fields.store(fields_, std::memory_order_relaxed);
}

void TableWriter::store(const char* key) {
    lua_setfield(table_.state(), slot_, key);
    ++fields_;
}

void TableWriter::store_next() { lua_rawseti(table_.state(), slot_, ++length_); }

void TableWriter::pop_top() { lua_pop(table_.state(), 1); }

void TableWriter::drop_values_above() { lua_settop(table_.state(), slot_); }

} // namespace corvane::ui_script
