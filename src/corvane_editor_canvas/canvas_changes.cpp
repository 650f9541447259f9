#include "corvane_editor_canvas/canvas_changes.hpp"

namespace corvane::editor_canvas {
namespace {

using namespace document;

class CommandList {
public:
    void merged(SceneOperation operation) { commands_.push_back(history::Record{std::move(operation)}); }
    void separate(SceneOperation operation) { commands_.push_back(history::RecordSeparate{std::move(operation)}); }
    void merged_edit(ProjectID project, ProjectEdit edit) { merged(EditProject{project, std::move(edit)}); }
    void separate_edit(ProjectID project, ProjectEdit edit) { separate(EditProject{project, std::move(edit)}); }
    void commit() { commands_.push_back(history::Commit{}); }
    void apply(SceneOperation operation) { commands_.push_back(history::Apply{std::move(operation)}); }
    std::vector<history::HistoryCommand> take() { return std::move(commands_); }

private:
    std::vector<history::HistoryCommand> commands_;
};

} // namespace

std::vector<history::HistoryCommand> canvas_changes_to_operations(const CanvasChanges& changes) {
    CommandList out;
    if (const auto& move = changes.project_translation) out.merged(TranslateProjects{move->project, move->origin});
    if (const auto& frame = changes.project_frame) out.merged(ArrangeProjects{frame->project, frame->frame});
    if (const auto& mark = changes.mark_move) out.merged(MoveMark{mark->mark, mark->position});
    for (const auto& change : changes.entity_transforms)
        out.merged_edit(change.project, SetEntityTransform{change.entity, change.transform});
    for (const auto& change : changes.entity_3d_states)
        out.merged_edit(change.project, SetEntity3d{change.entity, change.state});
    for (const auto& change : changes.light_updates)
        out.merged_edit(change.project, UpdateLight{change.light, change.value});
    for (const auto& change : changes.camera_updates) out.merged_edit(change.project, SetCamera3d{change.camera});
    for (const auto& change : changes.project_replacements) out.merged(ReplaceProject{change.project, change.value});
    for (const auto& change : changes.group_transforms)
        out.merged_edit(change.project, SetGroupTransform{change.group, change.transform});
    for (const auto& batch : changes.entity_transform_batches)
        out.merged_edit(batch.project, SetNodeTransforms{batch.transforms});
    for (const auto& change : changes.shape_resizes)
        out.merged_edit(change.project, SetShapeGeometryAndTransform{change.entity, change.geometry, change.transform});
    for (const auto& change : changes.geometry_updates)
        out.merged_edit(change.project, SetShapeGeometry{change.entity, change.geometry});
    for (const auto& change : changes.geometry_commits)
        out.separate_edit(change.project, SetShapeGeometry{change.entity, change.geometry});
    for (const auto& created : changes.created_entities)
        out.separate_edit(created.project, AddEntity{created.id, created.entity});
    for (const auto& deleted : changes.deleted_entities)
        out.separate_edit(deleted.project, RemoveEntity{deleted.entity});
    if (const auto& text = changes.text_commit) out.separate_edit(text->project, ReplaceText{text->entity, text->text});
    for (const auto& box : changes.text_boxes)
        out.merged_edit(box.project,
                        SetTextDisplaySizeAndTransform{box.entity, {box.width, box.height}, box.transform});
    if (changes.commit) out.commit();
    if (const auto& order = changes.composition_order) out.separate(ReorderComposition{*order});
    if (const auto& project = changes.raise_project) out.apply(MoveProjectToEnd{*project});
    return out.take();
}

} // namespace corvane::editor_canvas
