#include "corvane_editor_canvas/input/pen_tool.hpp"

#include "corvane_document/project/hierarchy.hpp"
#include "corvane_editor_canvas/input/canvas_pointer.hpp"
#include "corvane_editor_canvas/picking/chrome_hit_test.hpp"
#include "corvane_editor_canvas/picking/entity_hit_test.hpp"

#include <cmath>

namespace corvane::editor_canvas {
namespace {

using namespace document;
using editor_core::LayerItem;
using editor_core::SelectionItem;

constexpr Color pen_stroke_color{1.0f, 0.5411765f, 0.21960784f, 1.0f};
constexpr float pen_stroke_width = 2;

constexpr std::string_view pen_path_name = "Path";

Entity pen_entity(std::vector<PathNode> nodes, bool closed, std::string name) {
    WireStroke stroke;
    stroke.color = pen_stroke_color;
    stroke.width = pen_stroke_width;
    Entity entity = new_shape_entity({PathGeometry{{PathSubpath{std::move(nodes), closed}}}, std::nullopt, stroke});
    entity.name = std::move(name);
    return entity;
}

void select(CanvasChanges& changes, const SelectionItem& item) {
    changes.select_item = item;
    changes.selection_request = ReplaceSelection{item};
}

void start_path_node(CanvasState& state, const CanvasInput& input, Position pointer) {
    state.gesture = PenHandleDrag{state.pen_path->nodes.size() - 1};
    state.pen_click = PenClick{pointer, input.frame_input->time};
}

} // namespace

std::optional<PathGeometry> path_geometry_of(const ProjectMap& projects, ProjectID project_id, EntityID entity_id) {
    const Project* project = projects.find(project_id);
    const Entity* entity = project ? project->entities.find(entity_id) : nullptr;
    const Shape* shape = entity ? entity->shape() : nullptr;
    const auto* path = shape ? std::get_if<PathGeometry>(&shape->geometry) : nullptr;
    if (!path) return std::nullopt;
    return *path;
}

void remove_subpath(PathGeometry& path, std::size_t index) {
    if (index < path.subpaths.size()) path.subpaths.erase(path.subpaths.begin() + static_cast<std::ptrdiff_t>(index));
}

void pen_press(CanvasState& state, const CanvasInput& input, CanvasChanges& changes, Position pointer) {
    const double now = input.frame_input->time;
    if (state.pen_path) {
        PenPath& path = *state.pen_path;
        if (path.nodes.size() >= 2) {
            if (const auto& click = state.pen_click) {
                const double elapsed = now - click->time;
                if (0 <= elapsed && elapsed <= double_click_seconds &&
                    std::hypot(pointer.x - click->position.x, pointer.y - click->position.y) <= double_click_distance)
                    return finish_pen_path(state, input, false, changes);
            }
            const Project* project = input.scene->projects.find(path.project);
            if (project) {
                const Position first = path.nodes.front().position;
                const Position screen = state.view.to_screen(
                    {first.x + project->frame.min.x, first.y + project->frame.min.y}, input.canvas_centre());
                if (std::hypot(pointer.x - screen.x, pointer.y - screen.y) <= pen_close_distance)
                    return finish_pen_path(state, input, true, changes);
            }
        }
        const auto point = pointer_to_project_point(state, input, path.project, pointer);
        if (!point) return;
        path.nodes.push_back(PathNode{*point});
        start_path_node(state, input, pointer);
        return;
    }
    // The nodes of the selected path come first; a press near none of them goes on.
    if (pick_path_node_part(state, input, pointer)) return;
    const Position world = state.view.to_world(pointer, input.canvas_centre());
    if (const auto hit = hit_test_entity_at_point(state.view.zoom, input.scene->projects, world))
        if (path_geometry_of(input.scene->projects, hit->first, hit->second)) {
            select(changes, LayerItem{hit->first, hit->second});
            state.selected_path_node.reset();
            return;
        }
    const ProjectMap& projects = input.scene->projects;
    for (std::size_t index = projects.size(); index-- > 0;) {
        const auto& [id, project] = projects.entry_at(index);
        const Frame& frame = project.frame;
        if (!(frame.min.x <= world.x && world.x <= frame.max.x && frame.min.y <= world.y && world.y <= frame.max.y))
            continue;
        if (!item_may_be_edited(input, id)) return;
        state.pen_path = PenPath{{PathNode{{world.x - frame.min.x, world.y - frame.min.y}}}, id, frame.min};
        start_path_node(state, input, pointer);
        return;
    }
}

void finish_pen_path(CanvasState& state, const CanvasInput& input, bool closed, CanvasChanges& changes) {
    std::optional<PenPath> path = std::exchange(state.pen_path, std::nullopt);
    state.gesture.reset();
    state.pen_click.reset();
    if (!path || path->nodes.size() < 2) return;
    const EntityID id = input.ids->next<EntityID>();
    changes.created_entities.push_back(
        {path->project, id, pen_entity(std::move(path->nodes), closed, input.program_name(pen_path_name))});
    select(changes, LayerItem{path->project, id});
    state.selected_path_node = SelectedPathNode{path->project, id, 0, 0, PathNodePart::Anchor};
}

void delete_selected_path_node(CanvasState& state, const CanvasInput& input, CanvasChanges& changes) {
    const SelectedPathNode selected = *state.selected_path_node;
    const SelectionItem item = LayerItem{selected.project, selected.entity};
    if (!item_may_be_edited(input, item)) return;
    state.selected_path_node.reset();
    auto path = path_geometry_of(input.scene->projects, selected.project, selected.entity);
    if (!path) return;
    if (selected.contour < path->subpaths.size() && selected.node < path->subpaths[selected.contour].nodes.size()) {
        auto& nodes = path->subpaths[selected.contour].nodes;
        PathNode& node = nodes[selected.node];
        switch (selected.part) {
        case PathNodePart::Anchor:
            nodes.erase(nodes.begin() + static_cast<std::ptrdiff_t>(selected.node));
            if (nodes.size() < 2) remove_subpath(*path, selected.contour);
            break;
        case PathNodePart::InHandle: node.in_handle.reset(); break;
        case PathNodePart::OutHandle: node.out_handle.reset(); break;
        case PathNodePart::None: break;
        }
    }
    if (std::ranges::any_of(path->subpaths, [](const PathSubpath& subpath) { return subpath.nodes.size() >= 2; })) {
        changes.geometry_commits.push_back({selected.project, selected.entity, std::move(*path)});
        return;
    }
    changes.deleted_entities.push_back({selected.project, selected.entity});
    select(changes, selected.project);
}

} // namespace corvane::editor_canvas
