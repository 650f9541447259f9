#pragma once

#include "corvane_base/uuid.hpp"
#include "corvane_document/scene/scene_operation.hpp"

#include <chrono>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

// Every change of the open document passes through `apply_history_command`, which records beside it the operation
// that takes it back. Consecutive edits of one kind on one target merge into one undo step while they keep coming.

namespace corvane::history {

using Clock = std::chrono::steady_clock;
using Instant = Clock::time_point;

/// Stays with its entry as undo and redo move it between the stacks.
using HistoryEntryId = Id<struct HistoryEntryTag>;

/// One undo step.
struct HistoryEntry {
    document::SceneOperation forward; ///< Applied by redo.
    document::SceneOperation inverse; ///< Applied by undo.
};

/// A run of merged edits. It undoes to the state before its first edit and redoes its latest one.
struct EditGroup {
    HistoryEntry first;
    std::optional<HistoryEntry> latest;
    Instant last_edit_at;
};

/// Newest last, ids unique.
using HistoryStack = std::vector<std::pair<HistoryEntryId, HistoryEntry>>;

struct EditHistory {
    std::optional<EditGroup> pending; ///< The group that the next edit may join.
    std::vector<EditGroup> closed;    ///< Oldest first: can no longer merge, not yet undo steps.
    HistoryStack undo;
    HistoryStack redo;
};

/// Merges with the previous edit of the same kind and target.
struct Record {
    document::SceneOperation operation;
};
/// Turns every group into an undo step.
struct Commit {};
/// Changes the document without recording anything.
struct Apply {
    document::SceneOperation operation;
};
/// An undo step of its own.
struct RecordSeparate {
    document::SceneOperation operation;
};
struct Undo {};
struct Redo {};

using HistoryCommand = std::variant<Record, Commit, Apply, RecordSeparate, Undo, Redo>;

/// The operation that a command carries; null for `Commit`, `Undo` and `Redo`.
const document::SceneOperation* command_operation(const HistoryCommand& command);

/// A number per project that changes whenever the project's content does, so that caches can tell. Never 0.
struct ProjectGenerations {
    std::unordered_map<document::ProjectID, std::uint64_t> by_project;
    std::uint64_t last = 0; ///< Never reset, not even by another document.

    /// Hands out the next number for `project`.
    void renew(document::ProjectID project);
    std::optional<std::uint64_t> of(document::ProjectID project) const;
};

inline constexpr std::uint64_t default_merge_interval_ms = 2600;

/// The open document with its history.
struct EditedDocument {
    document::Scene scene;
    EditHistory history;
    std::uint64_t merge_interval_ms = default_merge_interval_ms;
    ProjectGenerations generations;
    /// Changes with every change of `scene`, whatever its kind, so that answers about the whole scene can be cached.
    std::uint64_t scene_revision = 0;
};

/// Performs one command. A command whose operation cannot be inverted or applied changes nothing at all: it is not
/// recorded, and the redo steps survive. Nothing is reported.
void apply_history_command(EditedDocument& document, HistoryCommand command, Instant now, IdSource& ids);

/// Turns every group into an undo step, oldest first.
void commit_history_groups(EditedDocument& document, IdSource& ids);

/// Once per frame, before the frame's intents: commits the closed groups, and the pending one when no edit has joined
/// it for longer than the merge interval.
void commit_expired_groups(EditedDocument& document, Instant now, IdSource& ids);

/// Appends the entry under a new id and drops every redo step.
void push_undo_entry(EditHistory& history, HistoryEntry entry, IdSource& ids);

/// The only place where the history changes the scene. Refreshes the generations of what changed.
bool apply_document_operation(EditedDocument& document, document::SceneOperation operation);

/// Installs another document with an empty history. Every project of it gets a new generation.
void reset_history_for_document(EditedDocument& document, document::Scene scene);

} // namespace corvane::history
