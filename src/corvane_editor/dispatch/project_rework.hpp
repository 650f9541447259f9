#pragma once

#include "corvane_editor/dispatch/edit_context.hpp"

#include <concepts>

namespace corvane::editor {

enum class ReworkOutcome : std::uint8_t {
    Recorded,
    Unchanged, ///< The rework left the project as it was; nothing is recorded.
    Refused,   ///< The rework gave up, or the document would not take its result.
    Missing,   ///< No such project.
};

enum class EmptyStep : std::uint8_t { Skip, Record };

/// A step of its own, or one that merges with the previous edit of the project, as a drag does.
enum class ReworkStep : std::uint8_t { Separate, Merged };

/// Copy, check, compare and record: `rework(project)` edits a copy of the project as the frame's earlier commands
/// leave it, and returns false to give up. A result that the document accepts and that differs from the project
/// becomes one undo step that replaces it.
template <std::invocable<document::Project&> Rework>
ReworkOutcome rework_project(EditContext& edit, document::ProjectID id, Rework&& rework,
                             EmptyStep empty_step = EmptyStep::Skip, ReworkStep step = ReworkStep::Separate) {
    const document::Project* current = edit.projected_project(id);
    if (!current) return ReworkOutcome::Missing;
    document::Project copy = *current;
    if (!rework(copy)) return ReworkOutcome::Refused;
    if (copy == *current && empty_step == EmptyStep::Skip) return ReworkOutcome::Unchanged;
    document::SceneOperation replace = document::ReplaceProject{id, std::move(copy)};
    if (!document::invert_scene_operation(edit.projected_scene(), replace)) return ReworkOutcome::Refused;
    if (step == ReworkStep::Merged) {
        edit.record(std::move(replace));
    } else {
        edit.record_separate(std::move(replace));
    }
    return ReworkOutcome::Recorded;
}

} // namespace corvane::editor
