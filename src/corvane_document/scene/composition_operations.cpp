#include "corvane_document/scene/operation_plan.hpp"

#include <algorithm>

namespace corvane::document {
namespace {

using Frames = std::vector<ProjectFrame>;

Frames current_frames(const Scene& scene, const std::vector<ProjectID>& projects) {
    Frames frames;
    for (const ProjectID id : projects) frames.push_back({id, scene.projects.at(id).frame});
    return frames;
}

void set_frames(Scene& scene, const Frames& frames) {
    for (const auto& [id, frame] : frames) scene.projects.at(id).frame = frame;
}

void relink(Scene& scene, const std::vector<ProjectID>& order) {
    for (std::size_t index = 0; index + 1 < order.size(); ++index)
        scene.projects.at(order[index]).next_project = order[index + 1];
    scene.projects.at(order.back()).next_project.reset();
}

OperationPlan plan_relinking(const Scene& scene, const std::vector<ProjectID>& order) {
    const std::vector<ProjectID> chain = CORVANE_TRY(validate_composition_order(scene, order));
    return RestoreComposition{chain, current_frames(scene, chain)};
}

Frames laid_out(const Scene&, Frames chain, const TranslateProjects& operation) {
    const float dx = operation.position.x - chain.front().frame.min.x;
    const float dy = operation.position.y - chain.front().frame.min.y;
    for (auto& [id, frame] : chain)
        frame = {{frame.min.x + dx, frame.min.y + dy}, {frame.max.x + dx, frame.max.y + dy}};
    return chain;
}

/// Each project that follows goes 80 units right of the one before it, unless a frame outside the chain lies there:
/// then it moves on right past that frame, as a new project does, so that laying the chain out again never hides a
/// project under one of its members. Those after a moved one keep 80 units from the one before them.
Frames laid_out(const Scene& scene, Frames chain, const ArrangeProjects& operation) {
    std::vector<Frame> others;
    for (const auto& [id, project] : scene.projects)
        if (std::ranges::find(chain, id, &ProjectFrame::id) == chain.end()) others.push_back(project.frame);
    const Frame& first = operation.frame;
    const Size size = first.size();
    chain.front().frame = first;
    float shift = 0;
    for (std::size_t index = 1; index < chain.size(); ++index) {
        const float left =
            first.max.x + composition_gap + static_cast<float>(index - 1) * (first.width() + composition_gap) + shift;
        const Position corner = clear_of_frames(others, {left, first.min.y}, size, composition_gap);
        shift += corner.x - left;
        chain[index].frame = {corner, {corner.x + first.width(), first.min.y + first.height()}};
    }
    return chain;
}

/// Every new frame is checked, because those that follow can overflow where the first does not, and large
/// coordinates can round a frame's area away. The refusal names the project that the operation moves.
OperationPlan plan_layout(const Scene& scene, const auto& operation) {
    Frames chain = CORVANE_TRY(composition_chain_from(scene, operation.id));
    const Frames moved = laid_out(scene, chain, operation);
    if (!validate_project_frames(scene, moved))
        return refuse(SceneOperationError::Kind::InvalidProjectFrame, operation.id);
    return SetProjectFrames{std::move(chain)};
}

void commit_layout(Scene& scene, const auto& operation) {
    set_frames(scene, laid_out(scene, *composition_chain_from(scene, operation.id), operation));
}

} // namespace

OperationPlan plan(const Scene& scene, const ReorderComposition& operation) {
    return plan_relinking(scene, operation.order);
}

void commit(Scene& scene, ReorderComposition& operation) {
    Frames frames = current_frames(scene, composition_containing(scene, operation.order.front()));
    for (std::size_t index = 0; index < frames.size(); ++index) frames[index].id = operation.order[index];
    relink(scene, operation.order);
    set_frames(scene, frames);
}

OperationPlan plan(const Scene& scene, const RestoreComposition& operation) {
    CORVANE_TRY(validate_restore_composition(scene, operation.order, operation.frames));
    return plan_relinking(scene, operation.order);
}

void commit(Scene& scene, RestoreComposition& operation) {
    relink(scene, operation.order);
    set_frames(scene, operation.frames);
}

OperationPlan plan(const Scene& scene, const TranslateProjects& operation) { return plan_layout(scene, operation); }

void commit(Scene& scene, TranslateProjects& operation) { commit_layout(scene, operation); }

OperationPlan plan(const Scene& scene, const ArrangeProjects& operation) {
    if (!is_valid_frame(operation.frame)) return refuse(SceneOperationError::Kind::InvalidProjectFrame, operation.id);
    return plan_layout(scene, operation);
}

void commit(Scene& scene, ArrangeProjects& operation) { commit_layout(scene, operation); }

OperationPlan plan(const Scene& scene, const SetProjectFrames& operation) {
    CORVANE_TRY(validate_project_frames(scene, operation.frames));
    SetProjectFrames inverse = operation;
    for (auto& [id, frame] : inverse.frames) frame = scene.projects.at(id).frame;
    return inverse;
}

void commit(Scene& scene, SetProjectFrames& operation) { set_frames(scene, operation.frames); }

} // namespace corvane::document
