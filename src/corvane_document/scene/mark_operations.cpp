#include "corvane_document/scene/operation_plan.hpp"
#include "corvane_document/types/number_rules.hpp"

namespace corvane::document {
namespace {

using enum SceneOperationError::Kind;

SceneResult<const Mark*> require_mark(const Scene& scene, MarkID id) {
    const Mark* mark = scene.marks.find(id);
    if (!mark) return refuse(MarkNotFound, id);
    return mark;
}

} // namespace

OperationPlan plan(const Scene& scene, const AddMark& operation) {
    if (scene.marks.contains(operation.id)) return refuse(MarkAlreadyExists, operation.id);
    if (!is_finite(operation.position)) return refuse(InvalidMark, operation.id);
    return RemoveMark{operation.id};
}

void commit(Scene& scene, AddMark& operation) {
    scene.marks.insert(operation.id, Mark{std::move(operation.name), operation.position});
}

OperationPlan plan(const Scene& scene, const RemoveMark& operation) {
    const auto index = scene.marks.index_of(operation.id);
    if (!index) return std::nullopt;
    return InsertMark{operation.id, scene.marks.at(operation.id), *index};
}

void commit(Scene& scene, RemoveMark& operation) { scene.marks.erase(operation.id); }

// Puts back a mark as its removal found it, so it takes any mark that a file can hold, one of no size included:
// refusing it would leave the removal without a way back, and the history would drop the removal.
OperationPlan plan(const Scene& scene, const InsertMark& operation) {
    if (scene.marks.contains(operation.id)) return refuse(MarkAlreadyExists, operation.id);
    if (!is_finite(operation.mark.position) || !std::isfinite(operation.mark.size))
        return refuse(InvalidMark, operation.id);
    return RemoveMark{operation.id};
}

void commit(Scene& scene, InsertMark& operation) {
    scene.marks.insert_at(operation.index, operation.id, std::move(operation.mark));
}

OperationPlan plan(const Scene& scene, const MoveMark& operation) {
    if (!is_finite(operation.position)) return refuse(InvalidMark, operation.id);
    const Mark* mark = CORVANE_TRY(require_mark(scene, operation.id));
    return MoveMark{operation.id, mark->position};
}

void commit(Scene& scene, MoveMark& operation) { scene.marks.at(operation.id).position = operation.position; }

OperationPlan plan(const Scene& scene, const ResizeMark& operation) {
    // Any size that a file can hold, so that resizing a mark of no size can be undone.
    if (!std::isfinite(operation.size)) return refuse(InvalidMark, operation.id);
    const Mark* mark = CORVANE_TRY(require_mark(scene, operation.id));
    return ResizeMark{operation.id, mark->size};
}

void commit(Scene& scene, ResizeMark& operation) { scene.marks.at(operation.id).size = operation.size; }

OperationPlan plan(const Scene& scene, const RenameMark& operation) {
    const Mark* mark = CORVANE_TRY(require_mark(scene, operation.id));
    return RenameMark{operation.id, mark->name};
}

void commit(Scene& scene, RenameMark& operation) { scene.marks.at(operation.id).name = std::move(operation.name); }

} // namespace corvane::document
