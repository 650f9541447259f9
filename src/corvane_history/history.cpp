#include "corvane_history/history.hpp"

#include "corvane_base/overloaded.hpp"
#include "corvane_history/generations.hpp"
#include "corvane_history/merging.hpp"

namespace corvane::history {
namespace {

using namespace document;

HistoryEntry entry_of(EditGroup group) {
    if (!group.latest) return std::move(group.first);
    return {std::move(group.latest->forward), std::move(group.first.inverse)};
}

void push_groups(EditedDocument& document, std::vector<EditGroup> groups, IdSource& ids) {
    for (EditGroup& group : groups) push_undo_entry(document.history, entry_of(std::move(group)), ids);
}

/// Applies `operation`, and gives the way back only when it took effect.
std::optional<HistoryEntry> apply_recorded(EditedDocument& document, SceneOperation operation) {
    auto inverse = invert_scene_operation(document.scene, operation);
    if (!inverse) return std::nullopt;
    SceneOperation forward = operation;
    if (!apply_document_operation(document, std::move(operation))) return std::nullopt;
    return HistoryEntry{std::move(forward), std::move(*inverse)};
}

void record(EditedDocument& document, SceneOperation operation, Instant now) {
    auto edit = apply_recorded(document, std::move(operation));
    if (!edit) return;
    EditHistory& history = document.history;
    // Every edit of a group has the kind and target of its first.
    if (history.pending && operations_merge(history.pending->first.forward, edit->forward)) {
        // A translation moves the frames by their distance from the position, which the steps of a drag round one
        // by one; the latest step replayed over the frames before the first would round otherwise. The group
        // redoes to the frames its steps left.
        if (std::holds_alternative<TranslateProjects>(edit->forward))
            if (auto left = invert_scene_operation(document.scene, history.pending->first.inverse))
                edit->forward = std::move(*left);
        history.pending->latest = std::move(*edit);
        history.pending->last_edit_at = now;
        return;
    }
    if (history.pending) history.closed.push_back(std::move(*history.pending));
    history.pending = EditGroup{std::move(*edit), std::nullopt, now};
}

void record_separate(EditedDocument& document, SceneOperation operation, IdSource& ids) {
    commit_history_groups(document, ids);
    if (auto edit = apply_recorded(document, std::move(operation))) push_undo_entry(document.history, *edit, ids);
}

/// Moves the newest step of `from` onto `to` and applies the operation that `pick` chooses of it. The step's other
/// operation becomes the way back to the scene just before, since what is applied without a step of its own (a
/// selected project raised to the top) may have changed the scene since the step was recorded, and going back by
/// the old way would not find it as it is.
void step(EditedDocument& document, HistoryStack& from, HistoryStack& to, SceneOperation HistoryEntry::*pick,
          SceneOperation HistoryEntry::*back) {
    if (from.empty()) return;
    to.push_back(std::move(from.back()));
    from.pop_back();
    HistoryEntry& entry = to.back().second;
    auto way_back = invert_scene_operation(document.scene, entry.*pick);
    if (apply_document_operation(document, entry.*pick) && way_back) entry.*back = std::move(*way_back);
}

} // namespace

const SceneOperation* command_operation(const HistoryCommand& command) {
    return match(
        command, [](const Record& record) { return &record.operation; },
        [](const Apply& apply) { return &apply.operation; },
        [](const RecordSeparate& separate) { return &separate.operation; },
        [](const auto&) -> const SceneOperation* { return nullptr; });
}

void apply_history_command(EditedDocument& document, HistoryCommand command, Instant now, IdSource& ids) {
    EditHistory& history = document.history;
    match(
        command, [&](Record& record_command) { record(document, std::move(record_command.operation), now); },
        [&](Commit&) { commit_history_groups(document, ids); },
        [&](Apply& apply) { apply_document_operation(document, std::move(apply.operation)); },
        [&](RecordSeparate& separate) { record_separate(document, std::move(separate.operation), ids); },
        [&](Undo&) {
            commit_history_groups(document, ids);
            step(document, history.undo, history.redo, &HistoryEntry::inverse, &HistoryEntry::forward);
        },
        [&](Redo&) {
            commit_history_groups(document, ids);
            step(document, history.redo, history.undo, &HistoryEntry::forward, &HistoryEntry::inverse);
        });
}

void commit_history_groups(EditedDocument& document, IdSource& ids) {
    std::vector<EditGroup> groups = std::exchange(document.history.closed, {});
    if (document.history.pending) groups.push_back(*std::exchange(document.history.pending, std::nullopt));
    push_groups(document, std::move(groups), ids);
}

void commit_expired_groups(EditedDocument& document, Instant now, IdSource& ids) {
    EditHistory& history = document.history;
    std::vector<EditGroup> groups = std::exchange(history.closed, {});
    if (history.pending) {
        // A clock that reads earlier than the edit counts as no time passed.
        const auto elapsed = std::max(now - history.pending->last_edit_at, Clock::duration::zero());
        if (elapsed > std::chrono::milliseconds(document.merge_interval_ms))
            groups.push_back(*std::exchange(history.pending, std::nullopt));
    }
    push_groups(document, std::move(groups), ids);
}

void push_undo_entry(EditHistory& history, HistoryEntry entry, IdSource& ids) {
    history.undo.emplace_back(ids.next<HistoryEntryId>(), std::move(entry));
    history.redo.clear();
}

bool apply_document_operation(EditedDocument& document, SceneOperation operation) {
    const GenerationChange change = generation_change(document.scene, operation);
    if (!apply_scene_operation(document.scene, std::move(operation))) return false;
    ++document.scene_revision;
    apply_generation_change(document.generations, change);
    return true;
}

void reset_history_for_document(EditedDocument& document, Scene scene) {
    document.history = {};
    document.scene = std::move(scene);
    ++document.scene_revision;
    document.generations.by_project.clear();
    for (const ProjectID id : document.scene.projects.keys()) document.generations.renew(id);
}

} // namespace corvane::history
