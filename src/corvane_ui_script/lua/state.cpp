#include "corvane_ui_script/lua/state.hpp"

#include <lua.hpp>

#include "corvane_base/utf8.hpp"
#include "corvane_ui_script/lua/limits.hpp"
#include "corvane_ui_script/lua/text_metrics.hpp"

namespace corvane::ui_script {
namespace {

struct Limits {
    MemoryMeter memory;
    InstructionBudget instructions;
};

constexpr luaL_Reg sandbox_libraries[] = {
    {LUA_GNAME, luaopen_base},       {LUA_TABLIBNAME, luaopen_table}, {LUA_STRLIBNAME, luaopen_string},
    {LUA_UTF8LIBNAME, luaopen_utf8}, {LUA_MATHLIBNAME, luaopen_math}, {LUA_LOADLIBNAME, luaopen_package},
};

constexpr std::string_view sandbox_rules = R"lua(
return function(budget_is_exceeded)
    local load, loadfile, xpcall = load, loadfile, xpcall

    -- Lua does not verify precompiled chunks, so every way of loading takes text only.
    function _G.load(chunk, name, _, ...) return load(chunk, name, "t", ...) end
    function _G.loadfile(path, _, ...) return loadfile(path, "t", ...) end
    function _G.dofile(path) return assert(loadfile(path, "t"))() end
    local function search_text_file(name)
        local path, tried = package.searchpath(name, package.path)
        if not path then return tried end
        return assert(loadfile(path, "t")), path
    end
    package.searchers = { package.searchers[1], search_text_file }
    package.path, package.cpath, package.loadlib = "", "", nil

    -- Lua runs finalizers with hooks off, so an endless one would never be stopped.
    local setmetatable, rawget, type, error = setmetatable, rawget, type, error
    function _G.setmetatable(object, metatable)
        if type(metatable) == "table" and rawget(metatable, "__gc") ~= nil then
            error("UI scripts cannot set finalizers (__gc)", 2)
        end
        return setmetatable(object, metatable)
    end

    -- The handler of an error raised by the count hook runs with hooks off, where nothing could stop it.
    function _G.xpcall(body, handler, ...)
        return xpcall(body, function(message)
            if budget_is_exceeded() then return message end
            return handler(message)
        end, ...)
    end
end
)lua";

Limits& limits_of(lua_State* lua) {
    void* limits = nullptr;
    lua_getallocf(lua, &limits);
    return *static_cast<Limits*>(limits);
}

void* allocate(void* limits, void* block, std::size_t old_size, std::size_t new_size) {
    return static_cast<Limits*>(limits)->memory.reallocate(block, old_size, new_size);
}

void instruction_budget_hook(lua_State* lua, lua_Debug*) {
    InstructionBudget& budget = limits_of(lua).instructions;
    budget.count_interval();
    if (!budget.is_exceeded()) return;
    // From now on every instruction fails, so the error climbs out of any `pcall` that catches it.
    lua_sethook(lua, instruction_budget_hook, LUA_MASKCOUNT, 1);
    lua_pushstring(lua, InstructionBudget::exceeded_message);
    lua_error(lua);
}

int budget_is_exceeded(lua_State* lua) {
    lua_pushboolean(lua, limits_of(lua).instructions.is_exceeded());
    return 1;
}

void run_text_chunk(lua_State* lua, std::string_view source, const char* chunk_name) {
    luaL_checkstack(lua, LUA_MINSTACK, chunk_name);
    if (luaL_loadbufferx(lua, source.data(), source.size(), chunk_name, "t") != LUA_OK) lua_error(lua);
    lua_call(lua, 0, 1);
}

/// The `package.preload` entry of one module. Its upvalues are the source's address and length and the chunk name.
int embedded_module_loader(lua_State* lua) {
    const std::string_view source(static_cast<const char*>(lua_touserdata(lua, lua_upvalueindex(1))),
                                  static_cast<std::size_t>(lua_tointeger(lua, lua_upvalueindex(2))));
    run_text_chunk(lua, source, lua_tostring(lua, lua_upvalueindex(3)));
    return 1;
}

struct ProtectedWork {
    const std::function<void()>& work;
    std::optional<std::string> failure;
};

int run_work(lua_State* lua) {
    auto& call = *static_cast<ProtectedWork*>(lua_touserdata(lua, 1));
    try {
        call.work();
    } catch (const std::exception& error) { // Lua's own errors are of another type and go on to `lua_pcall`.
        call.failure = error.what();
    }
    return 0;
}

std::string error_text(lua_State* lua) {
    if (lua_type(lua, -1) != LUA_TSTRING) return std::string("script raised a ") + luaL_typename(lua, -1) + " value";
    return utf8::repaired(lua_tostring(lua, -1));
}

} // namespace

struct LuaState::Sandbox {
    Limits limits;
    TableWriter::KeyStrings keys;
    const ui::TextMeasurer* text_measurer = nullptr;
    std::unique_ptr<lua_State, decltype(&lua_close)> lua{lua_newstate(allocate, &limits), lua_close};
};

LuaState::LuaState(std::unique_ptr<Sandbox> sandbox) : sandbox_(std::move(sandbox)) {}
LuaState::LuaState(LuaState&&) noexcept = default;
LuaState& LuaState::operator=(LuaState&&) noexcept = default;
LuaState::~LuaState() = default;

Result<LuaState> LuaState::create() {
    LuaState state(std::make_unique<Sandbox>());
    lua_State* lua = state.sandbox_->lua.get();
    if (!lua) return fail("not enough memory");
    state.sandbox_->keys.attach(lua);

    const auto opened = state.protect([&] {
        for (const luaL_Reg& library : sandbox_libraries) luaL_requiref(lua, library.name, library.func, true);
        const LuaValue apply_rules = state.run(sandbox_rules, "=sandbox");
        lua_pushcfunction(lua, budget_is_exceeded);
        apply_rules.call({LuaValue::top(lua, "budget_is_exceeded")});
        preload_text_metrics(lua, &state.sandbox_->text_measurer);
    });
    if (!opened) return fail(opened.error());
    return state;
}

Result<> LuaState::run_protected(const std::function<void()>& work, MemoryOwner owner) {
    lua_State* lua = sandbox_->lua.get();
    Limits& limits = sandbox_->limits;
    // The collector paces itself by the whole heap, so beside a large snapshot it would let garbage reach the limit.
    if (limits.memory.script_bytes() > script_memory_limit / 2) lua_gc(lua, LUA_GCCOLLECT);
    limits.memory.charge_to(owner);
    limits.instructions.reset();
    lua_sethook(lua, instruction_budget_hook, LUA_MASKCOUNT, InstructionBudget::hook_interval);

    ProtectedWork call{work, std::nullopt};
    lua_pushcfunction(lua, run_work);
    lua_pushlightuserdata(lua, &call);
    if (lua_pcall(lua, 1, 0, 0) != LUA_OK) {
        call.failure = error_text(lua);
        lua_pop(lua, 1);
    }
    if (limits.instructions.is_exceeded()) return fail(InstructionBudget::exceeded_message);
    if (call.failure) return fail(std::move(*call.failure));
    return {};
}

HostAllocations::HostAllocations(lua_State* lua) : lua_(lua), previous_(limits_of(lua).memory.owner()) {
    limits_of(lua).memory.charge_to(MemoryOwner::Host);
}

HostAllocations::~HostAllocations() { limits_of(lua_).memory.charge_to(previous_); }

LuaValue LuaState::run(std::string_view source, const std::string& chunk_name) {
    run_text_chunk(sandbox_->lua.get(), source, chunk_name.c_str());
    return LuaValue::top(sandbox_->lua.get(), "chunk result");
}

void LuaState::preload(std::string_view name, std::string_view source, std::string_view chunk_name) {
    lua_State* lua = sandbox_->lua.get();
    luaL_checkstack(lua, LUA_MINSTACK, "preload");
    luaL_getsubtable(lua, LUA_REGISTRYINDEX, LUA_PRELOAD_TABLE);
    lua_pushlstring(lua, name.data(), name.size());
    lua_pushlightuserdata(lua, const_cast<char*>(source.data()));
    lua_pushinteger(lua, static_cast<lua_Integer>(source.size()));
    lua_pushlstring(lua, chunk_name.data(), chunk_name.size());
    lua_pushcclosure(lua, embedded_module_loader, 3);
    lua_rawset(lua, -3);
    lua_pop(lua, 1);
}

void LuaState::set_search_path(std::string_view path) {
    lua_State* lua = sandbox_->lua.get();
    luaL_checkstack(lua, LUA_MINSTACK, "search path");
    lua_getglobal(lua, LUA_LOADLIBNAME);
    lua_pushlstring(lua, path.data(), path.size());
    lua_setfield(lua, -2, "path");
    lua_pop(lua, 1);
}

void LuaState::set_global(const char* name, const LuaValue& value) {
    value.push();
    lua_setglobal(sandbox_->lua.get(), name);
}

TableWriter LuaState::new_table() { return TableWriter(sandbox_->lua.get()); }

void LuaState::measure_text_by(const ui::TextMeasurer* measurer) { sandbox_->text_measurer = measurer; }

} // namespace corvane::ui_script
