#pragma once

#include "corvane_editor/operations/imports.hpp"

// Models, material textures and environments from files that the shell has read. Each change is one undo step.

namespace corvane::editor {

/// One mesh with its textures, each primitive carrying its material.
struct ImportedModel {
    std::string name;
    document::WireMesh mesh;
    std::vector<document::WireTexture> textures;
    std::vector<std::string> warnings;
};

/// The largest absolute coordinate on each axis over every vertex, about the model's own origin.
document::Vector3 model_half_extents(const std::vector<document::MeshPrimitive3d>& primitives);

/// One entity per primitive, centred in the selected project and scaled so that the model's largest half extent is
/// 35% of the frame's smaller side. Selects the last one.
bool add_imported_model_3d(EditorApplication& app, ImportedModel model);
/// `slot` is one of the material's texture names; the entity must have a 3D state.
bool assign_material_texture(EditorApplication& app, document::ProjectID project, document::EntityID entity,
                             std::string_view slot, document::WireTexture texture);
bool assign_environment_map(EditorApplication& app, document::ProjectID project, document::WireTexture texture);

} // namespace corvane::editor
