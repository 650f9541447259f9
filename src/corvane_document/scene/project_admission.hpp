#pragma once

#include "corvane_document/scene/scene.hpp"
#include "corvane_document/scene/scene_operation_error.hpp"

namespace corvane::document {

/// Checks a whole project on its way into the scene against everything that opening a file would refuse.
///
/// Cheap enough to run on every step of a drag: payloads, timelines and definitions that the scene already holds
/// were checked when they came in, and are not looked at again.
SceneResult<void> validate_incoming_project(const Scene& scene, ProjectID id, const Project& project);

} // namespace corvane::document
