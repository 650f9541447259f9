#pragma once

#include "corvane_base/result.hpp"
#include "corvane_document/scene/scene.hpp"
#include "corvane_document/scene/scene_operation_error.hpp"

#include <optional>
#include <span>
#include <vector>

namespace corvane::document {

/// The space left between the projects of an arranged composition.
inline constexpr float composition_gap = 80;

struct ProjectFrame {
    ProjectID id;
    Frame frame;
    bool operator==(const ProjectFrame&) const = default;
};

/// `wanted` when a frame of `size` there covers none of `frames`; otherwise the first place further right, on the same
/// top, that covers none, `gap` past the frames in the way.
Position clear_of_frames(std::span<const Frame> frames, Position wanted, Size size, float gap);

/// The links form simple chains: every target exists, none is linked to twice, and there is no cycle.
Result<void, ProjectLinkError> validate_project_chain(const ProjectMap& projects);
Result<void, ProjectLinkError> validate_project_chain(const Scene& scene);
/// The same check, as the refusal of an operation.
SceneResult<void> require_valid_chains(const Scene& scene);

/// The first project, in scene order, that links to `id`.
std::optional<ProjectID> project_predecessor(const Scene& scene, ProjectID id);
/// The whole chain that `id` belongs to, from its root: just `id` when it is not linked, empty when it is missing.
std::vector<ProjectID> composition_containing(const Scene& scene, ProjectID id);
/// The project and those that follow it in its chain, with their frames.
SceneResult<std::vector<ProjectFrame>> composition_chain_from(const Scene& scene, ProjectID id);

/// Whether the id, frame and link of `project` let it into the scene after `predecessor`.
SceneResult<void> validate_insert_project(const Scene& scene, ProjectID id, const Project& project,
                                          std::optional<ProjectID> predecessor);
/// `order` lists exactly the projects of one composition. Returns that composition in its current order.
SceneResult<std::vector<ProjectID>> validate_composition_order(const Scene& scene, std::span<const ProjectID> order);
SceneResult<void> validate_project_frames(const Scene& scene, std::span<const ProjectFrame> frames);
SceneResult<void> validate_restore_composition(const Scene& scene, std::span<const ProjectID> order,
                                               std::span<const ProjectFrame> frames);

} // namespace corvane::document
