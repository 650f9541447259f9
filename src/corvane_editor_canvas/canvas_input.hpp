#pragma once

#include "corvane_base/uuid.hpp"
#include "corvane_document/scene/scene.hpp"
#include "corvane_editor_canvas/canvas_view.hpp"
#include "corvane_editor_core/modes.hpp"
#include "corvane_editor_core/selection/selection.hpp"
#include "corvane_text_layout/text_layout_context.hpp"
#include "corvane_ui/input/input_event.hpp"
#include "corvane_ui/text/text_measurer.hpp"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace corvane::editor_canvas {

/// What the editor frame tells the canvas each frame. Borrowed for the call.
struct CanvasInput {
    ScreenRect canvas_rect;
    ScreenRect visible_rect; ///< Not covered by docked panels.
    /// The selected items besides the primary one.
    std::vector<editor_core::SelectionItem> selection;
    std::function<bool(document::Position)> covered_by_ui = [](document::Position) { return false; };
    std::function<bool(const editor_core::SelectionItem&)> editing_blocked = [](const auto&) { return false; };
    std::function<bool(const editor_core::SelectionItem&)> extra_item_filter = [](const auto&) { return false; };
    const ui::UiFrameInput* frame_input = nullptr;
    const document::Scene* scene = nullptr;
    /// The document itself while `scene` is a copy made only to be shown, as the 3D view's is.
    const document::Scene* document = nullptr;
    editor_core::SelectionItem primary;
    editor_core::Tool active_tool = editor_core::Tool::Cursor;
    bool editing_allowed = true;
    bool dark_theme = true;
    /// A number that changes whenever a project does, so that the canvas may keep what it derives from it; none
    /// keeps nothing.
    std::function<std::optional<std::uint64_t>(document::ProjectID)> project_generation = [](document::ProjectID) {
        return std::nullopt;
    };
    IdSource* ids = nullptr;                                ///< For the entities the canvas creates.
    text_layout::TextLayoutContext* text_context = nullptr; ///< Lays out the text being edited on the canvas.
    /// Measures the labels the canvas draws, as the window's fonts set them; none guesses from the font size.
    const ui::TextMeasurer* label_measurer = nullptr;
    /// The program's English name for what the canvas makes, as the interface's language gives it.
    std::function<std::string(std::string_view)> program_name = [](std::string_view english) {
        return std::string(english);
    };

    document::Position canvas_centre() const { return canvas_rect.centre(); }
    const document::Scene& document_scene() const { return document ? *document : *scene; }
    const ui::ModifierFlags& modifiers() const { return frame_input->modifiers; }
};

} // namespace corvane::editor_canvas
