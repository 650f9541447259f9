#include "corvane_editor_canvas/picking/composition_frames.hpp"

#include "corvane_document/scene/composition.hpp"
#include "corvane_editor_canvas/picking/chrome_hit_test.hpp"

#include <algorithm>

namespace corvane::editor_canvas {
namespace {

using namespace document;

constexpr float chain_margin = 18, label_rise = 24;

/// The project that links to `id`; none when no project does.
std::optional<ProjectID> predecessor(const ProjectMap& projects, ProjectID id) {
    for (const auto& [other, project] : projects)
        if (project.next_project == id) return other;
    return std::nullopt;
}

/// Walks back to the head; none once the walk is longer than the scene.
std::optional<ProjectID> chain_head(const ProjectMap& projects, ProjectID id, std::size_t* members = nullptr) {
    std::size_t count = 1;
    ProjectID current = id;
    while (const auto before = predecessor(projects, current)) {
        if (++count > projects.size()) return std::nullopt;
        current = *before;
    }
    if (members) *members = count;
    return current;
}

} // namespace

std::vector<ProjectID> project_ids_in_order(const Scene& scene) {
    std::vector<ProjectID> ids;
    ids.reserve(scene.projects.size());
    for (const auto& [id, project] : scene.projects) ids.push_back(id);
    return ids;
}

std::optional<std::vector<ProjectID>> composition_chain_of(const Scene& scene, ProjectID id) {
    const ProjectMap& projects = scene.projects;
    if (!projects.find(id)) return std::nullopt;
    const auto head = chain_head(projects, id);
    if (!head) return std::nullopt;
    std::vector<ProjectID> chain;
    for (std::optional<ProjectID> current = head; current;) {
        const Project* project = projects.find(*current);
        if (!project) break;
        if (chain.size() == projects.size()) return std::nullopt;
        chain.push_back(*current);
        current = project->next_project;
    }
    if (chain.size() < 2 || std::ranges::find(chain, id) == chain.end()) return std::nullopt;
    return chain;
}

std::vector<CompositionChainFrame> composition_chain_frames(const Scene& scene, const CanvasView& view,
                                                            Position canvas_centre) {
    std::vector<CompositionChainFrame> frames;
    if (!validate_project_chain(scene)) return frames;
    const ProjectMap& projects = scene.projects;
    for (const auto& [end_id, end] : projects) {
        if (end.next_project) continue;
        std::size_t members = 0;
        const auto head = chain_head(projects, end_id, &members);
        if (!head || members < 2) continue;
        std::optional<ScreenRect> united;
        bool complete = true;
        for (std::optional<ProjectID> current = head; current;) {
            const Project* project = projects.find(*current);
            if (!project) {
                complete = false;
                break;
            }
            ScreenRect rect = project_screen_rect(*project, view, canvas_centre);
            rect.min_y -= label_rise;
            if (!united) united = rect;
            united->min_x = std::min(united->min_x, rect.min_x), united->min_y = std::min(united->min_y, rect.min_y);
            united->max_x = std::max(united->max_x, rect.max_x), united->max_y = std::max(united->max_y, rect.max_y);
            current = project->next_project;
        }
        if (!complete || !united) continue;
        const ScreenRect frame{united->min_x - chain_margin, united->min_y - chain_margin, united->max_x + chain_margin,
                               united->max_y + chain_margin};
        frames.push_back({*head, frame, {frame.min_x + 4, frame.min_y - 28, frame.min_x + 148, frame.min_y - 4}});
    }
    return frames;
}

} // namespace corvane::editor_canvas
