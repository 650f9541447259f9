#include "corvane_editor/dispatch/edit_context.hpp"

#include "corvane_history/projection.hpp"

#include <algorithm>

namespace corvane::editor {

const document::Scene& EditContext::projected_scene() {
    const bool changes_nothing = std::ranges::none_of(commands, [](const history::HistoryCommand& command) {
        return history::command_operation(command) || std::holds_alternative<history::Undo>(command) ||
               std::holds_alternative<history::Redo>(command);
    });
    if (changes_nothing) return app.scene();
    if (!projection_ || projected_commands_ != commands.size()) {
        projection_ = history::scene_after_commands(app.document, commands);
        projected_commands_ = commands.size();
    }
    return *projection_;
}

} // namespace corvane::editor
