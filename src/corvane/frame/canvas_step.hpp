#pragma once

#include "corvane/app/app.hpp"
#include "corvane/frame/editor_frame.hpp"
#include "corvane/frame/script_input.hpp"
#include "corvane_editor/dispatch/edit_context.hpp"
#include "corvane_editor_canvas/canvas_frame.hpp"
#include "corvane_ui/layout/ui_layout.hpp"

#include <optional>
#include <span>

// The canvas inside the editor frame: its input pass over the frame's events, the document edits it finished, the
// requests it makes of the editor, and the projects it shows.
namespace corvane::shell {

/// Where the UI put the canvas this frame, and what of the UI lies over it.
struct CanvasPlacement {
    ui::UiRect rect;
    /// The part not covered by docked panels.
    ui::UiRect visible;
    /// A divider took the pointer this frame.
    bool divider_claimed = false;
    std::vector<ui::UiRect> divider_bands;
};

/// Runs the canvas over the frame's events and appends its finished edits to `commands`. The canvas shows
/// `scene`: the document, or in animate mode its projects at their playheads. With a text field focused, the
/// canvas sees no keyboard. Returns what is left for the end of the frame: the requests, what to draw under and
/// over the projects, and which projects to show.
editor_canvas::CanvasFrameOutput run_canvas_step(App& app, const CanvasPlacement& placement, const ui::UiLayout& layout,
                                                 const document::Scene& scene, bool text_field_focused,
                                                 const ui::TextMeasurer& measurer, editor::FrameCommands& commands);

/// The selection the canvas asked for, once the frame's commands are applied.
void apply_canvas_selection(App& app, const editor_canvas::CanvasChanges& changes);

/// The projects the canvas shows, as the document holds them once the frame's commands are applied, with the text
/// being typed on the canvas in place of the stored one. Where `input` evaluated a project as it is shown, the view
/// carries that evaluation, which the tiles need not make again.
std::vector<CanvasView> canvas_views(const App& app, const editor_canvas::CanvasFrameOutput& canvas,
                                     const ScriptFrameInput* input = nullptr);

/// The canvas's own keys this frame: Backspace and Delete remove a selected path node, never the layer.
bool canvas_takes_key(const App& app, const ui::InputEvent& event);

} // namespace corvane::shell
