#pragma once

#include "corvane_editor/script_ui/script_runtime.hpp"
#include "corvane_editor/script_ui/widget_response.hpp"
#include "corvane_ui/layout/layout_error.hpp"
#include "corvane_ui/view/view_node.hpp"
#include "corvane_ui_script/command/render_command.hpp"
#include "corvane_ui_script/intent/intent_decoding.hpp"
#include "corvane_ui_script/lua/table_writer.hpp"

#include <span>
#include <variant>

namespace corvane::editor {

/// What the scripts are shown in one frame.
class SnapshotSource {
public:
    virtual ~SnapshotSource() = default;
    /// The first input that the snapshot must not show, as a message. Runs before anything else of the frame.
    virtual Result<> check() const = 0;
    /// Fills the state table. Runs inside the Lua state, whose memory limit leaves this table out.
    virtual void write(ui_script::TableWriter& state) const = 0;
    /// As `write`, for a source that reuses tables of earlier frames. `kept` is the `keep` table of the last
    /// snapshot that succeeded in this Lua state (null after a load); what goes into `keep` is handed to the next.
    /// Values above `keep` on the Lua stack are the source's own to pop.
    virtual void write_keeping(ui_script::TableWriter& state, const ui_script::LuaValue* kept,
                               ui_script::TableWriter& keep) const {
        (void)kept;
        (void)keep;
        write(state);
    }
};

/// Builds the frame's state table, calls `render` and checks what it returned. Keeps the state for `respond`.
Result<std::vector<ui_script::RenderCommand>> render_script_ui(ScriptRuntime& runtime, const SnapshotSource& snapshot);

/// As `render_script_ui` for a frame whose scripts are at rest (`settled`: nothing they saw lately asked for
/// anything): when the state table holds the same data as at the last call to `render`, what that call returned is
/// decoded again and `render` is not called. `reused` tells which happened.
Result<std::vector<ui_script::RenderCommand>> render_script_ui(ScriptRuntime& runtime, const SnapshotSource& snapshot,
                                                               bool settled, bool& reused);

/// Hands this frame's responses to `respond`, with the state that `render` saw, and decodes the actions. An action
/// that fails to decode leaves the others standing; the first such failure, prefixed as a failed response, is the
/// outcome's `error` and the runtime's `last_error`.
Result<ui_script::DecodedIntents> respond_script_ui(ScriptRuntime& runtime, std::span<const WidgetResponse> responses);

/// The calls themselves, each with a fresh instruction budget; errors are unprefixed.
Result<std::vector<ui_script::RenderCommand>> call_script_render(LoadedScript& script,
                                                                 const ui_script::LuaReference& state);
Result<ui_script::DecodedIntents> call_script_respond(LoadedScript& script, const ui_script::LuaReference& state,
                                                      std::span<const WidgetResponse> responses);

/// The empty overlay into which each frame places the scripted UI.
ui::ViewNode new_root_view_node();

/// The editor frame's own failure to show what the scripts returned.
struct EditorFrameError {
    struct Layout {
        ui::UiLayoutError error;
    };
    struct Protocol {
        std::string message;
    };
    std::variant<Layout, Protocol> kind;
};

std::string format_layout_error(const ui::UiLayoutError& error);
std::string format_editor_frame_error(const EditorFrameError& error);

} // namespace corvane::editor
