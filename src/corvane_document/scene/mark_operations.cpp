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

OperationPlan plan_new_mark(const Scene& scene, MarkID id, Position position, float size) {
    if (scene.marks.contains(id)) return refuse(MarkAlreadyExists, id);
    if (!is_finite(position) || !is_finite_and_positive(size)) return refuse(InvalidMark, id);
    return RemoveMark{id};
}

} // namespace

OperationPlan plan(const Scene& scene, const AddMark& operation) {
    return plan_new_mark(scene, operation.id, operation.position, default_mark_size);
}

void commit(Scene& scene, AddMark& operation) {
    scene.marks.insert(operation.id, Mark{std::move(operation.name), operation.position});
}

OperationPlan plan(const Scene& scene, const RemoveMark& operation) {
    const auto index = scene.marks.index_of(operation.id);
    if (!index) return std::nullopt;
    // A file can hold a mark of no size, which undo could not insert again.
    const Mark& mark = scene.marks.at(operation.id);
    if (!is_finite(mark.position) || !is_finite_and_positive(mark.size)) return std::nullopt;
    return InsertMark{operation.id, mark, *index};
}

void commit(Scene& scene, RemoveMark& operation) { scene.marks.erase(operation.id); }

OperationPlan plan(const Scene& scene, const InsertMark& operation) {
    return plan_new_mark(scene, operation.id, operation.mark.position, operation.mark.size);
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
    if (!is_finite_and_positive(operation.size)) return refuse(InvalidMark, operation.id);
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
