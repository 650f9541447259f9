#pragma once

#include "corvane_base/uuid.hpp"
#include "corvane_history/history.hpp"

#include <functional>
#include <utility>

namespace corvane::editor {

/// What the editor asks of the world, handed in so that it runs the same headless and in tests.
struct EditorEnvironment {
    std::function<history::Instant()> clock = [] { return history::Clock::now(); };
    IdSource ids;
};

} // namespace corvane::editor
