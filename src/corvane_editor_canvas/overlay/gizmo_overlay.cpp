#include "corvane_document/project/placement.hpp"
#include "corvane_editor_canvas/overlay/overlay_context.hpp"
#include "corvane_editor_canvas/picking/chrome_hit_test.hpp"
#include "corvane_editor_canvas/space_3d/gizmo_target.hpp"
#include "corvane_editor_canvas/space_3d/vector_3d.hpp"

// The 3D transform gizmo of the primary item, and outside the 3D view the bar that picks its mode.

namespace corvane::editor_canvas {
namespace {

using namespace document;
using editor_core::LayerItem;
using editor_core::SelectionItem;
using editor_core::SpatialGizmoMode;

constexpr ui::Rgba axis_colours[3]{{0.96f, 0.24f, 0.30f, 1}, {0.30f, 0.84f, 0.36f, 1}, {0.24f, 0.52f, 1.0f, 1}};
constexpr ui::Rgba marker_border{0, 0, 0, 0.65f};
constexpr ui::Rgba mode_on{1, 138 / 255.0f, 56 / 255.0f, 0.88f}, mode_off{0.18f, 0.19f, 0.22f, 1};

void push_mode_bar(OverlayContext& context, const ScreenRect& frame) {
    ui::DrawList& list = context.list();
    const Position b{frame.min_x + 8, frame.min_y + 8};
    push_rounded_box(list, {b.x, b.y, b.x + 80, b.y + 30}, context.clip, 6, {0.08f, 0.09f, 0.11f, 0.94f},
                     ui::Border{{0, 0, 0, 0.8f}, 1});
    constexpr std::pair<SpatialGizmoMode, const char*> buttons[]{
        {SpatialGizmoMode::Translate, "W"}, {SpatialGizmoMode::Rotate, "E"}, {SpatialGizmoMode::Scale, "R"}};
    for (const auto& [mode, letter] : buttons) {
        const ui::UiRect button = to_ui(gizmo_mode_button(frame, mode));
        push_rounded_box(list, button, context.clip, 4, context.state.spatial.gizmo_mode == mode ? mode_on : mode_off);
        push_text(list, letter, {1, 1, 1, 1}, 11, 22, button, context.clip, true);
    }
}

std::optional<Entity> placed_entity(const Project& project, EntityID id) {
    for (const EntityPlacement& placement : flatten_visible_entities(project))
        if (placement.id == id) {
            Entity entity = *placement.entity;
            entity.transform = placement.transform;
            return entity;
        }
    return std::nullopt;
}

std::optional<GizmoGeometry> selected_light_gizmo(const OverlayContext& context, ProjectID id, const Project& project) {
    const CanvasState& state = context.state;
    const auto& picked = state.selected_marker;
    const auto* light_id = picked && picked->project == id ? std::get_if<LightID>(&picked->marker) : nullptr;
    const Light3d* light = light_id ? project.lights_3d.find(*light_id) : nullptr;
    if (!light || !light_has_gizmo(*light, state.spatial.gizmo_mode)) return std::nullopt;
    return build_gizmo_geometry(project, light->position, light_gizmo_basis(*light, state.spatial.local_space),
                                state.view, context.centre);
}

std::optional<GizmoGeometry> project_gizmo_geometry(const OverlayContext& context, ProjectID id,
                                                    const Project& project) {
    const CanvasState& state = context.state;
    const bool local = state.spatial.local_space;
    if (auto geometry = selected_light_gizmo(context, id, project)) return geometry;
    if (!(state.spatial_view && state.spatial_view->project == id)) {
        const Position at = camera_widget_position(project_screen_rect(project, state.view, context.centre));
        return build_camera_widget_gizmo(at.x, at.y, camera_widget_units_per_pixel(project.frame));
    }
    const bool camera_picked = state.selected_marker && state.selected_marker->project == id &&
                               std::holds_alternative<SpatialCameraMarker>(state.selected_marker->marker);
    if (!camera_picked) return std::nullopt;
    const Camera3d& camera = marker_camera(state, id, project);
    return build_gizmo_geometry(project, camera.position,
                                direction_aligned_basis(camera.target - camera.position, local), state.view,
                                context.centre);
}

} // namespace

void push_gizmo(ui::DrawList& list, const GizmoGeometry& geometry, SpatialGizmoMode mode, const ui::UiRect& clip) {
    if (mode == SpatialGizmoMode::Select) return;
    if (mode == SpatialGizmoMode::Rotate) {
        for (int i = 0; i < 3; ++i) {
            const auto& ring = geometry.rings[i];
            for (std::size_t k = 0; k + 1 < ring.size(); ++k)
                push_line(list, clip, axis_colours[i], ring[k], ring[k + 1], 2);
        }
    } else {
        const float size = mode == SpatialGizmoMode::Translate ? 8 : 10;
        for (int i = 0; i < 3; ++i) {
            const GizmoAxis& axis = geometry.axes[i];
            push_line(list, clip, axis_colours[i], axis.start, axis.end, 2.5f);
            if (mode == SpatialGizmoMode::Translate)
                push_ellipse(list, square_around(axis.end, size), clip, axis_colours[i], ui::Border{marker_border, 1});
            else
                push_rounded_box(list, square_around(axis.end, size), clip, 1.5f, axis_colours[i],
                                 ui::Border{marker_border, 1});
        }
    }
    push_ellipse(list, square_around(geometry.axes[0].start, 8), clip, {1, 1, 1, 1}, ui::Border{{0, 0, 0, 0.7f}, 1});
}

namespace {

/// Whether this pass draws a gizmo for the project as the primary item.
bool draws_project_gizmo(const OverlayContext& context, ProjectID id) {
    if (!context.gizmo_handles || context.state.spatial.gizmo_mode == SpatialGizmoMode::Select) return false;
    const auto* primary = std::get_if<ProjectID>(&context.inputs.primary);
    return primary && *primary == id && gizmo_target(context.scene.projects, *primary);
}

} // namespace

std::optional<GizmoGeometry> drawn_project_gizmo(const OverlayContext& context, ProjectID id, const Project& project) {
    return draws_project_gizmo(context, id) ? project_gizmo_geometry(context, id, project) : std::nullopt;
}

std::optional<GizmoGeometry> drawn_light_gizmo(const OverlayContext& context, ProjectID id, const Project& project) {
    return draws_project_gizmo(context, id) ? selected_light_gizmo(context, id, project) : std::nullopt;
}

void draw_transform_gizmo(OverlayContext& context) {
    if (!context.gizmo_handles) return;
    const auto target = gizmo_target(context.scene.projects, context.inputs.primary);
    if (!target) return;
    const ScreenRect frame = project_screen_rect(*target->project, context.state.view, context.centre);
    if (!context.state.spatial_view) push_mode_bar(context, frame);
    const SpatialGizmoMode mode = context.state.spatial.gizmo_mode;
    std::optional<GizmoGeometry> geometry;
    if (std::holds_alternative<ProjectID>(context.inputs.primary)) {
        geometry = project_gizmo_geometry(context, target->id, *target->project);
    } else if (const auto* layer = std::get_if<LayerItem>(&context.inputs.primary)) {
        const EntityID id = *layer->node.entity();
        const Entity3d* state = target->project->entities_3d.find(id);
        const auto placed = placed_entity(*target->project, id);
        if (!state || !placed) return;
        geometry =
            build_gizmo_geometry(*target->project, entity_gizmo_centre(*placed, *state),
                                 entity_gizmo_basis(placed->transform, *state, context.state.spatial.local_space),
                                 context.state.view, context.centre);
    }
    if (geometry) push_gizmo(context.list(), *geometry, mode, context.clip);
}

} // namespace corvane::editor_canvas
