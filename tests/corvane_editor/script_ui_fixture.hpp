#pragma once

#include "corvane_editor/script_ui/frame_protocol.hpp"
#include "corvane_ui/layout/ui_layout.hpp"

#include <functional>
#include <optional>
#include <string>

namespace corvane::editor::test {

/// The top keys that the shell reads, and whatever `extra` adds.
struct SmallSnapshot : SnapshotSource {
    std::string theme = "dark";
    std::string language = "en";
    std::string editor_mode = "edit";
    bool spatial_view = false;
    bool hub_visible = false;
    float width = 1280;
    float height = 720;
    float window_controls_inset = 0;
    std::optional<std::string> selection_kind;
    std::function<void(ui_script::TableWriter&)> extra;
    std::optional<std::string> refusal;

    Result<> check() const override;
    void write(ui_script::TableWriter& state) const override;
};

/// A runtime with the embedded scripts loaded.
ScriptRuntime loaded_runtime();

/// The text of what `source` returns in the loaded state, or its error.
std::string run_lua(ScriptRuntime& runtime, std::string_view source);

/// The frame's UI as the editor frame builds it: the areas, then the panels of a floating dock, under one root.
Result<ui::ViewNode> build_frame_root(std::vector<ui_script::RenderCommand>& commands, ui::UiRect window);

/// One frame rendered and laid out over the whole window as the editor frame does it, text measured by `measurer`,
/// which the scripts measure by too.
Result<ui::UiLayout> lay_out_frame(ScriptRuntime& runtime, const SnapshotSource& snapshot, ui::UiRect window,
                                   const ui::TextMeasurer& measurer);

/// One frame: render, then respond with `responses` and the pointer.
Result<std::vector<intent::Intent>> run_frame(ScriptRuntime& runtime, const SnapshotSource& snapshot,
                                              std::vector<WidgetResponse> responses = {});

} // namespace corvane::editor::test
