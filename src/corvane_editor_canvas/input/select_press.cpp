#include "corvane_base/invariant.hpp"
#include "corvane_document/project/placement.hpp"
#include "corvane_editor_canvas/input/canvas_pointer.hpp"
#include "corvane_editor_canvas/input/pen_tool.hpp"
#include "corvane_editor_canvas/input/text_editing.hpp"
#include "corvane_editor_canvas/picking/chrome_hit_test.hpp"
#include "corvane_editor_canvas/picking/composition_frames.hpp"
#include "corvane_editor_canvas/picking/entity_hit_test.hpp"
#include "corvane_editor_canvas/picking/handle_hit_test.hpp"
#include "corvane_editor_canvas/space_3d/gizmo_target.hpp"

#include <cmath>

namespace corvane::editor_canvas {
namespace {

using namespace document;
using editor_core::LayerItem;
using editor_core::SelectionItem;

constexpr float fit_margin = 64;

class SelectPress {
public:
    SelectPress(CanvasState& state, const CanvasInput& input, CanvasChanges& changes, Position point)
        : state_(state), input_(input), changes_(changes), point_(point), now_(input.frame_input->time),
          shift_(input.modifiers().shift), world_(state.view.to_world(point, input.canvas_centre())) {}

    void run() {
        if (const auto target = gizmo_target(input_.scene->projects, input_.primary)) {
            if (gizmo_mode_bar(*target)) return;
            if (gizmo_handles()) return;
            if (markers(*target)) return;
        }
        if (state_.path_node_edit && pick_path_node_part(state_, input_, point_)) return forget_press();
        if (handles()) return;
        if (project_chrome()) return;
        if (const auto hit = hit_test_entity_at_point(state_.view.zoom, input_.scene->projects, world_,
                                                      state_.placements, state_.projections, input_.project_generation))
            return hierarchy_hit(hit->first, hit->second);
        if (const auto mark = hit_mark_label(*input_.scene, world_)) return mark_hit(*mark);
        if (const auto project = project_under_point()) return project_hit(*project);
        nothing_hit();
    }

private:
    bool spatial_shows(ProjectID id) const { return state_.spatial_view && state_.spatial_view->project == id; }

    bool gizmo_mode_bar(const GizmoTarget& target) {
        if (state_.spatial_view) return false;
        const ScreenRect frame = project_screen_rect(*target.project, state_.view, input_.canvas_centre());
        const auto mode = hit_gizmo_mode_button(frame, point_);
        if (!mode) return false;
        state_.spatial.gizmo_mode = *mode;
        state_.gesture.reset();
        forget_press();
        return true;
    }

    bool gizmo_handles() {
        if (!item_may_be_edited(input_, input_.primary)) return false;
        auto gesture =
            start_gizmo_gesture(state_, input_.scene->projects, input_.primary, point_, input_.canvas_centre());
        if (!gesture) return false;
        if (const auto* light = std::get_if<LightGizmo>(&*gesture))
            pick_marker(light->project, light->light);
        else if (const auto* camera = std::get_if<CameraGizmo>(&*gesture))
            pick_marker(camera->project, SpatialCameraMarker{});
        return install(std::move(*gesture));
    }

    void pick_marker(ProjectID project, SpatialMarker marker) {
        state_.selected_marker = SelectedMarker{project, marker};
        if (const auto* light = std::get_if<LightID>(&marker))
            changes_.spatial_selection = SpatialLightSelection{project, *light};
        else
            changes_.spatial_selection = SpatialCameraSelection{project};
    }

    bool is_picked(ProjectID project, const SpatialMarker& marker) const {
        return state_.selected_marker == SelectedMarker{project, marker};
    }

    /// The light and camera markers that the 3D overlay draws over the project.
    bool markers(const GizmoTarget& target) {
        const bool primary_is_project = input_.primary == SelectionItem{target.id};
        if (!primary_is_project && !spatial_shows(target.id)) return false;
        const Project& project = *target.project;
        const bool helpers = !spatial_shows(target.id) || state_.spatial.helpers_visible;
        const Position centre = input_.canvas_centre();
        const ScreenRect frame = project_screen_rect(project, state_.view, centre);
        const auto near = [&](Position at, float reach) {
            return std::hypot(at.x - point_.x, at.y - point_.y) <= reach;
        };
        for (std::size_t index = project.lights_3d.size(); index-- > 0;) {
            const auto& [light_id, light] = project.lights_3d.entry_at(index);
            if (!helpers && !is_picked(target.id, light_id)) continue;
            if (!near(light_marker_position(project, light, index, frame, state_.view, centre), 10)) continue;
            pick_marker(target.id, light_id);
            state_.gesture.reset();
            forget_press();
            return true;
        }
        if (!helpers && !is_picked(target.id, SpatialCameraMarker{})) return false;
        const Camera3d& camera = marker_camera(state_, target.id, project);
        if (const auto at = project_3d_to_screen(project, camera.position, state_.view, centre); at && near(*at, 10)) {
            pick_marker(target.id, SpatialCameraMarker{});
            state_.gesture.reset();
            forget_press();
            return true;
        }
        if (const auto at = project_3d_to_screen(project, camera.target, state_.view, centre); at && near(*at, 9)) {
            pick_marker(target.id, SpatialCameraMarker{});
            state_.gesture = CameraTargetMove{target.id, point_, camera};
            forget_press();
            return true;
        }
        return false;
    }

    bool handles() {
        std::vector<SelectionItem> all = input_.selection;
        all.push_back(input_.primary);
        if (!selection_item_blocked(input_, all))
            if (auto rotation = start_rotate_gesture(state_, *input_.scene, input_.canvas_rect, input_.primary,
                                                     input_.selection, point_))
                return install(std::move(*rotation));
        if (!input_.selection.empty()) {
            if (auto scale = start_selection_resize_gesture(state_, *input_.scene, input_.canvas_rect, input_.primary,
                                                            input_.selection, point_))
                return install(std::move(*scale));
        } else if (item_may_be_edited(input_, input_.primary)) {
            if (auto resize =
                    start_item_resize_gesture(state_, *input_.scene, input_.primary, input_.canvas_centre(), point_))
                return install(std::move(*resize));
        }
        return false;
    }

    bool install(CanvasGesture gesture) {
        state_.gesture = std::move(gesture);
        forget_press();
        return true;
    }

    bool project_chrome() {
        if (const auto id = hit_plus_button(state_, input_, point_)) {
            leave_project_level();
            changes_.append_linked_project = *id;
            return true;
        }
        if (const auto head = hit_composition_frame(state_, input_, point_)) {
            leave_selection_level();
            select(*head);
            state_.gesture = CompositionMove{*head, point_, input_.scene->projects.find(*head)->frame.min};
            return true;
        }
        if (const auto id = hit_3d_button(state_, input_, point_)) {
            leave_project_level();
            select(*id);
            changes_.open_spatial_view = *id;
            return true;
        }
        if (const auto id = hit_play_button(state_, input_, point_)) {
            leave_project_level();
            select(*id);
            changes_.play_project = *id;
            return true;
        }
        if (const auto id = hit_chain_grip(state_, input_, point_)) {
            leave_selection_level();
            if (input_.extra_item_filter(*id)) return true;
            if (auto chain = composition_chain_of(*input_.scene, *id)) start_reorder(*id, std::move(*chain));
            return true;
        }
        if (const auto id = hit_fit_button(state_, input_, point_)) {
            leave_project_level();
            select(*id);
            const Project& project = *input_.scene->projects.find(*id);
            const ScreenRect content{project.frame.min.x, project.frame.min.y, project.frame.max.x,
                                     project.frame.max.y};
            fit_view_to_rect(state_.view, content, input_.canvas_rect, input_.visible_rect, fit_margin);
            state_.view.fit_requested = true;
            state_.view.fit_project = *id;
            return true;
        }
        if (const auto id = hit_project_label(state_, input_, point_)) {
            state_.entered_groups.reset();
            forget_press();
            select(*id);
            if (item_may_be_edited(input_, *id)) {
                changes_.raise_project = *id;
                state_.gesture = ProjectMove{*id, point_, input_.scene->projects.find(*id)->frame.min};
            }
            return true;
        }
        return false;
    }

    void start_reorder(ProjectID dragged, std::vector<ProjectID> chain) {
        CompositionReorder reorder{.order = chain, .preview = chain, .dragged = dragged, .last_pointer = point_};
        for (const ProjectID member : chain) {
            const ScreenRect rect =
                project_screen_rect(*input_.scene->projects.find(member), state_.view, input_.canvas_centre());
            reorder.slots.push_back(rect);
            reorder.display.emplace_back(member, rect);
            if (member == dragged) reorder.grab_offset = {point_.x - rect.min_x, point_.y - rect.min_y};
        }
        reorder.last_animation_time = now_;
        state_.gesture = std::move(reorder);
    }

    void hierarchy_hit(ProjectID project_id, EntityID entity_id) {
        const Project& project = *input_.scene->projects.find(project_id);
        update_drill_down(state_, project_id, project, entity_id);
        SelectionItem target = drill_down_target(state_, project_id, project, entity_id);
        const bool dbl = is_double_click(state_, target, point_, now_);
        bool entered = false;
        if (is_group(target) && dbl) {
            state_.entered_groups->groups.push_back(*std::get<LayerItem>(target).node.group());
            target = drill_down_target(state_, project_id, project, entity_id);
            forget_press();
            entered = true;
        }
        if (shift_) {
            changes_.select_item.reset();
            changes_.selection_request = ToggleSelection{target};
            state_.last_press = {point_, now_, is_group(target) ? std::optional(target) : std::nullopt};
            state_.gesture.reset();
            return;
        }
        const bool selected = selection_contains_item(input_, target);
        const bool others = std::ranges::any_of(
            input_.selection, [](const SelectionItem& item) { return !std::holds_alternative<std::monostate>(item); });
        if (!selected || !others) {
            select(target);
        } else if (!dbl && item_may_be_edited(input_, target)) {
            if (auto set = build_selection_transform_set(*input_.scene, input_.primary, input_.selection)) {
                forget_press();
                state_.gesture = SelectionMove{std::move(*set), point_};
                return;
            }
        }
        const auto& layer = std::get<LayerItem>(target);
        invariant(layer.project == project_id, "hierarchy hit must resolve to a group or entity");
        if (const auto group = layer.node.group()) return group_target(project, project_id, *group, target);
        entity_target(project, project_id, *layer.node.entity(), target, dbl && !entered, entered);
    }

    void group_target(const Project& project, ProjectID project_id, GroupID group_id, const SelectionItem& target) {
        state_.last_press = {point_, now_, target};
        const Group* group = project.groups.find(group_id);
        const auto parent = group ? parent_world_transform(project, group_id) : std::nullopt;
        if (!group || !parent || !item_may_be_edited(input_, target)) return;
        state_.gesture = GroupMove{project_id, group_id, point_, group->transform.position, *parent};
    }

    void entity_target(const Project& project, ProjectID project_id, EntityID entity_id, const SelectionItem& target,
                       bool dbl, bool entered) {
        const Entity* entity = project.entities.find(entity_id);
        if (!entity) return;
        const bool editable = item_may_be_edited(input_, target);
        const bool editable_text = editable && entity->text();
        const bool editable_path = editable && path_geometry_of(input_.scene->projects, project_id, entity_id);
        state_.last_press = {point_, now_,
                             (editable_text || editable_path) && !entered ? std::optional(target) : std::nullopt};
        if (dbl && editable_path) {
            state_.gesture.reset();
            state_.path_node_edit = PathNodeEdit{project_id, entity_id};
            state_.selected_path_node.reset();
            forget_press();
            return;
        }
        if (state_.path_node_edit && state_.path_node_edit->project == project_id &&
            state_.path_node_edit->entity == entity_id) {
            state_.gesture.reset();
            state_.selected_path_node.reset();
            return;
        }
        state_.path_node_edit.reset();
        state_.selected_path_node.reset();
        if (dbl && editable_text && input_.text_context)
            if (const auto local = entity_point_under_pointer(state_, input_, project_id, entity_id, point_)) {
                state_.gesture.reset();
                start_text_edit(state_, input_, project_id, entity_id, *entity->text(), *local);
                forget_press();
                return;
            }
        if (!editable) return;
        const auto world = node_world_transform(project, entity_id);
        const auto parent = parent_world_transform(project, entity_id);
        if (!world || !parent) return;
        state_.gesture = EntityMove{project_id, entity_id, point_, world->position, *parent};
    }

    void mark_hit(MarkID mark) {
        leave_selection_level();
        if (shift_) {
            changes_.selection_request = ToggleSelection{mark};
            return;
        }
        select(mark);
        if (item_may_be_edited(input_, mark))
            state_.gesture = MarkMove{mark, point_, input_.scene->marks.find(mark)->position};
    }

    std::optional<ProjectID> project_under_point() const {
        const ProjectMap& projects = input_.scene->projects;
        for (std::size_t index = projects.size(); index-- > 0;) {
            const auto& [id, project] = projects.entry_at(index);
            const Frame& f = project.frame;
            if (f.min.x <= world_.x && world_.x <= f.max.x && f.min.y <= world_.y && world_.y <= f.max.y) return id;
        }
        return std::nullopt;
    }

    void project_hit(ProjectID project) {
        leave_selection_level();
        if (shift_) {
            changes_.selection_request = ToggleSelection{project};
            return;
        }
        select(project);
        if (item_may_be_edited(input_, project)) changes_.raise_project = project;
    }

    void nothing_hit() {
        leave_selection_level();
        state_.path_node_edit.reset();
        state_.selected_path_node.reset();
        if (!shift_) select(SelectionItem{});
    }

    static bool is_group(const SelectionItem& item) {
        const auto* layer = std::get_if<LayerItem>(&item);
        return layer && layer->node.is_group();
    }
    void select(const SelectionItem& item) {
        changes_.select_item = item;
        changes_.selection_request = ReplaceSelection{item};
    }
    void forget_press() { state_.last_press.target.reset(); }
    void leave_selection_level() {
        state_.entered_groups.reset();
        forget_press();
    }
    void leave_project_level() {
        leave_selection_level();
        state_.gesture.reset();
    }

    CanvasState& state_;
    const CanvasInput& input_;
    CanvasChanges& changes_;
    Position point_;
    double now_;
    bool shift_;
    Position world_;
};

} // namespace

void select_press(CanvasState& state, const CanvasInput& input, CanvasChanges& changes, Position point) {
    SelectPress(state, input, changes, point).run();
}

} // namespace corvane::editor_canvas
