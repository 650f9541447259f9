#pragma once

#include "corvane_editor/dispatch/edit_context.hpp"
#include "corvane_intent/entity.hpp"
#include "corvane_intent/three_d.hpp"

// New shapes, texts, 3D solids and lights, each with fixed defaults placed from the project's frame.

namespace corvane::editor {

inline constexpr document::Color default_object_blue{0.25f, 0.52f, 0.94f, 1};

/// The size of a new 2D object in a frame of this size, and where it is centred.
document::Size default_2d_size(document::Size frame);
/// The size of a new 3D object's box before it is made square or given the kind's proportions.
document::Size default_3d_size(document::Size frame);

/// Points the camera down at the frame from the distance at which a 45-degree view just spans its height.
void switch_camera_on(document::Project& project);

void handle(const intent::AddPrimitive& intent, EditContext& edit);
void handle(const intent::Add3dPrimitive& intent, EditContext& edit);
void handle(const intent::AddLight3d& intent, EditContext& edit);

} // namespace corvane::editor
