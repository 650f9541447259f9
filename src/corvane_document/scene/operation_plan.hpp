#pragma once

#include "corvane_document/scene/refusal.hpp"
#include "corvane_document/scene/scene_operation.hpp"

#include <optional>

namespace corvane::document {

// Like a project edit, an operation is first planned, which makes every check, and then committed, which cannot fail.

/// A refusal, or else the inverse of the operation when it has one.
using OperationPlan = SceneResult<std::optional<SceneOperation>>;

OperationPlan plan(const Scene& scene, const AddProject& operation);
OperationPlan plan(const Scene& scene, const RemoveProject& operation);
OperationPlan plan(const Scene& scene, const InsertProject& operation);
OperationPlan plan(const Scene& scene, const AppendLinkedProject& operation);
OperationPlan plan(const Scene& scene, const RemoveLinkedProject& operation);
OperationPlan plan(const Scene& scene, const ReorderComposition& operation);
OperationPlan plan(const Scene& scene, const RestoreComposition& operation);
OperationPlan plan(const Scene& scene, const TranslateProjects& operation);
OperationPlan plan(const Scene& scene, const ArrangeProjects& operation);
OperationPlan plan(const Scene& scene, const SetProjectFrames& operation);
OperationPlan plan(const Scene& scene, const SetProjectBackgroundColor& operation);
OperationPlan plan(const Scene& scene, const SetProjectBackground& operation);
OperationPlan plan(const Scene& scene, const SetProjectClipToBounds& operation);
OperationPlan plan(const Scene& scene, const MoveProjectToEnd& operation);
OperationPlan plan(const Scene& scene, const MoveProjectToIndex& operation);
OperationPlan plan(const Scene& scene, const RenameProject& operation);
OperationPlan plan(const Scene& scene, const ReplaceProject& operation);
OperationPlan plan(const Scene& scene, const AddMark& operation);
OperationPlan plan(const Scene& scene, const RemoveMark& operation);
OperationPlan plan(const Scene& scene, const InsertMark& operation);
OperationPlan plan(const Scene& scene, const MoveMark& operation);
OperationPlan plan(const Scene& scene, const ResizeMark& operation);
OperationPlan plan(const Scene& scene, const RenameMark& operation);

void commit(Scene& scene, AddProject& operation);
void commit(Scene& scene, RemoveProject& operation);
void commit(Scene& scene, InsertProject& operation);
void commit(Scene& scene, AppendLinkedProject& operation);
void commit(Scene& scene, RemoveLinkedProject& operation);
void commit(Scene& scene, ReorderComposition& operation);
void commit(Scene& scene, RestoreComposition& operation);
void commit(Scene& scene, TranslateProjects& operation);
void commit(Scene& scene, ArrangeProjects& operation);
void commit(Scene& scene, SetProjectFrames& operation);
void commit(Scene& scene, SetProjectBackgroundColor& operation);
void commit(Scene& scene, SetProjectBackground& operation);
void commit(Scene& scene, SetProjectClipToBounds& operation);
void commit(Scene& scene, MoveProjectToEnd& operation);
void commit(Scene& scene, MoveProjectToIndex& operation);
void commit(Scene& scene, RenameProject& operation);
void commit(Scene& scene, ReplaceProject& operation);
void commit(Scene& scene, AddMark& operation);
void commit(Scene& scene, RemoveMark& operation);
void commit(Scene& scene, InsertMark& operation);
void commit(Scene& scene, MoveMark& operation);
void commit(Scene& scene, ResizeMark& operation);
void commit(Scene& scene, RenameMark& operation);

} // namespace corvane::document
