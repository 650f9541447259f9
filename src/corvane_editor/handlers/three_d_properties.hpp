#pragma once

#include "corvane_editor/dispatch/edit_context.hpp"
#include "corvane_intent/three_d.hpp"

// An entity's 3D state and material, the lights, the camera and the render settings of a project.

namespace corvane::editor {

void handle(const intent::SetEntity3dProperties& intent, EditContext& edit);
void handle(const intent::SetCamera3dProperties& intent, EditContext& edit);
void handle(const intent::SetRenderSettings3d& intent, EditContext& edit);
void handle(const intent::SetLight3dProperties& intent, EditContext& edit);
void handle(const intent::RemoveLight3d& intent, EditContext& edit);

} // namespace corvane::editor
