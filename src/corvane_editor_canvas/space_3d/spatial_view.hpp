#pragma once

#include "corvane_editor_canvas/canvas_state.hpp"

#include <optional>

// The 3D view of one project: entering and leaving it, the copy of the scene it shows, its picture-in-picture inset,
// and the moves of its orbit camera. The orbit camera is the canvas's own and never changes the document.

namespace corvane::editor_canvas {

/// Opens the view on a project that holds something in 3D; false, changing nothing, otherwise.
bool enter_spatial_view(CanvasState& state, const document::ProjectMap& projects, document::ProjectID project,
                        IdSource& ids);
/// Closes the view and gives the 2D view back; false when none was open.
bool exit_spatial_view(CanvasState& state);

/// The scene as the 3D view shows it: its project alone, through the orbit camera, with only what is in 3D.
document::Scene spatial_preview_scene(const document::Scene& scene, const SpatialView& view);

/// Where the inset shows the project through its own camera, in the top-right corner of `visible`.
ScreenRect spatial_inset_rect(const ScreenRect& visible, const document::Frame& frame);

/// Every value finite, a field of view of 1 to 179 degrees, 0 < near < far <= 1,000,000.
bool is_valid_spatial_camera(const document::Camera3d& camera);

/// Moves the orbit camera towards or away from its target by `factor`, between 1 and 500,000 units from it.
void dolly_spatial_camera(CanvasState& state, float factor);
/// Slides the camera and its target across the view.
document::Camera3d pan_camera(const document::Camera3d& camera, float dx, float dy);
/// Turns the camera about its target: left and right about the vertical, up and down short of the poles.
document::Camera3d orbit_camera(const document::Camera3d& camera, float dx, float dy);
/// Adopts a moved orbit camera when it is valid, looks somewhere and differs from the current one.
bool store_spatial_camera(CanvasState& state, const document::Camera3d& camera);

/// The next camera generation: after the largest value, and from 0, it is 1.
std::uint64_t next_camera_generation(std::uint64_t generation);

} // namespace corvane::editor_canvas
