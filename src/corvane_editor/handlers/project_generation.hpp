#pragma once

#include "corvane_editor/dispatch/edit_context.hpp"
#include "corvane_intent/generation.hpp"

// Running the local generator on the user's prompt and adding its project to the board as one undo step. The report
// in `app.generation` tells how it went; the editor frame confirms the insertion once the frame's commands are
// applied.

namespace corvane::editor {

/// The next value of a report counter: never 0, and the largest value wraps to 1.
std::uint64_t next_generation_counter(std::uint64_t counter);

void run_local_generation(EditContext& edit, const intent::GenerateProject& settings);

void handle(const intent::GenerateProject& intent, EditContext& edit);

} // namespace corvane::editor
