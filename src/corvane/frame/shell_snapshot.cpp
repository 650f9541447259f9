#include "corvane/frame/shell_snapshot.hpp"

#include "corvane_base/overloaded.hpp"
#include "corvane_editor/script_ui/snapshot_checks.hpp"
#include "corvane_ui_script/lua/table_writer.hpp"

namespace corvane::shell {
namespace {

constexpr int protocol_version = 1;

std::optional<std::string> selection_kind(const editor_core::Selection& selection) {
    return match(
        editor_core::primary_item(selection), [](std::monostate) -> std::optional<std::string> { return std::nullopt; },
        [](document::ProjectID) -> std::optional<std::string> { return "project"; },
        [](document::MarkID) -> std::optional<std::string> { return "mark"; },
        [](const editor_core::LayerItem& layer) -> std::optional<std::string> {
            return layer.node.is_entity() ? "entity" : "group";
        });
}

} // namespace

Result<> ShellSnapshot::check() const {
    return editor::check_snapshot_viewport(
        {viewport_.x, viewport_.y, scale_factor_, app_.editor.settings.window_controls_inset});
}

void ShellSnapshot::write(ui_script::TableWriter& state) const {
    const editor::EditorApplication& editor = app_.editor;
    state.set("protocol_version", protocol_version);
    state.set("theme", std::string(editor_core::theme_words.text(editor.settings.theme)));
    state.set("language", std::string(editor_core::language_words.text(editor.settings.language)));
    state.set("editor_mode", std::string(editor_core::editor_mode_words.text(editor.settings.mode)));
    state.set("spatial_view", editor.canvas.spatial_view.has_value());
    state.set("dismiss_overlays", false);
    state.set("active_tool", std::string(editor_core::tool_words.text(editor.settings.tool)));
    state.set("viewport", [&](ui_script::TableWriter& viewport) {
        viewport.set("width", viewport_.x);
        viewport.set("height", viewport_.y);
        viewport.set("pixels_per_point", scale_factor_);
        viewport.set("window_controls_inset", editor.settings.window_controls_inset);
    });
    state.set("hub", [&](ui_script::TableWriter& hub) {
        hub.set("visible", editor.hub.visible);
        hub.set("can_return", editor.hub.can_return);
        hub.set("recent_documents", [](ui_script::TableWriter&) {});
        hub.set("showcase_projects", [](ui_script::TableWriter&) {});
    });
    state.set("selection",
              [&](ui_script::TableWriter& selection) { selection.set("kind", selection_kind(editor.selection)); });
}

} // namespace corvane::shell
