#include "corvane_document/project/placement.hpp"
#include "corvane_editor_canvas/overlay/overlay_context.hpp"
#include "corvane_editor_canvas/picking/chrome_hit_test.hpp"
#include "corvane_editor_canvas/space_3d/gizmo_target.hpp"
#include "corvane_editor_canvas/space_3d/spatial_view.hpp"

// The 3D view: its project through the orbit camera over a ground grid, an inset through the project's own camera,
// the scene's helpers, the outline of the selected 3D entity and the gizmo.

namespace corvane::editor_canvas {
namespace {

using namespace document;
using editor_core::LayerItem;

constexpr int grid_lines = 20;

void push_projected_segment(OverlayContext& context, const Project& project, Vector3 a, Vector3 b, float width,
                            ui::Rgba colour) {
    const auto from = project_3d_to_screen(project, a, context.state.view, context.centre);
    const auto to = project_3d_to_screen(project, b, context.state.view, context.centre);
    if (from && to) push_line(context.output.background, context.clip, colour, *from, *to, width);
}

void draw_inset(OverlayContext& context, ProjectID id, const Project& project, const SpatialView& view) {
    const ScreenRect inset = spatial_inset_rect(context.input.visible_rect, project.frame);
    const bool dark = context.inputs.dark_theme;
    push_box(context.output.background, to_ui(inset), context.clip,
             dark ? ui::Rgba{0.025f, 0.028f, 0.034f, 1} : ui::Rgba{0.92f, 0.92f, 0.91f, 1},
             ui::Border{dark ? ui::Rgba{0, 0, 0, 0.88f} : ui::Rgba{0.08f, 0.08f, 0.08f, 0.72f}, 1},
             ui::Shadow{{0, 0, 0, 0.42f}, 0, 8, 20, 2});
    context.output.project_views.push_back({.project = id, .view_key = view.view_id, .rect = inset, .clip = inset});
    ui::DrawList& list = context.list();
    push_box(list, to_ui(inset), context.clip, ui::transparent,
             ui::Border{dark ? ui::Rgba{0.72f, 0.74f, 0.78f, 0.52f} : ui::Rgba{0.12f, 0.12f, 0.13f, 0.56f}, 1});
    const ui::UiRect badge{inset.min_x + 8, inset.min_y + 8, inset.min_x + 70, inset.min_y + 28};
    push_label_plate(list, badge, to_ui(inset));
    push_text(list, "CAMERA", {1, 1, 1, 1}, 10, 18, {badge.x0 + 7, badge.y0 + 3, badge.x1 - 7, badge.y1 - 3}, badge,
              true);
}

void draw_ground(OverlayContext& context, const Project& project) {
    const float fw = std::max(project.frame.max.x - project.frame.min.x, 1.0f);
    const float fh = std::max(project.frame.max.y - project.frame.min.y, 1.0f);
    const ui::Rgba grid =
        context.inputs.dark_theme ? ui::Rgba{0.30f, 0.33f, 0.38f, 0.42f} : ui::Rgba{0.28f, 0.30f, 0.34f, 0.38f};
    for (int k = 0; k <= grid_lines; ++k) {
        const float t = static_cast<float>(k) / grid_lines;
        push_projected_segment(context, project, {fw * t, 0, 0}, {fw * t, fh, 0}, 1, grid);
        push_projected_segment(context, project, {0, fh * t, 0}, {fw, fh * t, 0}, 1, grid);
    }
    push_projected_segment(context, project, {0, 0, 0}, {fw, 0, 0}, 1.6f, {0.92f, 0.25f, 0.28f, 0.88f});
    push_projected_segment(context, project, {0, 0, 0}, {0, fh, 0}, 1.6f, {0.32f, 0.78f, 0.40f, 0.88f});
}

void draw_selected_entity(OverlayContext& context, ProjectID id, const Project& project) {
    const auto* layer = std::get_if<LayerItem>(&context.inputs.primary);
    if (!layer || layer->project != id || !layer->node.is_entity()) return;
    const EntityID entity = *layer->node.entity();
    if (!project.entities_3d.find(entity)) return;
    for (const EntityPlacement& placement : flatten_visible_entities(project)) {
        if (placement.id != entity || !placement.visible) continue;
        Entity placed = *placement.entity;
        placed.transform = placement.transform;
        push_closed_outline(context.list(),
                            entity_outline_points(entity, placed, project, context.state.view, context.centre),
                            context.clip);
        return;
    }
}

} // namespace

void draw_spatial_overlay(OverlayContext& context) {
    const SpatialView& view = *context.state.spatial_view;
    const Project* project = context.scene.projects.find(view.project);
    if (!project) return;
    context.output.project_views.push_back({.camera = view.camera,
                                            .project = view.project,
                                            .view_key = view.project.uuid,
                                            .rect = project_screen_rect(*project, context.state.view, context.centre),
                                            .clip = context.input.canvas_rect,
                                            .camera_generation = view.generation,
                                            .spatial_main_view = true});
    context.gizmo_handles = context.inputs.tool == editor_core::Tool::Cursor && context.inputs.primary_editable;
    draw_inset(context, view.project, *project, view);
    draw_ground(context, *project);
    draw_3d_overlay(context, view.project, *project);
    draw_selected_entity(context, view.project, *project);
    draw_transform_gizmo(context);
}

} // namespace corvane::editor_canvas
