#include "corvane_document/scene/composition.hpp"

#include "corvane_document/scene/refusal.hpp"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace corvane::document {
namespace {

using enum ProjectLinkError::Kind;
using enum SceneOperationError::Kind;

Result<void, ProjectLinkError> validate_link_targets(const ProjectMap& projects) {
    std::unordered_map<ProjectID, ProjectID> linked_from;
    for (const auto& [id, project] : projects) {
        if (!project.next_project) continue;
        const ProjectID target = *project.next_project;
        if (!projects.contains(target)) return fail(ProjectLinkError{MissingTarget, id, target});
        const auto [link, is_first] = linked_from.try_emplace(target, id);
        if (!is_first) return fail(ProjectLinkError{LinkedFromTwo, link->second, target, id});
    }
    return {};
}

/// No project has two predecessors here, so a walk can only come round to the project that it started from.
Result<void, ProjectLinkError> validate_no_cycles(const ProjectMap& projects) {
    std::unordered_set<ProjectID> visited;
    for (const ProjectID start : projects.keys()) {
        for (std::optional current = start; current && visited.insert(*current).second;) {
            current = projects.at(*current).next_project;
            if (current == start) return fail(ProjectLinkError{ChainCycle, start});
        }
    }
    return {};
}

SceneResult<void> validate_insertion_before(const Scene& scene, ProjectID id, ProjectID next,
                                            std::optional<ProjectID> predecessor) {
    if (!scene.projects.contains(next)) return refuse(ProjectLinkError{MissingTarget, id, next});
    if (project_predecessor(scene, next) != predecessor) return refuse(ProjectLinkError{LinkPreconditionFailed, next});
    return {};
}

SceneResult<void> validate_insertion_at_tail(const Scene& scene, ProjectID predecessor) {
    const Project* tail = scene.projects.find(predecessor);
    if (!tail) return refuse(ProjectNotFound, predecessor);
    if (tail->next_project) return refuse(ProjectLinkError{LinkPreconditionFailed, predecessor});
    return {};
}

} // namespace

Result<void, ProjectLinkError> validate_project_chain(const ProjectMap& projects) {
    CORVANE_TRY(validate_link_targets(projects));
    return validate_no_cycles(projects);
}

Result<void, ProjectLinkError> validate_project_chain(const Scene& scene) {
    return validate_project_chain(scene.projects);
}

SceneResult<void> require_valid_chains(const Scene& scene) {
    if (const auto chains = validate_project_chain(scene); !chains) return refuse(chains.error());
    return {};
}

std::optional<ProjectID> project_predecessor(const Scene& scene, ProjectID id) {
    for (const auto& [candidate, project] : scene.projects)
        if (project.next_project == id) return candidate;
    return std::nullopt;
}

std::vector<ProjectID> composition_containing(const Scene& scene, ProjectID id) {
    std::unordered_map<ProjectID, ProjectID> predecessors;
    for (const auto& [source, project] : scene.projects)
        if (project.next_project) predecessors.try_emplace(*project.next_project, source);

    // Each link is used up on the way back, and each project listed once, so broken links cannot trap either walk.
    ProjectID root = id;
    while (const auto link = predecessors.extract(root)) root = link.mapped();

    std::vector<ProjectID> chain;
    std::unordered_set<ProjectID> listed;
    for (std::optional current = root;
         current && scene.projects.contains(*current) && listed.insert(*current).second;) {
        chain.push_back(*current);
        current = scene.projects.at(*current).next_project;
    }
    return scene.projects.contains(id) ? chain : std::vector<ProjectID>{};
}

SceneResult<std::vector<ProjectFrame>> composition_chain_from(const Scene& scene, ProjectID id) {
    CORVANE_TRY(require_valid_chains(scene));
    if (!scene.projects.contains(id)) return refuse(ProjectNotFound, id);
    std::vector<ProjectFrame> chain;
    for (std::optional current = id; current;) {
        const Project& project = scene.projects.at(*current);
        if (!is_valid_frame(project.frame)) return refuse(InvalidProjectFrame, *current);
        chain.push_back({*current, project.frame});
        current = project.next_project;
    }
    return chain;
}

SceneResult<void> validate_insert_project(const Scene& scene, ProjectID id, const Project& project,
                                          std::optional<ProjectID> predecessor) {
    CORVANE_TRY(require_valid_chains(scene));
    if (scene.projects.contains(id)) return refuse(ProjectAlreadyExists, id);
    if (!is_valid_frame(project.frame)) return refuse(InvalidProjectFrame, id);
    if (project.next_project == id || predecessor == id) return refuse(ProjectLinkError{ChainCycle, id});
    if (project.next_project) return validate_insertion_before(scene, id, *project.next_project, predecessor);
    if (predecessor) return validate_insertion_at_tail(scene, *predecessor);
    return {};
}

SceneResult<std::vector<ProjectID>> validate_composition_order(const Scene& scene, std::span<const ProjectID> order) {
    CORVANE_TRY(require_valid_chains(scene));
    if (order.size() < 2) return refuse(ProjectLinkError{ReorderNotComposition});
    for (const ProjectID id : order)
        if (!scene.projects.contains(id)) return refuse(ProjectNotFound, id);
    const std::unordered_set<ProjectID> listed(order.begin(), order.end());
    if (listed.size() != order.size()) return refuse(ProjectLinkError{ReorderNotComposition});
    std::vector<ProjectID> chain = composition_containing(scene, order.front());
    if (std::unordered_set(chain.begin(), chain.end()) != listed)
        return refuse(ProjectLinkError{ReorderNotComposition});
    return chain;
}

SceneResult<void> validate_project_frames(const Scene& scene, std::span<const ProjectFrame> frames) {
    if (frames.empty()) return refuse(ProjectLinkError{EmptyFrameRestore});
    std::unordered_set<ProjectID> listed;
    for (const auto& [id, frame] : frames) {
        if (!listed.insert(id).second) return refuse(ProjectLinkError{LinkPreconditionFailed, id});
        if (!scene.projects.contains(id)) return refuse(ProjectNotFound, id);
        if (!is_valid_frame(frame)) return refuse(InvalidProjectFrame, id);
    }
    return {};
}

SceneResult<void> validate_restore_composition(const Scene& scene, std::span<const ProjectID> order,
                                               std::span<const ProjectFrame> frames) {
    CORVANE_TRY(validate_composition_order(scene, order));
    CORVANE_TRY(validate_project_frames(scene, frames));
    if (!std::ranges::is_permutation(order, frames, {}, {}, &ProjectFrame::id))
        return refuse(ProjectLinkError{ReorderNotComposition});
    return {};
}

Position clear_of_frames(std::span<const Frame> frames, Position wanted, Size size, float gap) {
    const auto overlaps = [](float min_a, float max_a, float min_b, float max_b) {
        return min_a < max_b && min_b < max_a;
    };
    // The frames level with the new one, left to right: moved past one, the new frame is past every one before it.
    std::vector<const Frame*> level;
    for (const Frame& frame : frames)
        if (overlaps(wanted.y, wanted.y + size.height, frame.min.y, frame.max.y)) level.push_back(&frame);
    std::ranges::sort(level, [](const Frame* a, const Frame* b) { return a->min.x < b->min.x; });
    Position corner = wanted;
    for (const Frame* frame : level) {
        if (frame->min.x >= corner.x + size.width) break;
        if (overlaps(corner.x, corner.x + size.width, frame->min.x, frame->max.x)) corner.x = frame->max.x + gap;
    }
    return corner;
}

} // namespace corvane::document
