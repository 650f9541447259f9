#include "corvane_ui_script/lua/text_metrics.hpp"

#include <lua.hpp>

#include <string_view>

namespace corvane::ui_script {
namespace {

int text_width(lua_State* lua) {
    std::size_t length = 0;
    const char* text = luaL_checklstring(lua, 1, &length);
    const auto* measurer = *static_cast<const ui::TextMeasurer* const*>(lua_touserdata(lua, lua_upvalueindex(1)));
    if (!measurer) {
        lua_pushnil(lua);
        return 1;
    }
    const ui::TextExtent extent =
        measurer->measure_ui_text(std::string_view(text, length), ui::default_ui_text_style());
    lua_pushnumber(lua, extent.width);
    return 1;
}

/// The `package.preload` entry; its upvalue is the address of the measurer's slot.
int open_text_metrics(lua_State* lua) {
    lua_createtable(lua, 0, 1);
    lua_pushvalue(lua, lua_upvalueindex(1));
    lua_pushcclosure(lua, text_width, 1);
    lua_setfield(lua, -2, "width");
    return 1;
}

} // namespace

void preload_text_metrics(lua_State* lua, const ui::TextMeasurer* const* measurer) {
    luaL_checkstack(lua, LUA_MINSTACK, text_metrics_module);
    luaL_getsubtable(lua, LUA_REGISTRYINDEX, LUA_PRELOAD_TABLE);
    lua_pushlightuserdata(lua, const_cast<ui::TextMeasurer const**>(measurer));
    lua_pushcclosure(lua, open_text_metrics, 1);
    lua_setfield(lua, -2, text_metrics_module);
    lua_pop(lua, 1);
}

} // namespace corvane::ui_script
