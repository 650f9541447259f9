#include "corvane_editor/script_ui/frame_protocol.hpp"

#include "corvane_base/overloaded.hpp"
#include "corvane_ui_script/intent/intent_decoding.hpp"

namespace corvane::editor {
namespace {

using ui_script::LuaReference;
using ui_script::LuaValue;
using ui_script::MemoryOwner;
using ui_script::RenderCommand;
using ui_script::TableWriter;

constexpr std::string_view snapshot_failed = "Lua snapshot failed: ";
constexpr std::string_view render_failed = "Lua render failed: ";
constexpr std::string_view response_failed = "Lua response failed: ";

LuaValue main_function(const LoadedScript& script, const char* name) { return script.main_module.get().table()[name]; }

/// The host's tables count as its own memory, so a large document leaves the scripts their whole limit.
Result<LuaReference> write_snapshot(LoadedScript& script, const SnapshotSource& snapshot) {
    return script.lua.protect(
        [&] {
            TableWriter state = script.lua.new_table();
            // Below `keep`, so that a source may pop what it pushed above `keep` without losing it.
            std::optional<LuaValue> kept;
            if (script.kept_snapshot_tables) kept.emplace(script.kept_snapshot_tables->get());
            TableWriter keep = script.lua.new_table();
            snapshot.write_keeping(state, kept ? &*kept : nullptr, keep);
            script.kept_snapshot_tables.emplace(keep.value());
            return LuaReference(state.value());
        },
        MemoryOwner::Host);
}

Result<LuaReference> write_events(LoadedScript& script, std::span<const WidgetResponse> responses) {
    return script.lua.protect(
        [&] {
            TableWriter events = script.lua.new_table();
            for (const WidgetResponse& response : responses)
                events.append([&](TableWriter& event) { write_respond_event(event, response); });
            return LuaReference(events.value());
        },
        MemoryOwner::Host);
}

} // namespace

Result<std::vector<RenderCommand>> call_script_render(LoadedScript& script, const LuaReference& state) {
    auto commands = script.lua.protect([&] {
        const LuaValue result = main_function(script, "render").call({state.get()});
        return ui_script::decode_render_commands(result.table());
    });
    if (!commands) return commands;
    CORVANE_TRY(ui_script::validate_render_commands(*commands));
    return commands;
}

namespace {

Result<std::vector<RenderCommand>> decode_render_result(LoadedScript& script, const LuaReference& result) {
    auto commands = script.lua.protect([&] { return ui_script::decode_render_commands(result.get().table()); });
    if (!commands) return commands;
    CORVANE_TRY(ui_script::validate_render_commands(*commands));
    return commands;
}

} // namespace

Result<ui_script::DecodedIntents> call_script_respond(LoadedScript& script, const LuaReference& state,
                                                      std::span<const WidgetResponse> responses) {
    const LuaReference events = CORVANE_TRY(write_events(script, responses));
    return script.lua.protect([&] {
        const LuaValue result = main_function(script, "respond").call({state.get(), events.get()});
        return ui_script::decode_intent_list(result.table()["actions"].table());
    });
}

Result<std::vector<RenderCommand>> render_script_ui(ScriptRuntime& runtime, const SnapshotSource& snapshot) {
    bool reused = false;
    return render_script_ui(runtime, snapshot, false, reused);
}

Result<std::vector<RenderCommand>> render_script_ui(ScriptRuntime& runtime, const SnapshotSource& snapshot,
                                                    bool settled, bool& reused) {
    reused = false;
    if (runtime.loaded) runtime.loaded->kept_state.reset();
    reload_script_runtime(runtime);
    const auto failed = [&](std::string message) {
        if (runtime.loaded) runtime.loaded->last_render.reset();
        runtime.last_error = message;
        return fail(std::move(message));
    };

    if (const auto checked = snapshot.check(); !checked) return failed(std::string(snapshot_failed) + checked.error());
    if (!runtime.loaded) return failed(runtime.last_error.value_or("Lua UI runtime is not available"));
    LoadedScript& script = *runtime.loaded;
    script.lua.measure_text_by(runtime.text_measurer);

    auto state = write_snapshot(script, snapshot);
    if (!state) return failed(std::string(snapshot_failed) + state.error());
    if (settled && script.last_render) {
        auto same = script.lua.protect([&] { return same_lua_data(state->get(), script.last_render->state.get()); });
        if (same && *same) {
            // Decoded on the first frame that reuses the render, since most renders are never reused, and copied
            // after that: decoding the hub's tables took half of its frame at rest.
            std::optional<std::vector<RenderCommand>>& decoded = script.last_render->decoded;
            if (!decoded) {
                auto commands = decode_render_result(script, script.last_render->result);
                if (!commands) return failed(std::string(render_failed) + commands.error());
                decoded = std::move(*commands);
            }
            reused = true;
            script.kept_state = std::move(*state);
            return *decoded;
        }
    }
    script.last_render.reset();
    auto rendered = script.lua.protect([&] {
        const LuaValue result = main_function(script, "render").call({state->get()});
        auto commands = ui_script::decode_render_commands(result.table());
        return std::pair(std::move(commands),
                         LoadedScript::LastRender{LuaReference(state->get()), LuaReference(result)});
    });
    if (!rendered) return failed(std::string(render_failed) + rendered.error());
    if (auto valid = ui_script::validate_render_commands(rendered->first); !valid)
        return failed(std::string(render_failed) + valid.error());
    script.last_render.emplace(std::move(rendered->second));
    script.kept_state = std::move(*state);
    return std::move(rendered->first);
}

Result<ui_script::DecodedIntents> respond_script_ui(ScriptRuntime& runtime, std::span<const WidgetResponse> responses) {
    if (!runtime.loaded || !runtime.loaded->kept_state)
        return fail(std::string("respond called without a successful begin_frame"));
    LoadedScript& script = *runtime.loaded;
    script.lua.measure_text_by(runtime.text_measurer);
    const LuaReference state = std::move(*script.kept_state);
    script.kept_state.reset();

    auto decoded = call_script_respond(script, state, responses);
    if (!decoded) {
        runtime.last_error = std::string(response_failed) + decoded.error();
        return fail(*runtime.last_error);
    }
    if (decoded->error) {
        decoded->error = std::string(response_failed) + *decoded->error;
        runtime.last_error = decoded->error;
    }
    return decoded;
}

ui::ViewNode new_root_view_node() { return {.kind = ui::Overlay{}, .text_style = ui::default_ui_text_style()}; }

std::string format_layout_error(const ui::UiLayoutError& error) { return error.message(); }

std::string format_editor_frame_error(const EditorFrameError& error) {
    return std::visit(
        Overloaded{
            [](const EditorFrameError::Layout& layout) {
                return "UI layout failed: " + format_layout_error(layout.error);
            },
            [](const EditorFrameError::Protocol& protocol) { return "Lua UI protocol failed: " + protocol.message; },
        },
        error.kind);
}

} // namespace corvane::editor
