#include "corvane_editor/script_ui/script_runtime.hpp"

#include "corvane_base/file.hpp"
#include "corvane_base/utf8.hpp"
#include "corvane_editor/script_ui/embedded_modules.hpp"
#include "corvane_editor/script_ui/frame_protocol.hpp"
#include "corvane_intent/intent.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <memory>

namespace corvane::editor {
namespace {

namespace fs = std::filesystem;
using ui_script::LuaReference;
using ui_script::LuaState;
using ui_script::LuaValue;
using ui_script::TableWriter;

constexpr std::string_view reload_failed = "Lua reload failed: ";
constexpr std::string_view embedded_load_failed = "embedded Lua load failed: ";
constexpr std::string_view directory_main_file = "main.lua";

/// The least that every script must cope with; the real snapshot sets much more.
LuaReference write_probe_state(LuaState& lua) {
    const auto empty = [](TableWriter&) {};
    TableWriter state = lua.new_table();
    state.set("theme", "dark");
    state.set("editor_mode", "edit");
    state.set("active_tool", "cursor");
    state.set("viewport", empty);
    state.set("selection", empty);
    state.set("scene", empty);
    state.set("timeline", [&](TableWriter& timeline) {
        timeline.set("available", false);
        timeline.set("clips", empty);
    });
    return LuaReference(state.value());
}

Result<> run_trial_frame(LoadedScript& script) {
    const auto probe = script.lua.protect([&] { return write_probe_state(script.lua); });
    if (!probe) return fail(probe.error());
    CORVANE_TRY(call_script_render(script, *probe));
    const ui_script::DecodedIntents decoded = CORVANE_TRY(call_script_respond(script, *probe, {}));
    if (decoded.error) return fail(*decoded.error);
    return {};
}

/// The module `intent.gates`: the mode each intent that does not run in both is kept to, by its type, so that the
/// panels show as not editable what the editor would refuse. The pen is kept apart from the other tools by the
/// value of its `set_tool`, and is listed as "set_tool:pen". Made once from the intents' own statements; a preload
/// keeps only the address of its source.
const std::string& intent_gates_source() {
    static const std::string source = [] {
        std::string text = "return {\n";
        const auto entry = [&](std::string_view name, intent::ModeGate gate) {
            if (gate == intent::ModeGate::Always) return;
            const std::string_view mode = gate == intent::ModeGate::Edit ? "edit" : "animate";
            text += fmt::format("    [\"{}\"] = \"{}\",\n", name, mode);
        };
        for (const intent::IntentType& type : intent::intent_types()) entry(type.name, type.gate);
        entry("set_tool:pen", intent::mode_gate(intent::SetTool{.tool = editor_core::Tool::Pen}));
        return text + "}\n";
    }();
    return source;
}

void preload_intent_gates(LuaState& lua) { lua.preload("intent.gates", intent_gates_source(), "=intent.gates"); }

Result<LoadedScript> load_embedded_scripts() {
    auto lua = CORVANE_TRY(LuaState::create());
    CORVANE_TRY(lua.protect([&] {
        lua.set_search_path("");
        preload_intent_gates(lua);
        for (const EmbeddedModule& module : embedded_modules())
            lua.preload(module.name, module.source, module.chunk_name);
    }));
    const EmbeddedModule main = embedded_main_chunk();
    return load_script_main(std::move(lua), main.source, main.chunk_name);
}

/// Lua's search path for a folder, which Lua wants as text with forward slashes.
std::string directory_search_path(const fs::path& directory) {
    std::string folder = utf8::repaired(directory.native());
    std::ranges::replace(folder, '\\', '/');
    return fmt::format("{0}/?.lua;{0}/?/init.lua", folder);
}

Result<std::string> read_main_file(const fs::path& path) {
    // A chunk larger than the memory of the state could never run.
    const auto bytes = read_file(path, ui_script::script_memory_limit);
    if (bytes) return std::string(text_of(*bytes));
    if (bytes.error().is_too_large())
        return fail(fmt::format("{} is {} bytes, over the limit of {} bytes", path.native(), bytes.error().size,
                                ui_script::script_memory_limit));
    return fail(fmt::format("cannot read {}: {}", path.native(), bytes.error().cause.message()));
}

Result<LoadedScript> load_directory_scripts(const fs::path& directory) {
    auto lua = CORVANE_TRY(LuaState::create());
    CORVANE_TRY(lua.protect([&] {
        lua.set_search_path(directory_search_path(directory));
        preload_intent_gates(lua);
    }));
    const fs::path main_path = directory / directory_main_file;
    const std::string source = CORVANE_TRY(read_main_file(main_path));
    return load_script_main(std::move(lua), source, "@" + utf8::repaired(main_path.native()));
}

void reload_from_directory(ScriptRuntime& runtime, const fs::path& directory) {
    std::vector<ScriptFileStamp> scan;
    scan_script_directory(directory, scan);
    std::ranges::sort(scan, {}, &ScriptFileStamp::path);
    if (runtime.loaded && scan == runtime.scan) return;
    // Stored before loading, so that a broken file is tried again only once it changes.
    runtime.scan = std::move(scan);

    auto loaded = load_directory_scripts(directory);
    if (!loaded) {
        runtime.last_error = std::string(reload_failed) + loaded.error();
        return;
    }
    runtime.loaded = std::move(*loaded);
    runtime.last_error.reset();
}

} // namespace

LoadedScript& LoadedScript::operator=(LoadedScript&& other) noexcept {
    if (this != &other) {
        std::destroy_at(this);
        std::construct_at(this, std::move(other));
    }
    return *this;
}

Result<LoadedScript> load_script_main(LuaState lua, std::string_view source, const std::string& chunk_name) {
    auto main_module = lua.protect([&] {
        const LuaValue main = lua.run(source, chunk_name);
        const auto module = main.table();
        module["render"].function();
        module["respond"].function();
        return LuaReference(main);
    });
    if (!main_module) return fail(main_module.error());

    LoadedScript script(std::move(lua), std::move(*main_module));
    CORVANE_TRY(run_trial_frame(script));
    return script;
}

void reload_script_runtime(ScriptRuntime& runtime) {
    if (runtime.script_directory) return reload_from_directory(runtime, *runtime.script_directory);
    if (runtime.loaded) return;

    auto loaded = load_embedded_scripts();
    if (!loaded) {
        runtime.last_error = std::string(embedded_load_failed) + loaded.error();
        return;
    }
    runtime.loaded = std::move(*loaded);
    runtime.last_error.reset();
}

} // namespace corvane::editor
