#pragma once

#include "corvane_editor/dispatch/editor_frame.hpp"
#include "corvane_editor/dispatch/handle_intent.hpp"
#include "corvane_intent/intent.hpp"
#include "corvane_intent/reference.hpp"

#include <gmock/gmock.h>

#include <memory>

namespace corvane::editor::test {

using namespace document;

/// An editor on a clock that the test moves, with ids from a fixed seed.
class EditorTest : public testing::Test {
protected:
    EditorTest() : app(EditorEnvironment{[time = now_] { return *time; }, IdSource(42)}) {}

    /// One editor frame with these intents.
    void frame(std::vector<intent::Intent> intents) {
        begin_editor_frame(app);
        FrameCommands commands;
        for (intent::Intent& intent : intents) handle_intent(app, std::move(intent), commands);
        apply_frame_commands(app, std::move(commands));
    }

    /// The commands that these intents append, without applying them.
    FrameCommands commands_of(std::vector<intent::Intent> intents) {
        FrameCommands commands;
        for (intent::Intent& intent : intents) handle_intent(app, std::move(intent), commands);
        return commands;
    }

    void wait(history::Clock::duration duration) { *now_ += duration; }

    /// Adds a project directly, as an opened document would have it, and selects it.
    ProjectID add_project(Frame frame = {{0, 0}, {400, 200}}, std::string name = "Board") {
        const ProjectID id = app.environment.ids.next<ProjectID>();
        apply_history_command(app, history::Apply{AddProject{id, std::move(name), frame}});
        app.selection = {id};
        return id;
    }

    EntityID add_rectangle(ProjectID project) {
        const EntityID id = app.environment.ids.next<EntityID>();
        apply_history_command(
            app, history::Apply{EditProject{project, AddEntity{id, new_shape_entity({RectangleGeometry{{10, 10}}})}}});
        return id;
    }

    const Project& project(ProjectID id) const { return app.scene().projects.at(id); }
    void enter_animate_mode() { frame({intent::SetEditorMode{.mode = editor_core::EditorMode::Animate}}); }

    std::shared_ptr<history::Instant> now_ = std::make_shared<history::Instant>();
    EditorApplication app;
};

} // namespace corvane::editor::test
