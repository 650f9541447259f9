#pragma once

#include "corvane_base/result.hpp"
#include "corvane_editor_core/selection/spatial_selection.hpp"
#include "corvane_intent/intent.hpp"
#include "corvane_ui/text/text_measurer.hpp"
#include "corvane_ui_script/command/render_command.hpp"
#include "corvane_ui_script/lua/state.hpp"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace corvane::editor {

/// A modification time as the file system reports it.
struct ScriptFileTime {
    std::int64_t seconds = 0;
    std::int64_t nanoseconds = 0;

    bool operator==(const ScriptFileTime&) const = default;
};

/// One `.lua` file of the script directory, as the last scan saw it.
struct ScriptFileStamp {
    std::filesystem::path path;
    std::optional<ScriptFileTime> modified;

    bool operator==(const ScriptFileStamp&) const = default;
};

/// A main module that loaded and passed its trial frame.
struct LoadedScript {
    LoadedScript(ui_script::LuaState lua, ui_script::LuaReference main_module)
        : lua(std::move(lua)), main_module(std::move(main_module)) {}
    LoadedScript(LoadedScript&&) noexcept = default;
    /// Drops the references into the old state before closing it.
    LoadedScript& operator=(LoadedScript&& other) noexcept;

    ui_script::LuaState lua;
    /// The table that the main chunk returned. `render` and `respond` are looked up in it at every call.
    ui_script::LuaReference main_module;
    /// The state table of this frame's render, for this frame's respond. Held here, since it dies with `lua`.
    std::optional<ui_script::LuaReference> kept_state;
    /// What the last successful snapshot keeps for the next one, such as the tables of unchanged projects.
    std::optional<ui_script::LuaReference> kept_snapshot_tables;
    /// The state table of the last call to `render` and what it returned, for a frame at rest that is shown the
    /// same state again; `decoded` is that result's commands once such a frame has decoded them.
    struct LastRender {
        ui_script::LuaReference state;
        ui_script::LuaReference result;
        std::optional<std::vector<ui_script::RenderCommand>> decoded;
    };
    std::optional<LastRender> last_render;
};

/// The Lua side of the editor: one sandboxed state for all frames, the embedded scripts or a script directory.
struct ScriptRuntime {
    /// Sorted by path; empty while the embedded scripts are in use.
    std::vector<ScriptFileStamp> scan;
    /// When set, every module comes from this folder, which is reloaded when one of its `.lua` files changes.
    std::optional<std::filesystem::path> script_directory;
    /// The failure of the last load, reload, snapshot, render or respond.
    std::optional<std::string> last_error;
    std::optional<LoadedScript> loaded;
    /// The 3D view's selection, written by the editor frame before each render.
    editor_core::SpatialSelection spatial_selection;
    /// What the toolkit measures the interface's text by, for the scripts to lay their panels out by the same
    /// widths; written by the editor frame before each render. Without it they estimate.
    const ui::TextMeasurer* text_measurer = nullptr;
};

/// Loads the scripts when nothing is loaded, or when the script directory changed. Failures go to `last_error`.
void reload_script_runtime(ScriptRuntime& runtime);

/// Appends every `.lua` file under `directory`, following links to folders but never entering one twice.
void scan_script_directory(const std::filesystem::path& directory, std::vector<ScriptFileStamp>& stamps);

/// Runs the main chunk in `lua`, then one render and one respond with a minimal state. Gives the error unprefixed.
Result<LoadedScript> load_script_main(ui_script::LuaState lua, std::string_view source, const std::string& chunk_name);

} // namespace corvane::editor
