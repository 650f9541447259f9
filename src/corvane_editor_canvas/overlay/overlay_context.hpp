#pragma once

#include "corvane_editor_canvas/overlay/canvas_overlay.hpp"
#include "corvane_editor_canvas/overlay/overlay_primitives.hpp"
#include "corvane_editor_canvas/space_3d/gizmo_geometry.hpp"

// What the steps of one overlay pass share.

namespace corvane::editor_canvas {

struct OverlayContext {
    const CanvasState& state;
    const CanvasInput& input;
    const document::Scene& scene;
    const CanvasOverlayInputs& inputs;
    CanvasFrameOutput& output;
    std::vector<editor_core::SelectionItem> emphasised;
    ui::Rgba label_colour;
    ui::UiRect clip;
    document::Position centre;
    /// The reorder drag shown this frame: the running one, else one that just ended.
    const CompositionReorder* reorder = nullptr;
    /// Whether this pass draws the transform gizmo of the primary item.
    bool gizmo_handles = false;

    ui::DrawList& list() { return output.overlay; }
    bool is_emphasised(const editor_core::SelectionItem& item) const;
    bool single_emphasised() const { return emphasised.size() == 1; }
};

// The steps of the 2D pass, in drawing order.
void draw_composition_links(OverlayContext& context);
void draw_project_frames(OverlayContext& context);
void draw_composition_chains(OverlayContext& context);
void draw_marks(OverlayContext& context);
void draw_hover_outline(OverlayContext& context);
void draw_emphasised_items(OverlayContext& context);
void draw_multi_selection_box(OverlayContext& context);
void draw_pen_path(OverlayContext& context);
void draw_snap_guides(OverlayContext& context);
void draw_text_caret(OverlayContext& context);

// The 3D parts, in both views.
void draw_3d_overlay(OverlayContext& context, document::ProjectID id, const document::Project& project);
/// Draws when `gizmo_handles` is set.
void draw_transform_gizmo(OverlayContext& context);
/// The gizmo this pass draws for the project as the primary item: on its selected light, or on its camera.
std::optional<GizmoGeometry> drawn_project_gizmo(const OverlayContext& context, document::ProjectID id,
                                                 const document::Project& project);
/// The gizmo this pass draws on the selected light of the project, if any.
std::optional<GizmoGeometry> drawn_light_gizmo(const OverlayContext& context, document::ProjectID id,
                                               const document::Project& project);
void push_gizmo(ui::DrawList& list, const GizmoGeometry& geometry, editor_core::SpatialGizmoMode mode,
                const ui::UiRect& clip);
void draw_spatial_overlay(OverlayContext& context);

} // namespace corvane::editor_canvas
