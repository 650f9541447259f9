#include "corvane/frame/editor_frame.hpp"

#include "corvane_editor/dispatch/editor_frame.hpp"

namespace corvane::shell {

Result<EditorFrameOutput, editor::EditorFrameError> run_editor_frame(App& app, const ui::TextMeasurer& measurer,
                                                                     ui::UiVec2 viewport, float scale_factor) {
    (void)measurer;
    (void)viewport;
    (void)scale_factor;
    editor::begin_editor_frame(app.editor);
    EditorFrameOutput output;
    // The scripted panels, the canvas and the intents of the frame join here, between the history's step and the
    // hand-over of the effects that they queue.
    output.platform_effects = std::exchange(app.editor.platform_effects, {});
    output.redraw_needed = !output.platform_effects.empty();
    return output;
}

} // namespace corvane::shell
