#include "corvane_base/invariant.hpp"
#include "corvane_base/numeric.hpp"
#include "corvane_base/utf8.hpp"
#include "corvane_editor_canvas/overlay/overlay_context.hpp"
#include "corvane_editor_canvas/picking/chrome_hit_test.hpp"
#include "corvane_editor_canvas/picking/composition_frames.hpp"
#include "corvane_ui/text/line_fitting.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

// Projects as a whole on the 2D canvas: their frames with a name label and small buttons above, the arrows between
// linked projects, the dotted frame around each chain, and the marks.

namespace corvane::editor_canvas {
namespace {

using namespace document;
using editor_core::SelectionItem;

constexpr ui::Rgba button_border{0.28f, 0.30f, 0.32f, 1}, button_fill{0.10f, 0.11f, 0.12f, 0.94f};
constexpr ui::Rgba icon_colour{0.86f, 0.89f, 0.92f, 1};
constexpr ui::Rgba plus_border{0.34f, 0.36f, 0.39f, 1}, plus_fill{0.10f, 0.11f, 0.12f, 0.98f};
constexpr ui::Rgba chain_dot{0.62f, 0.64f, 0.68f, 0.88f};
constexpr ui::Rgba chain_label_dark{0.91f, 0.92f, 0.94f, 1},
    chain_label_light{92 / 255.0f, 92 / 255.0f, 87 / 255.0f, 1};

constexpr float name_label_size = 13, name_label_line_height = 18;

/// A name too long for the room beside the label's buttons, cut where it stops fitting and ended with an ellipsis.
std::string fitted_name(const OverlayContext& context, std::string_view name, float width) {
    static const ui::BuiltInTextMeasurer guessed;
    const ui::TextMeasurer& measurer = context.input.label_measurer ? *context.input.label_measurer : guessed;
    const ui::UiTextStyle style{.size = name_label_size, .line_height = name_label_line_height};
    return ui::fitted_line(name, style, width, measurer);
}

bool intersects(const ScreenRect& a, const ui::UiRect& b) {
    return std::max(a.min_x, b.x0) < std::min(a.max_x, b.x1) && std::max(a.min_y, b.y0) < std::min(a.max_y, b.y1);
}

void push_button(ui::DrawList& list, ui::UiRect box, const ui::UiRect& clip) {
    push_rounded_box(list, box, clip, 4, button_fill, ui::Border{button_border, 1});
}

void push_play_button(ui::DrawList& list, float x0, float y0, const ui::UiRect& clip) {
    const ui::UiRect box{x0 + 2, y0 - 22, x0 + 18, y0 - 6};
    push_button(list, box, clip);
    const float cx = (box.x0 + box.x1) / 2, cy = (box.y0 + box.y1) / 2;
    const Position a{cx - 2.5f, cy - 4}, b{cx + 4, cy}, c{cx - 2.5f, cy + 4};
    push_line(list, clip, icon_colour, a, b, 1.5f);
    push_line(list, clip, icon_colour, b, c, 1.5f);
    push_line(list, clip, icon_colour, c, a, 1.5f);
}

void push_fit_button(ui::DrawList& list, float x1, float y0, const ui::UiRect& clip) {
    push_button(list, {x1 - 18, y0 - 22, x1 - 2, y0 - 6}, clip);
    // Four brackets, each pointing into the icon's square from one corner.
    const struct {
        Position corner;
        float dx, dy;
    } brackets[]{{{x1 - 14, y0 - 18}, 1, 1},
                 {{x1 - 6, y0 - 18}, -1, 1},
                 {{x1 - 6, y0 - 10}, -1, -1},
                 {{x1 - 14, y0 - 10}, 1, -1}};
    for (const auto& [corner, dx, dy] : brackets) {
        push_line(list, clip, icon_colour, corner, {corner.x + 3 * dx, corner.y}, 1.25f);
        push_line(list, clip, icon_colour, corner, {corner.x, corner.y + 3 * dy}, 1.25f);
    }
}

void push_3d_button(ui::DrawList& list, float bx, float y0, const ui::UiRect& clip) {
    push_button(list, {bx + 2, y0 - 22, bx + 18, y0 - 6}, clip);
    const float cx = bx + 10, cy = y0 - 14;
    const Position t{cx, cy - 5}, l{cx - 5, cy - 2}, r{cx + 5, cy - 2}, c{cx, cy}, b{cx, cy + 6}, ll{cx - 5, cy + 3},
        rl{cx + 5, cy + 3};
    for (const auto& [from, to] : {std::pair{t, l}, {t, r}, {l, c}, {r, c}, {c, b}, {l, ll}, {ll, b}, {r, rl}, {rl, b}})
        push_line(list, clip, icon_colour, from, to, 1.1f);
}

void push_chain_grip(ui::DrawList& list, float x1, float y0, const ui::UiRect& clip) {
    const ui::UiRect box{x1 - 38, y0 - 22, x1 - 22, y0 - 6};
    push_button(list, box, clip);
    const float cx = (box.x0 + box.x1) / 2, cy = (box.y0 + box.y1) / 2;
    for (const float x : {cx - 3, cx + 1})
        for (const float y : {cy - 5, cy - 1, cy + 3}) push_ellipse(list, {x, y, x + 2, y + 2}, clip, icon_colour);
}

void push_plus_button(ui::DrawList& list, float x1, float y0, float y1, const ui::UiRect& clip) {
    const float cy = (y0 + y1) / 2;
    push_rounded_box(list, {x1 + 3, cy - 15, x1 + 33, cy + 15}, clip, 8, plus_fill, ui::Border{plus_border, 1},
                     ui::Shadow{{0, 0, 0, 0.34f}, 0, 2, 8, 0});
    const float cx = x1 + 18;
    push_line(list, clip, icon_colour, {cx - 6, cy}, {cx + 6, cy}, 2);
    push_line(list, clip, icon_colour, {cx, cy - 6}, {cx, cy + 6}, 2);
}

bool shows_plus_button(const OverlayContext& context, ProjectID id, const Project& project) {
    const CompositionReorder* reorder = context.reorder;
    if (!reorder || std::ranges::find(reorder->order, id) == reorder->order.end()) return !project.next_project;
    return !reorder->preview.empty() && reorder->preview.back() == id;
}

std::optional<ScreenRect> display_rect(const OverlayContext& context, ProjectID id) {
    if (!context.reorder) return std::nullopt;
    const auto& display = context.reorder->display;
    const auto found = std::ranges::find(display, id, &std::pair<ProjectID, ScreenRect>::first);
    if (found == display.end()) return std::nullopt;
    return found->second;
}

/// The point `distance` along the rounded outline, clockwise from the left end of its top edge.
Position outline_point(const ScreenRect& r, float radius, float distance) {
    const float straight_w = std::max(r.width() - 2 * radius, 0.0f),
                straight_h = std::max(r.height() - 2 * radius, 0.0f);
    const float arc = radius * std::numbers::pi_v<float> / 2;
    const auto arc_point = [&](Position centre, float from_degrees, float along) {
        const float angle = (from_degrees + (arc > 0 ? along / arc : 0) * 90) * std::numbers::pi_v<float> / 180;
        return Position{centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)};
    };
    const struct Piece {
        float length;
        bool straight;
        Position start, direction; ///< Straight pieces.
        Position centre;           ///< Arcs.
        float from_degrees;
    } pieces[]{
        {straight_w, true, {r.min_x + radius, r.min_y}, {1, 0}, {}, 0},
        {arc, false, {}, {}, {r.max_x - radius, r.min_y + radius}, -90},
        {straight_h, true, {r.max_x, r.min_y + radius}, {0, 1}, {}, 0},
        {arc, false, {}, {}, {r.max_x - radius, r.max_y - radius}, 0},
        {straight_w, true, {r.max_x - radius, r.max_y}, {-1, 0}, {}, 0},
        {arc, false, {}, {}, {r.min_x + radius, r.max_y - radius}, 90},
        {straight_h, true, {r.min_x, r.max_y - radius}, {0, -1}, {}, 0},
        {arc, false, {}, {}, {r.min_x + radius, r.min_y + radius}, 180},
    };
    for (const Piece& piece : pieces) {
        if (distance <= piece.length || &piece == &pieces[7]) {
            const float along = std::min(distance, piece.length);
            if (piece.straight)
                return {piece.start.x + piece.direction.x * along, piece.start.y + piece.direction.y * along};
            return arc_point(piece.centre, piece.from_degrees, along);
        }
        distance -= piece.length;
    }
    return {r.min_x + radius, r.min_y};
}

void push_dotted_outline(ui::DrawList& list, const ScreenRect& r, const ui::UiRect& clip) {
    const float w = std::max(r.width(), 0.0f), h = std::max(r.height(), 0.0f);
    const float radius = std::min({w / 2, 10.0f, h / 2});
    const float perimeter = 4 * radius * std::numbers::pi_v<float> / 2 + 2 * std::max(w - 2 * radius, 0.0f) +
                            2 * std::max(h - 2 * radius, 0.0f);
    // A chain seen far larger than the window, as huge frames in a file make it, would otherwise take a dot for
    // every 7 points of an outline of any length; only the dots in sight are drawn.
    constexpr int max_dots = 1 << 16;
    constexpr float dot_radius = 2.4f;
    const int dots = std::clamp(round_to<int>(perimeter / 7), 8, max_dots);
    for (int i = 0; i < dots; ++i) {
        const Position p = outline_point(r, radius, perimeter * static_cast<float>(i) / static_cast<float>(dots));
        if (p.x < clip.x0 - dot_radius || p.x > clip.x1 + dot_radius || p.y < clip.y0 - dot_radius ||
            p.y > clip.y1 + dot_radius)
            continue;
        push_ellipse(list, square_around(p, dot_radius), clip, chain_dot);
    }
}

} // namespace

void draw_composition_links(OverlayContext& context) {
    const std::vector<ProjectID> none;
    const auto& excluded = context.reorder ? context.reorder->order : none;
    for (const auto& [id, project] : context.scene.projects) {
        if (!project.next_project || std::ranges::find(excluded, *project.next_project) != excluded.end()) continue;
        const Project* target = context.scene.projects.find(*project.next_project);
        if (!target) continue;
        push_link_arrow(context.list(), project_screen_rect(project, context.state.view, context.centre),
                        project_screen_rect(*target, context.state.view, context.centre), context.clip);
    }
}

void draw_project_frames(OverlayContext& context) {
    std::vector<ProjectID> order = project_ids_in_order(context.scene);
    if (context.reorder) {
        std::erase(order, context.reorder->dragged);
        order.push_back(context.reorder->dragged);
    }
    ui::DrawList& list = context.list();
    const ui::UiRect& clip = context.clip;
    for (const ProjectID id : order) {
        const Project* project = context.scene.projects.find(id);
        invariant(project != nullptr, "no entry found for key");
        const ScreenRect rect =
            display_rect(context, id).value_or(project_screen_rect(*project, context.state.view, context.centre));
        if (!intersects(rect, clip)) continue;
        context.output.project_views.push_back(
            {.project = id, .view_key = id.uuid, .rect = rect, .clip = context.input.canvas_rect});
        const auto chain = composition_chain_of(context.scene, id);
        const bool has3d = !project->entities_3d.empty();
        const float x0 = rect.min_x, y0 = rect.min_y, x1 = rect.max_x, y1 = rect.max_y;
        const int buttons = 2 + (chain ? 1 : 0) + (has3d ? 1 : 0);
        const float w = std::max(x1 - x0, 0.0f);
        const float label_width = std::max(w - 20.0f * buttons - 8, 0.0f);
        push_text(list, fitted_name(context, project->name, label_width), context.label_colour, name_label_size,
                  name_label_line_height, {x0 + 24, y0 - 24, x0 + 24 + label_width, y0 - 4}, clip);
        push_play_button(list, x0, y0, clip);
        push_fit_button(list, x1, y0, clip);
        if (has3d) push_3d_button(list, chain ? x1 - 60 : x1 - 40, y0, clip);
        if (chain) push_chain_grip(list, x1, y0, clip);
        if (shows_plus_button(context, id, *project)) push_plus_button(list, x1, y0, y1, clip);
        if (context.is_emphasised(SelectionItem{id})) {
            const auto* primary = std::get_if<ProjectID>(&context.inputs.primary);
            const bool handles =
                context.single_emphasised() && context.inputs.primary_editable && primary && *primary == id;
            push_selection_box(list, rect, clip, handles);
        }
    }
}

void draw_composition_chains(OverlayContext& context) {
    if (context.reorder) return;
    ui::DrawList& list = context.list();
    const ui::UiRect& clip = context.clip;
    for (const CompositionChainFrame& chain :
         composition_chain_frames(context.scene, context.state.view, context.centre)) {
        if (!intersects(chain.frame, clip) && !intersects(chain.label, clip)) continue;
        push_dotted_outline(list, chain.frame, clip);
        const ScreenRect& l = chain.label;
        const float label_height = std::max(l.max_y - l.min_y, 0.0f);
        const float mid = (l.min_y + l.max_y) / 2;
        push_rounded_box(list, {l.min_x, mid - 5, l.min_x + 10, mid + 5}, clip, 2.5f, ui::transparent,
                         ui::Border{chain_dot, 1.5f});
        push_text(list, "Composition", context.inputs.dark_theme ? chain_label_dark : chain_label_light, 14,
                  label_height,
                  {l.min_x + 17, l.min_y, l.min_x + 17 + std::max(std::max(l.max_x - l.min_x, 0.0f) - 17, 0.0f),
                   l.min_y + label_height},
                  clip);
    }
}

void draw_marks(OverlayContext& context) {
    const float zoom = context.state.view.zoom;
    for (const auto& [id, mark] : context.scene.marks) {
        const Position p = context.state.view.to_screen(mark.position, context.centre);
        push_text(context.list(), mark.name, context.label_colour, std::clamp(mark.size * zoom, 8.0f, 96.0f),
                  std::clamp(mark.size * 1.25f * zoom, 10.0f, 120.0f), {p.x, p.y, p.x + 300, p.y + mark.size * 1.4f},
                  context.clip);
        if (!context.is_emphasised(SelectionItem{id})) continue;
        const float chars = static_cast<float>(utf8::character_count(mark.name));
        const auto* primary = std::get_if<MarkID>(&context.inputs.primary);
        const bool handles =
            context.single_emphasised() && context.inputs.primary_editable && primary && *primary == id;
        push_selection_box(context.list(),
                           {p.x, p.y, p.x + std::max(zoom * mark.size * chars * 0.55f, 12.0f), p.y + mark.size * 1.3f},
                           context.clip, handles);
    }
}

} // namespace corvane::editor_canvas
