#include "corvane_document/project/placement.hpp"
#include "corvane_editor_canvas/entity_geom/screen_geometry.hpp"
#include "corvane_editor_canvas/overlay/overlay_context.hpp"
#include "corvane_editor_canvas/picking/handle_hit_test.hpp"
#include "corvane_editor_canvas/space_3d/projection_3d.hpp"
#include "corvane_text_layout/editing/caret.hpp"

#include <algorithm>

// Feedback on what is hovered, selected and being edited: outlines, boxes and handles, path nodes, the pen path,
// snap guides and the text caret with its composition underline.

namespace corvane::editor_canvas {
namespace {

using namespace document;
using editor_core::LayerItem;
using editor_core::SelectionItem;

constexpr ui::Rgba hover_grey{0.62f, 0.64f, 0.68f, 0.76f};
constexpr ui::Rgba guide_red{1.0f, 0.24f, 0.43f, 0.95f};
constexpr ui::Rgba accent_underline{1, 138 / 255.0f, 56 / 255.0f, 0.9f};
constexpr int pen_curve_segments = 24;
constexpr float guide_tick = 4;

const EntityPlacement* find_placement(const std::vector<EntityPlacement>& placements, EntityID id) {
    const auto found = std::ranges::find(placements, id, &EntityPlacement::id);
    return found == placements.end() ? nullptr : &*found;
}

Entity placed_copy(const EntityPlacement& placement) {
    Entity entity = *placement.entity;
    entity.transform = placement.transform;
    return entity;
}

Position midpoint(Position a, Position b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2}; }

bool shown_in_3d(const Project& project, EntityID id) { return projected_3d_state(project, id) != nullptr; }

bool shows_resize_handles(const OverlayContext& context, const Project& project, ProjectID project_id, EntityID id,
                          const Entity& entity) {
    const CanvasState& state = context.state;
    if (context.inputs.tool == editor_core::Tool::Pen) return false;
    if (state.path_node_edit && state.path_node_edit->project == project_id && state.path_node_edit->entity == id)
        return false;
    if (shown_in_3d(project, id)) return false;
    if (const TextEntity* text = entity.text(); text && text->sizing != TextSizing::Fixed) return false;
    if (state.text_edit && state.text_edit->project == project_id && state.text_edit->entity == id) return false;
    return true;
}

void draw_entity_item(OverlayContext& context, const LayerItem& item, EntityID id) {
    const Project* project = context.scene.projects.find(item.project);
    if (!project) return;
    const std::vector<EntityPlacement> placements = flatten_visible_entities(*project);
    const EntityPlacement* placement = find_placement(placements, id);
    if (!placement) return;
    const Entity placed = placed_copy(*placement);
    const CanvasView& view = context.state.view;
    const Quad quad = entity_screen_quad(id, placed, *project, view, context.centre);
    const std::vector<Position> outline = entity_outline_points(id, placed, *project, view, context.centre);
    push_closed_outline(context.list(), outline, context.clip);

    const auto* primary = std::get_if<LayerItem>(&context.inputs.primary);
    if (!context.single_emphasised() || !primary || *primary != item || !context.inputs.primary_editable) return;
    if (shows_resize_handles(context, *project, item.project, id, placed))
        push_handle_squares(context.list(),
                            {quad[0], midpoint(quad[0], quad[1]), quad[1], midpoint(quad[1], quad[2]), quad[2],
                             midpoint(quad[2], quad[3]), quad[3], midpoint(quad[3], quad[0])},
                            context.clip, true);
    if (shown_in_3d(*project, id)) return;
    const Shape* shape = placed.shape();
    const auto* path = shape ? std::get_if<PathGeometry>(&shape->geometry) : nullptr;
    if (!path) return;
    const auto& edit = context.state.path_node_edit;
    const bool editing = edit && edit->project == item.project && edit->entity == id;
    if ((context.inputs.tool == editor_core::Tool::Cursor && editing) || context.inputs.tool == editor_core::Tool::Pen)
        push_path_node_handles(context.list(), context.state, context.clip, placement->transform, path->subpaths,
                               project->frame.min, context.centre);
}

void draw_group_item(OverlayContext& context, const LayerItem& item, GroupID group) {
    const Project* project = context.scene.projects.find(item.project);
    if (!project) return;
    if (const auto bounds = selection_screen_bounds(*project, group, context.state.view, context.centre))
        push_selection_box(context.list(), *bounds, context.clip, false);
}

Position cubic_point(Position a, Position b, Position c, Position d, float t) {
    const float u = 1 - t;
    const float wa = u * u * u, wb = 3 * u * u * t, wc = 3 * u * t * t, wd = t * t * t;
    return {wa * a.x + wb * b.x + wc * c.x + wd * d.x, wa * a.y + wb * b.y + wc * c.y + wd * d.y};
}

} // namespace

void draw_hover_outline(OverlayContext& context) {
    const auto& hover = context.inputs.hover;
    if (!hover || context.is_emphasised(LayerItem{hover->first, hover->second})) return;
    const Project* project = context.scene.projects.find(hover->first);
    if (!project) return;
    const std::vector<EntityPlacement> placements = flatten_visible_entities(*project);
    const EntityPlacement* placement = find_placement(placements, hover->second);
    if (!placement || !placement->visible) return;
    const std::vector<Position> points =
        entity_outline_points(hover->second, placed_copy(*placement), *project, context.state.view, context.centre);
    for (std::size_t i = 0; i < points.size(); ++i)
        push_line(context.list(), context.clip, hover_grey, points[i], points[(i + 1) % points.size()], 1);
}

void draw_emphasised_items(OverlayContext& context) {
    for (const SelectionItem& item : context.emphasised) {
        const auto* layer = std::get_if<LayerItem>(&item);
        if (!layer) continue;
        if (const auto group = layer->node.group())
            draw_group_item(context, *layer, *group);
        else
            draw_entity_item(context, *layer, *layer->node.entity());
    }
}

void draw_multi_selection_box(OverlayContext& context) {
    if (context.single_emphasised() || !context.inputs.primary_editable ||
        context.inputs.tool != editor_core::Tool::Cursor)
        return;
    std::vector<SelectionItem> layers;
    for (const SelectionItem& item : context.emphasised)
        if (std::holds_alternative<LayerItem>(item)) layers.push_back(item);
    if (layers.empty()) return;
    const auto set =
        build_selection_transform_set(context.scene, layers.front(), std::span<const SelectionItem>(layers).subspan(1));
    if (!set || set->targets.empty()) return;
    const Project& project = *context.scene.projects.find(set->project);
    const CanvasView& view = context.state.view;
    const Position a = frame_point_to_screen(project, set->selection_bounds.min, view, context.centre);
    const Position b = frame_point_to_screen(project, set->selection_bounds.max, view, context.centre);
    const ScreenRect box{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    push_selection_box(context.list(), box, context.clip, false);
    for (const Position corner : {Position{box.min_x, box.min_y}, Position{box.max_x, box.min_y},
                                  Position{box.max_x, box.max_y}, Position{box.min_x, box.max_y}})
        push_rounded_box(context.list(), square_around(corner, 8), context.clip, 2, handle_white,
                         ui::Border{accent, 1});
}

void draw_pen_path(OverlayContext& context) {
    const auto& pen = context.state.pen_path;
    if (!pen) return;
    const CanvasView& view = context.state.view;
    const auto to_screen = [&](Position p) {
        return view.to_screen({p.x + pen->origin.x, p.y + pen->origin.y}, context.centre);
    };
    ui::DrawList& list = context.list();
    const auto& nodes = pen->nodes;
    for (std::size_t i = 0; i + 1 < nodes.size(); ++i) {
        const PathNode& a = nodes[i];
        const PathNode& b = nodes[i + 1];
        if (!a.out_handle && !b.in_handle) {
            push_line(list, context.clip, accent, to_screen(a.position), to_screen(b.position), 2);
            continue;
        }
        const Position c1 = a.out_handle.value_or(a.position), c2 = b.in_handle.value_or(b.position);
        Position previous = to_screen(a.position);
        for (int k = 1; k <= pen_curve_segments; ++k) {
            const Position next =
                to_screen(cubic_point(a.position, c1, c2, b.position, static_cast<float>(k) / pen_curve_segments));
            push_line(list, context.clip, accent, previous, next, 2);
            previous = next;
        }
    }
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const Position point = to_screen(nodes[i].position);
        push_rounded_box(list, square_around(point, 9), context.clip, 1.5f, i == 0 ? accent : handle_white,
                         ui::Border{accent, 1});
        for (const auto& control : {nodes[i].in_handle, nodes[i].out_handle}) {
            if (!control) continue;
            const Position handle = to_screen(*control);
            push_line(list, context.clip, control_line_grey, point, handle, 1);
            push_ellipse(list, square_around(handle, 7), context.clip, handle_white, ui::Border{accent, 1});
        }
    }
}

void draw_snap_guides(OverlayContext& context) {
    const auto& guides = context.state.snap_guides;
    if (!guides) return;
    const Project* project = context.scene.projects.find(guides->project);
    if (!project) return;
    ui::DrawList& list = context.list();
    for (const SnapGuide& guide : guides->guides) {
        const Position a = frame_point_to_screen(*project, {guide.x0, guide.y0}, context.state.view, context.centre);
        const Position b = frame_point_to_screen(*project, {guide.x1, guide.y1}, context.state.view, context.centre);
        push_line(list, context.clip, guide_red, a, b, 1);
        if (!guide.spacing) continue;
        const bool vertical = std::abs(b.y - a.y) > std::abs(b.x - a.x);
        for (const Position end : {a, b}) {
            if (vertical)
                push_line(list, context.clip, guide_red, {end.x - guide_tick, end.y}, {end.x + guide_tick, end.y}, 1);
            else
                push_line(list, context.clip, guide_red, {end.x, end.y - guide_tick}, {end.x, end.y + guide_tick}, 1);
        }
        const Position mid = midpoint(a, b);
        const Position corner = vertical ? Position{mid.x + 6, mid.y - 9} : Position{mid.x - 18, mid.y - 22};
        push_text(list, "5 px", guide_red, 11, 16, {corner.x, corner.y, corner.x + 36, corner.y + 18}, context.clip);
    }
}

void draw_text_caret(OverlayContext& context) {
    const auto& edit = context.state.text_edit;
    if (!edit || !edit->editor) return;
    const Project* project = context.scene.projects.find(edit->project);
    const auto world =
        project && project->entities.find(edit->entity) ? node_world_transform(*project, edit->entity) : std::nullopt;
    if (!world) return;
    const auto to_screen = [&](Position local) {
        return frame_point_to_screen(*project, transform_local_point(*world, local), context.state.view,
                                     context.centre);
    };
    const text_layout::PlainTextEditor& editor = *edit->editor;
    const float height = std::max(editor.layout().height, 0.0f), width = editor.layout().width;
    if (editor.shows_caret()) {
        const Rect caret = editor.caret_rect();
        const float top = std::clamp(static_cast<float>(caret.y0), 0.0f, height);
        const float bottom = std::clamp(static_cast<float>(caret.y1), top + 1.1920929e-7f, std::max(height, top + 1));
        const float x = static_cast<float>(caret.x0);
        push_line(context.list(), context.clip, accent, to_screen({x, top}), to_screen({x, bottom}), 1.5f);
    }
    const auto& range = editor.composition();
    const std::string& text = editor.text();
    if (!range || range->start >= range->end || range->end > text.size()) return;
    for (const Rect& piece : text_layout::range_rects(editor.layout(), *range)) {
        const float y = std::min(static_cast<float>(piece.y1), height);
        if (y < 0) continue;
        push_line(context.list(), context.clip, accent_underline,
                  to_screen({std::max(static_cast<float>(piece.x0), 0.0f), y}),
                  to_screen({std::min(static_cast<float>(piece.x1), width), y}), 1);
    }
}

} // namespace corvane::editor_canvas
