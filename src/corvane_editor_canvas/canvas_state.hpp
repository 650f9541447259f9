#pragma once

#include "corvane_base/uuid.hpp"
#include "corvane_document/scene/scene.hpp"
#include "corvane_editor_canvas/canvas_view.hpp"
#include "corvane_editor_canvas/gestures/canvas_gesture.hpp"
#include "corvane_editor_canvas/picking/placement_cache.hpp"
#include "corvane_editor_canvas/snapping/entity_snapping.hpp"
#include "corvane_editor_canvas/space_3d/projection_cache.hpp"
#include "corvane_editor_core/modes.hpp"
#include "corvane_editor_core/selection/selection.hpp"
#include "corvane_text_layout/editing/plain_text_editor.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

// What the canvas keeps between frames. The default value has no gesture, no text editing and no 3D view.

namespace corvane::editor_canvas {

struct SpatialCameraMarker {
    bool operator==(const SpatialCameraMarker&) const = default;
};

/// The project's camera, or one of its lights, as picked on the canvas.
using SpatialMarker = std::variant<std::monostate, SpatialCameraMarker, document::LightID>;

struct SelectedMarker {
    document::ProjectID project;
    SpatialMarker marker;
    bool operator==(const SelectedMarker&) const = default;
};

enum class SpatialFit : std::uint8_t { Entered, Fitted };

/// The canvas shows one project in 3D through an orbit camera of its own, which is a view setting and never the
/// document's camera.
struct SpatialView {
    document::ProjectID project;
    Uuid view_id; ///< Keys the inset that shows the project through its own camera, apart from every project.
    std::uint64_t generation = 0;
    document::Camera3d camera;
    document::Camera3d saved_camera; ///< The project's own camera, refreshed every frame.
    document::Position saved_pan;    ///< The 2D view at entry, given back at exit.
    float saved_zoom = 1;
    SpatialFit fit = SpatialFit::Entered;
    ScreenRect fit_rect; ///< The canvas rectangle the view was last fitted to.
};

struct SpatialSettings {
    editor_core::SpatialGizmoMode gizmo_mode = editor_core::SpatialGizmoMode::Translate;
    bool local_space = false; ///< Gizmos follow the object's axes rather than the world's.
    bool helpers_visible = false;
};

/// A text being typed into on the canvas. `text` is the confirmed text: an input method's composition never
/// reaches it.
struct CanvasTextEdit {
    document::ProjectID project;
    document::EntityID entity;
    std::string original; ///< The content when editing began.
    std::string text;
    document::TextEntity record; ///< The entity's text as edited; its content is `text`.
    std::optional<text_layout::PlainTextEditor> editor;
};

struct PenClick {
    document::Position position; ///< Screen.
    double time = 0;
};

/// The path being drawn with the pen: node positions in project space.
struct PenPath {
    std::vector<document::PathNode> nodes;
    document::ProjectID project;
    document::Position origin; ///< The project frame's top-left at the first click.
};

struct EnteredGroups {
    document::ProjectID project;
    std::vector<document::GroupID> groups; ///< Outermost first.
};

struct SelectedPathNode {
    document::ProjectID project;
    document::EntityID entity;
    std::size_t contour = 0, node = 0;
    PathNodePart part = PathNodePart::None;
};

struct PathNodeEdit {
    document::ProjectID project;
    document::EntityID entity;
};

/// The previous press, for double clicks. No target forgets it.
struct LastPress {
    document::Position position;
    double time = 0;
    std::optional<editor_core::SelectionItem> target;
};

struct ProjectSnapGuides {
    std::vector<SnapGuide> guides;
    document::ProjectID project;
};

/// The buttons the canvas draws itself: above a project's frame, beside it, and the gizmo's mode bar.
enum class CanvasButton : std::uint8_t { Play, Fit, Open3d, ChainGrip, AddLinked, MoveMode, RotateMode, ScaleMode };

/// The canvas button under the pointer, for its tooltip: since when, and whether it was pressed since, and where.
struct ButtonHover {
    document::ProjectID project;
    CanvasButton button = CanvasButton::AddLinked;
    double since = 0;
    bool pressed = false;
    document::Position pressed_at;
};

struct CanvasState {
    std::optional<CanvasGesture> gesture;
    std::optional<CanvasTextEdit> text_edit;
    std::optional<SpatialView> spatial_view;
    SpatialSettings spatial;
    /// The camera or light picked on the canvas; kept only while its project is the primary item.
    std::optional<SelectedMarker> selected_marker;
    /// Bumped whenever the 3D view's camera moves; never 0.
    std::uint64_t camera_generation = 1;
    CanvasView view;

    std::optional<PenClick> pen_click;
    std::optional<PenPath> pen_path;
    std::optional<EnteredGroups> entered_groups;
    std::optional<ProjectSnapGuides> snap_guides;
    /// A reorder drag that ended this frame, so that the overlay shows where its projects settled.
    std::optional<CompositionReorder> reorder_snapshot;
    std::optional<SelectedPathNode> selected_path_node;
    std::optional<PathNodeEdit> path_node_edit;
    LastPress last_press;
    PlacementCache placements;
    ProjectionCache projections;
    std::uint64_t text_edit_counter = 0;
    bool pointer_inside = false;
    document::Position pointer; ///< Window points.
    std::optional<ButtonHover> button_hover;
};

} // namespace corvane::editor_canvas
