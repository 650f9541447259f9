#pragma once

#include "corvane_editor/dispatch/edit_context.hpp"

#include <ranges>

namespace corvane::editor {

/// The operation of kind `Kind` that the newest of the frame's commands carries among those for which
/// `matches(operation)` holds; null when there is none and the scene is still current.
template <class Kind, class Matches>
const Kind* look_back(const FrameCommands& commands, Matches matches) {
    for (const history::HistoryCommand& command : commands | std::views::reverse) {
        const document::SceneOperation* operation = history::command_operation(command);
        const Kind* kind = operation ? std::get_if<Kind>(operation) : nullptr;
        if (kind && matches(*kind)) return kind;
    }
    return nullptr;
}

} // namespace corvane::editor
