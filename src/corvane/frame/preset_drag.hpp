#pragma once

#include "corvane_document/scene/scene.hpp"
#include "corvane_editor/dispatch/edit_context.hpp"
#include "corvane_editor/state/editor_application.hpp"
#include "corvane_ui/input/input_event.hpp"
#include "corvane_ui/paint/draw_list.hpp"
#include "corvane_ui/text/text_measurer.hpp"

#include <optional>
#include <span>

// A preset dragged from the presets panel onto the canvas: it follows the pointer, outlines the layer that would
// take it, drops there on the release of the left button, and is abandoned on Escape, a lost focus, or the pointer
// leaving the window.
namespace corvane::shell {

struct PresetDragFrame {
    std::span<const ui::InputEvent> events;
    /// The projects as the canvas shows them in animate mode; null in edit mode.
    const document::Scene* evaluated_scene = nullptr;
    /// Where the canvas is; none when the UI holds no canvas.
    std::optional<ui::UiRect> canvas;
    ui::UiRect viewport;
    bool light_theme = false;
};

/// One frame of the drag: a drop appends its step to `commands`, and the marker, label and outline go on
/// `feedback`. True when the frame must be shown: the drag moved, dropped or ended.
bool track_preset_drag(editor::EditorApplication& editor, const PresetDragFrame& frame,
                       const ui::TextMeasurer& measurer, ui::DrawList& feedback, editor::FrameCommands& commands);

} // namespace corvane::shell
