#pragma once

#include "corvane_base/result.hpp"
#include "corvane_document/project/project.hpp"

// The rules that tie a record to the rest of its project.

namespace corvane::document {

/// The clip's timing, parameters and tracks are valid, and its target suits every property that it animates.
bool validate_animation_clip(const Project& project, const AnimationClip& clip);

Result<void, MediaAssetError> validate_project_media_tracks(const Project& project);

/// The camera, the render settings, every 3D state and every light.
Result<void, Project3dError> validate_project_3d(const Project& project);
/// The settings are in range and their environment texture is in the project.
Result<void, Project3dError> validate_render_settings_in(const Project& project, const RenderSettings3d& settings);
/// The state is in range, and the mesh and the textures that it names are in the project.
Result<void, Project3dError> validate_entity_3d_in(const Project& project, const Entity3d& state);
/// The entity's kind accepts the state, and the project holds whatever the state names.
bool can_carry_3d_state(const Project& project, const Entity& entity, const std::optional<Entity3d>& state);

} // namespace corvane::document
