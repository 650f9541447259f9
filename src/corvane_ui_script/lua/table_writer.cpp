#include "corvane_ui_script/lua/table_writer.hpp"

#include <lua.hpp>

#include <algorithm>
#include <cstdint>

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

void TableWriter::KeyStrings::attach(lua_State* lua) { *static_cast<KeyStrings**>(lua_getextraspace(lua)) = this; }

void TableWriter::KeyStrings::push(lua_State* lua, const char* literal) {
    KeyStrings& strings = **static_cast<KeyStrings**>(lua_getextraspace(lua));
    const auto address = reinterpret_cast<std::uintptr_t>(literal);
    Entry& entry = strings.entries_[(address * 0x9e3779b97f4a7c15ULL) >> 55];
    if (entry.literal == literal) {
        lua_rawgeti(lua, LUA_REGISTRYINDEX, entry.reference);
        return;
    }
    lua_pushstring(lua, literal);
    // A place taken by another literal keeps it; this one is then pushed as text every time.
    if (entry.literal) return;
    lua_pushvalue(lua, -1);
    entry.reference = luaL_ref(lua, LUA_REGISTRYINDEX);
    entry.literal = literal;
}

void TableWriter::store_pair() {
    lua_rawset(table_.state(), slot_);
    ++fields_;
}

void TableWriter::store(const char* key) {
    lua_setfield(table_.state(), slot_, key);
    ++fields_;
}

void TableWriter::store_next() { lua_rawseti(table_.state(), slot_, ++length_); }

void TableWriter::pop_top() { lua_pop(table_.state(), 1); }

void TableWriter::drop_values_above() { lua_settop(table_.state(), slot_); }

} // namespace corvane::ui_script
