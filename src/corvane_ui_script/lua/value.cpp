#include "corvane_ui_script/lua/value.hpp"

#include <algorithm>
#include <utility>

#include <fmt/format.h>
#include <lua.hpp>

#include "corvane_base/utf8.hpp"

namespace corvane::ui_script {
namespace {

void reserve_stack(lua_State* lua, int slots) { luaL_checkstack(lua, slots, "too many values"); }

constexpr int deepest_compared_table = 64;

/// The values at the absolute slots `first` and `second`; leaves the stack as it found it.
bool same_data_at(lua_State* lua, int first, int second, int depth) {
    if (lua_rawequal(lua, first, second))
        return lua_type(lua, first) != LUA_TNUMBER || lua_isinteger(lua, first) == lua_isinteger(lua, second);
    if (lua_type(lua, first) != LUA_TTABLE || lua_type(lua, second) != LUA_TTABLE) return false;
    if (depth >= deepest_compared_table) return false;
    reserve_stack(lua, 4);
    const bool first_meta = lua_getmetatable(lua, first) != 0;
    const bool second_meta = lua_getmetatable(lua, second) != 0;
    const bool same_meta = first_meta == second_meta && (!first_meta || lua_rawequal(lua, -1, -2));
    lua_pop(lua, int(first_meta) + int(second_meta));
    if (!same_meta) return false;
    // Every key of the first holds the same data in the second, and the second has no other key.
    lua_Integer keys = 0;
    lua_pushnil(lua);
    while (lua_next(lua, first) != 0) {
        ++keys;
        lua_pushvalue(lua, -2);
        lua_rawget(lua, second);
        const int top = lua_gettop(lua);
        if (!same_data_at(lua, top - 1, top, depth + 1)) {
            lua_pop(lua, 3);
            return false;
        }
        lua_pop(lua, 2);
    }
    lua_pushnil(lua);
    while (lua_next(lua, second) != 0) {
        lua_pop(lua, 1);
        if (--keys < 0) {
            lua_pop(lua, 1);
            return false;
        }
    }
    return keys == 0;
}

} // namespace

void reject(const std::string& message) { throw ScriptError(message); }

void reject_unknown(std::string_view what, std::string_view word) {
    reject(fmt::format("unknown {} '{}'", what, word));
}

LuaValue LuaValue::top(lua_State* lua, const char* name) { return {lua, lua_gettop(lua), lua_type(lua, -1), name}; }

bool LuaValue::is_nil() const { return type_ == LUA_TNIL; }

bool LuaValue::is_boolean() const { return type_ == LUA_TBOOLEAN; }

bool LuaValue::is_number() const { return type_ == LUA_TNUMBER; }

bool LuaValue::is_string() const { return type_ == LUA_TSTRING; }

bool LuaValue::is_table() const { return type_ == LUA_TTABLE; }

std::string_view LuaValue::type_name() const {
    if (type_ == LUA_TLIGHTUSERDATA) return "lightuserdata";
    if (lua_isinteger(lua_, slot_)) return "integer";
    return lua_typename(lua_, type_);
}

void LuaValue::fail_conversion(std::string_view expected) const {
    reject(fmt::format("cannot convert {} for '{}': expected {}", type_name(), name_, expected));
}

bool LuaValue::flag(bool when_nil) const { return is_nil() ? when_nil : lua_toboolean(lua_, slot_) != 0; }

std::string LuaValue::text() const {
    if (!is_string() && !is_number()) fail_conversion("string or number");
    // Lua turns a number into text in place, so convert a copy.
    push();
    std::size_t length = 0;
    const char* bytes = lua_tolstring(lua_, -1, &length);
    std::string text(bytes, length);
    lua_pop(lua_, 1);
    if (!utf8::is_valid(text)) fail_conversion("valid UTF-8");
    return text;
}

std::string LuaValue::strict_text() const {
    if (!is_string()) reject(fmt::format("{} must be a string, received {}", name_, type_name()));
    return text();
}

double LuaValue::f64() const {
    int converted = 0;
    const double number = lua_tonumberx(lua_, slot_, &converted);
    if (!converted) fail_conversion("number or string coercible to number");
    return number;
}

float LuaValue::f32() const { return static_cast<float>(f64()); }

std::uint64_t LuaValue::unsigned_integer(std::uint64_t maximum) const {
    int converted = 0;
    const lua_Integer number = lua_tointegerx(lua_, slot_, &converted);
    if (!converted || number < 0 || std::cmp_greater(number, maximum))
        fail_conversion(fmt::format("an integer from 0 to {}", maximum));
    return static_cast<std::uint64_t>(number);
}

LuaTable LuaValue::table() const {
    if (!is_table()) fail_conversion("table");
    return LuaTable(*this);
}

std::optional<bool> LuaValue::optional_flag() const { return is_nil() ? std::nullopt : std::optional(flag()); }

std::optional<std::string> LuaValue::optional_text() const { return is_nil() ? std::nullopt : std::optional(text()); }

std::optional<double> LuaValue::optional_f64() const { return is_nil() ? std::nullopt : std::optional(f64()); }

std::optional<float> LuaValue::optional_f32() const { return is_nil() ? std::nullopt : std::optional(f32()); }

std::optional<LuaTable> LuaValue::optional_table() const { return is_nil() ? std::nullopt : std::optional(table()); }

const LuaValue& LuaValue::function() const {
    if (type_ != LUA_TFUNCTION) fail_conversion("function");
    return *this;
}

LuaValue LuaValue::call(std::initializer_list<LuaValue> arguments) const {
    function().push();
    for (const LuaValue& argument : arguments) argument.push();
    lua_call(lua_, static_cast<int>(arguments.size()), 1);
    return top(lua_, name_);
}

void LuaValue::push() const {
    reserve_stack(lua_, 1);
    lua_pushvalue(lua_, slot_);
}

LuaValue LuaTable::operator[](const char* key) const {
    lua_State* lua = value_.lua_;
    reserve_stack(lua, 1);
    const int type = lua_getfield(lua, value_.slot_, key);
    return {lua, lua_gettop(lua), type, key};
}

LuaValue LuaTable::raw(const char* key) const {
    lua_State* lua = value_.lua_;
    reserve_stack(lua, 1);
    lua_pushstring(lua, key);
    lua_rawget(lua, value_.slot_);
    return LuaValue::top(lua, key);
}

void LuaTable::fields(std::span<const std::string_view> keys, std::span<std::optional<LuaValue>> values) const {
    lua_State* lua = value_.lua_;
    const int table = value_.slot_;
    reserve_stack(lua, 3);
    if (lua_getmetatable(lua, table)) {
        lua_pop(lua, 1);
        for (std::size_t index = 0; index < keys.size(); ++index) values[index] = (*this)[keys[index].data()];
        return;
    }
    lua_pushnil(lua);
    const int nil_slot = lua_gettop(lua);
    for (std::size_t index = 0; index < keys.size(); ++index)
        values[index] = LuaValue(lua, nil_slot, LUA_TNIL, keys[index].data());
    lua_pushnil(lua);
    while (lua_next(lua, table) != 0) {
        if (lua_type(lua, -2) == LUA_TSTRING) {
            std::size_t length = 0;
            const char* text = lua_tolstring(lua, -2, &length);
            const auto found = std::ranges::find(keys, std::string_view(text, length));
            if (found != keys.end()) {
                // The value stays below the key, which goes on to the next step of the walk.
                lua_rotate(lua, -2, 1);
                const int slot = lua_gettop(lua) - 1;
                const auto index = static_cast<std::size_t>(found - keys.begin());
                values[index] = LuaValue(lua, slot, lua_type(lua, slot), keys[index].data());
                reserve_stack(lua, 2);
                continue;
            }
        }
        lua_pop(lua, 1);
    }
}

LuaValue LuaTable::element(std::int64_t index) const {
    reserve_stack(value_.lua_, 1);
    lua_rawgeti(value_.lua_, value_.slot_, index);
    return LuaValue::top(value_.lua_, value_.name_);
}

std::size_t LuaTable::raw_length() const { return lua_rawlen(value_.lua_, value_.slot_); }

int LuaTable::stack_height() const { return lua_gettop(value_.lua_); }

void LuaTable::restore_stack(int height) const { lua_settop(value_.lua_, height); }

LuaReference::LuaReference(const LuaValue& value) : lua_(value.state()) {
    reserve_stack(lua_, 2);
    value.push();
    reference_ = luaL_ref(lua_, LUA_REGISTRYINDEX);
}

LuaReference::LuaReference(LuaReference&& other) noexcept
    : lua_(other.lua_), reference_(std::exchange(other.reference_, LUA_NOREF)) {}

LuaReference& LuaReference::operator=(LuaReference&& other) noexcept {
    std::swap(lua_, other.lua_);
    std::swap(reference_, other.reference_);
    return *this;
}

LuaReference::~LuaReference() {
    if (reference_ != LUA_NOREF && lua_checkstack(lua_, 1)) luaL_unref(lua_, LUA_REGISTRYINDEX, reference_);
}

bool same_lua_data(const LuaValue& first, const LuaValue& second) {
    lua_State* lua = first.state();
    reserve_stack(lua, 2);
    first.push();
    second.push();
    const int top = lua_gettop(lua);
    const bool same = same_data_at(lua, top - 1, top, 0);
    lua_pop(lua, 2);
    return same;
}

LuaValue LuaReference::get() const {
    reserve_stack(lua_, 1);
    lua_rawgeti(lua_, LUA_REGISTRYINDEX, reference_);
    return LuaValue::top(lua_, "reference");
}

} // namespace corvane::ui_script
