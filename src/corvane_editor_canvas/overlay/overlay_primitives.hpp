#pragma once

#include "corvane_document/project/project.hpp"
#include "corvane_editor_canvas/canvas_state.hpp"
#include "corvane_editor_canvas/canvas_view.hpp"
#include "corvane_ui/paint/draw_list.hpp"

#include <array>
#include <optional>
#include <span>
#include <string>
#include <vector>

// The shapes every canvas overlay is made of, as draw primitives in window points. Their sizes never follow the
// zoom, and each is clipped to the rectangle it is given.

namespace corvane::editor_canvas {

inline constexpr ui::Rgba accent{1, 138 / 255.0f, 56 / 255.0f, 1};
inline constexpr ui::Rgba accent_glow{1, 138 / 255.0f, 56 / 255.0f, 0.16f};
inline constexpr ui::Rgba handle_white{1, 1, 1, 1};
inline constexpr ui::Rgba control_line_grey{0.52f, 0.58f, 0.62f, 0.9f};

ui::UiRect to_ui(const ScreenRect& rect);
ui::UiVec2 to_ui(document::Position point);

void push_line(ui::DrawList& list, const ui::UiRect& clip, ui::Rgba colour, document::Position from,
               document::Position to, float width);
void push_box(ui::DrawList& list, ui::UiRect rect, const ui::UiRect& clip, ui::Rgba fill,
              std::optional<ui::Border> border = std::nullopt, std::optional<ui::Shadow> shadow = std::nullopt);
void push_rounded_box(ui::DrawList& list, ui::UiRect rect, const ui::UiRect& clip, float radius, ui::Rgba fill,
                      std::optional<ui::Border> border = std::nullopt, std::optional<ui::Shadow> shadow = std::nullopt);
void push_ellipse(ui::DrawList& list, ui::UiRect rect, const ui::UiRect& clip, ui::Rgba fill,
                  std::optional<ui::Border> border = std::nullopt);
void push_text(ui::DrawList& list, std::string text, ui::Rgba colour, float size, float line_height, ui::UiRect rect,
               const ui::UiRect& clip, bool centred = false);
/// The dark, faintly edged plate under a label that must read on a light frame as on a dark one.
void push_label_plate(ui::DrawList& list, ui::UiRect rect, const ui::UiRect& clip);
/// A square of `size` points centred on `centre`.
ui::UiRect square_around(document::Position centre, float size);

/// Lines round the points and back to the first, 1.5 points wide in the accent colour.
void push_closed_outline(ui::DrawList& list, std::span<const document::Position> points, const ui::UiRect& clip);
/// The gap between two projects side by side, in points, from which their arrow has its full size; below it the
/// arrow shrinks with the gap, and below the least gap it is left out.
inline constexpr float link_arrow_full_gap = 30, link_arrow_least_gap = 18;
/// From the right edge of `from` to the left edge of `to`, with a head at `to`; sized to the gap while `to` lies
/// right of `from`.
void push_link_arrow(ui::DrawList& list, const ScreenRect& from, const ScreenRect& to, const ui::UiRect& clip);
/// The accent box with its glow, and with handles its eight resize handles in handle order.
void push_selection_box(ui::DrawList& list, const ScreenRect& rect, const ui::UiRect& clip, bool handles);
void push_handle_squares(ui::DrawList& list, const std::array<document::Position, 8>& points, const ui::UiRect& clip,
                         bool round);
/// The node markers and control handles of a path shape placed by `world` in a project whose frame starts at
/// `frame_origin`; the selected node is filled.
void push_path_node_handles(ui::DrawList& list, const CanvasState& state, const ui::UiRect& clip,
                            const document::Transform& world, const std::vector<document::PathSubpath>& contours,
                            document::Position frame_origin, document::Position canvas_centre);
/// The projected hull of a 3D entity the camera shows, else its screen quad; `entity` carries its world transform.
std::vector<document::Position> entity_outline_points(document::EntityID id, const document::Entity& entity,
                                                      const document::Project& project, const CanvasView& view,
                                                      document::Position canvas_centre);
/// A closed loop through the points, each segment drawn when both of its ends project; nothing for fewer than two.
void push_projected_polyline(ui::DrawList& list, const document::Project& project,
                             std::span<const document::Vector3> points, float width, ui::Rgba colour,
                             const ui::UiRect& clip, document::Position canvas_centre, const CanvasView& view);
/// A frame point of a project on screen.
document::Position frame_point_to_screen(const document::Project& project, document::Position point,
                                         const CanvasView& view, document::Position canvas_centre);

} // namespace corvane::editor_canvas
