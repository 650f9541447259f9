#pragma once

#include "corvane/app/app.hpp"
#include "corvane_editor/script_ui/dock_layout.hpp"
#include "corvane_editor/script_ui/frame_protocol.hpp"
#include "corvane_ui/paint/draw_list.hpp"
#include "corvane_ui/text/text_measurer.hpp"

#include <chrono>

// The seam between the shell and the editor frame: the shell queues input, calls `run_editor_frame` once per redraw,
// and draws, describes and performs what comes out.
namespace corvane::shell {

/// One project to show as canvas tiles.
struct CanvasView {
    document::Project project;
    document::ProjectID project_id;
    /// Where the whole project lies on screen, and the part of the window it may draw in; logical pixels.
    ui::UiRect rect;
    ui::UiRect clip;
    /// Changes whenever what the view shows does.
    std::uint64_t content_key = 0;
    double time = 0;
    /// `project` is already as it looks at `time`, evaluated once for the scripts and the tiles.
    bool evaluated = false;
    /// Drawn as its layers hold it, with no clip applied: the canvas in edit mode shows what it edits.
    bool at_rest = false;
    /// Drawn above the UI, outside the occluders: the previews of the hub and the template gallery.
    bool top_layer = false;
    /// The first of the frame's occluders that hides a top-layer view: the one after the area that holds the view,
    /// since an area is not hidden by itself or by the areas under it.
    std::size_t first_occluder = 0;
};

/// The window cursor a frame asks for: the toolkit's cursors, then the canvas's own.
enum class CursorCode : std::uint8_t { Default, ResizeHorizontal, ResizeVertical, ResizeNwse, ResizeNesw, Crosshair };

struct EditorFrameOutput {
    ui::DrawList canvas_under;
    /// The canvas's own views first, then the previews.
    std::vector<CanvasView> canvas_views;
    /// What hides the top-layer views: the visible rectangle of each area, in area order.
    std::vector<ui::UiRect> occluders;
    ui::DrawList canvas_over;
    std::vector<editor::BlurRegion> blur_regions;
    ui::DrawList ui;
    ui::AccessibilityTree accessibility;
    /// For the frame update to perform in order.
    std::vector<editor::PlatformEffect> platform_effects;
    /// The next frame runs at the latest this much later, even without input.
    std::chrono::duration<double> next_frame_interval = idle_redraw_interval;
    /// Where the caret of the focused text is, for the input method's window.
    std::optional<ui::UiRect> ime_area;
    /// Something changed that must be shown by another frame at once.
    bool redraw_needed = false;
    CursorCode cursor = CursorCode::Default;
};

/// One frame of the editor over the queued input, which it reads and leaves in place. Runs without a window.
Result<EditorFrameOutput, editor::EditorFrameError> run_editor_frame(App& app, const ui::TextMeasurer& measurer,
                                                                     ui::UiVec2 viewport, float scale_factor);

} // namespace corvane::shell
