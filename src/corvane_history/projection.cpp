#include "corvane_history/projection.hpp"

#include <algorithm>

namespace corvane::history {
namespace {

bool steps_through_history(const HistoryCommand& command) {
    return std::holds_alternative<Undo>(command) || std::holds_alternative<Redo>(command);
}

} // namespace

document::Scene scene_after_commands(const EditedDocument& document, std::span<const HistoryCommand> commands) {
    if (std::ranges::any_of(commands, steps_through_history)) {
        // Rare enough to afford a copy of the whole history.
        EditedDocument trial = document;
        IdSource ids(0);
        for (const HistoryCommand& command : commands) apply_history_command(trial, command, Instant::max(), ids);
        return std::move(trial.scene);
    }
    document::Scene scene = document.scene;
    for (const HistoryCommand& command : commands) {
        const document::SceneOperation* operation = command_operation(command);
        // The history drops what it cannot undo, so the projection must too.
        if (operation && invert_scene_operation(scene, *operation)) apply_scene_operation(scene, *operation);
    }
    return scene;
}

} // namespace corvane::history
