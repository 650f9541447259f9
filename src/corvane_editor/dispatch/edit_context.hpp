#pragma once

#include "corvane_editor/state/editor_application.hpp"
#include "corvane_history/history.hpp"

#include <optional>
#include <vector>

namespace corvane::editor {

/// The frame's list of history commands. Handlers append; the frame applies them in order after the last intent.
using FrameCommands = std::vector<history::HistoryCommand>;

/// What a handler works with: the editor, and the commands of the frame so far.
class EditContext {
public:
    EditContext(EditorApplication& app, FrameCommands& commands) : app(app), commands(commands) {}

    EditorApplication& app;
    FrameCommands& commands;

    /// Merges with the previous edit of the same kind and target until `commit_edit`.
    void record(document::SceneOperation operation) { commands.push_back(history::Record{std::move(operation)}); }
    /// An undo step of its own.
    void record_separate(document::SceneOperation operation) {
        commands.push_back(history::RecordSeparate{std::move(operation)});
    }
    void queue(PlatformEffect effect) { queue_platform_effect(app, std::move(effect)); }
    /// A fresh random id for a new object: `edit.new_id<EntityID>()`.
    template <class TypedId>
    TypedId new_id() {
        return app.environment.ids.next<TypedId>();
    }
    void notice(std::string_view kind, std::string_view state, std::string message) {
        set_authoring_notice(app, kind, state, std::move(message));
    }

    /// The scene as the frame's earlier commands will leave it. Handlers that build on the current state of a project
    /// read it here, so that an edit made earlier in the same frame is not lost.
    const document::Scene& projected_scene();
    const document::Project* projected_project(document::ProjectID id) { return projected_scene().projects.find(id); }

private:
    std::optional<document::Scene> projection_;
    std::size_t projected_commands_ = 0;
};

} // namespace corvane::editor
