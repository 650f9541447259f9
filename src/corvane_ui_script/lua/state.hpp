#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "corvane_base/result.hpp"
#include "corvane_ui/text/text_measurer.hpp"
#include "corvane_ui_script/lua/table_writer.hpp"
#include "corvane_ui_script/lua/value.hpp"

namespace corvane::ui_script {

/// What scripts may have in use at any time, on top of the tables the host built for them.
inline constexpr std::size_t script_memory_limit = 32 * 1024 * 1024;
/// The instructions that one protected call may run.
inline constexpr std::uint64_t script_instruction_budget = 2'000'000;

/// Whose memory the allocations of a protected call are.
enum class MemoryOwner { Script, Host };

/// A sandboxed Lua state: base, table, string, utf8, math and package libraries, no C modules, text chunks only, and
/// the measure of the interface's text as the module `ui.text_metrics`.
class LuaState {
public:
    static Result<LuaState> create();
    LuaState(LuaState&&) noexcept;
    LuaState& operator=(LuaState&&) noexcept;
    ~LuaState();

    /// Runs `work()` with a fresh instruction budget and gives its result, or the text of the first Lua error or
    /// `reject`. The result must not hold a `LuaValue` or `LuaTable`. Calls do not nest.
    template <class Work>
    auto protect(Work&& work, MemoryOwner owner = MemoryOwner::Script) -> Result<std::invoke_result_t<Work&>> {
        using Value = std::invoke_result_t<Work&>;
        if constexpr (std::is_void_v<Value>) {
            return run_protected(work, owner);
        } else {
            std::optional<Value> value;
            auto ran = run_protected([&] { value.emplace(work()); }, owner);
            if (!ran) return fail(std::move(ran.error()));
            return std::move(*value);
        }
    }

    // The rest is for use inside `protect`.

    /// Runs a text chunk and gives its first result.
    LuaValue run(std::string_view source, const std::string& chunk_name = "=chunk");
    /// Lets `require(name)` run `source`, which must outlive the state.
    void preload(std::string_view name, std::string_view source, std::string_view chunk_name);
    /// Sets `package.path`, which starts empty.
    void set_search_path(std::string_view path);
    void set_global(const char* name, const LuaValue& value);
    TableWriter new_table();

    /// What `ui.text_metrics` measures texts by from now on, which must outlive its use; null leaves scripts to
    /// estimate. May be called outside `protect`.
    void measure_text_by(const ui::TextMeasurer* measurer);

private:
    struct Sandbox;
    explicit LuaState(std::unique_ptr<Sandbox> sandbox);
    Result<> run_protected(const std::function<void()>& work, MemoryOwner owner);

    std::unique_ptr<Sandbox> sandbox_;
};

/// While it lives, inside a protected call, what Lua allocates is the host's, as the tables of a snapshot are.
class HostAllocations {
public:
    explicit HostAllocations(lua_State* lua);
    HostAllocations(const HostAllocations&) = delete;
    HostAllocations& operator=(const HostAllocations&) = delete;
    ~HostAllocations();

private:
    lua_State* lua_;
    MemoryOwner previous_;
};

} // namespace corvane::ui_script
