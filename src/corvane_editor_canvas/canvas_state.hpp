#pragma once

#include "corvane_document/scene/scene_operation.hpp"
#include "corvane_editor_canvas/canvas_view.hpp"
#include "corvane_editor_core/modes.hpp"

#include <optional>
#include <string>
#include <variant>
#include <vector>

// What the canvas keeps between frames. The default value has no gesture, no text editing and no 3D view.

namespace corvane::editor_canvas {

struct SpatialCameraMarker {
    bool operator==(const SpatialCameraMarker&) const = default;
};

/// What the 3D view shows as picked: its project's camera, one of its lights, or nothing.
using SpatialMarker = std::variant<std::monostate, SpatialCameraMarker, document::LightID>;

/// The canvas shows one project in 3D.
struct SpatialView {
    document::ProjectID project;
    SpatialMarker marker;
};

struct SpatialSettings {
    editor_core::SpatialGizmoMode gizmo_mode = editor_core::SpatialGizmoMode::Translate;
    bool local_space = false; ///< Gizmos follow the object's axes rather than the world's.
    bool helpers_visible = false;
};

/// A text being typed into on the canvas.
struct CanvasTextEdit {
    document::ProjectID project;
    document::EntityID entity;
    std::string original; ///< The content when editing began.
    std::string text;
};

/// A drag in progress. Its changes are shown at once and recorded when it ends.
struct CanvasGesture {
    std::vector<document::SceneOperation> changes; ///< In the order they were made.
};

struct CanvasState {
    std::optional<CanvasGesture> gesture;
    std::optional<CanvasTextEdit> text_edit;
    std::optional<SpatialView> spatial_view;
    SpatialSettings spatial;
    CanvasView view;
};

} // namespace corvane::editor_canvas
