#pragma once

#include "corvane_history/history.hpp"

#include <span>

namespace corvane::history {

/// The scene as `commands` will leave it once they are applied in order, worked out on a copy. The document itself
/// is not touched.
document::Scene scene_after_commands(const EditedDocument& document, std::span<const HistoryCommand> commands);

} // namespace corvane::history
