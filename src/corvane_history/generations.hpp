#pragma once

#include "corvane_history/history.hpp"

namespace corvane::history {

/// What applying an operation does to the generations, worked out before it is applied.
struct GenerationChange {
    std::vector<document::ProjectID> renewed; ///< In this order.
    std::optional<document::ProjectID> removed;
};

GenerationChange generation_change(const document::Scene& scene, const document::SceneOperation& operation);
void apply_generation_change(ProjectGenerations& generations, const GenerationChange& change);

} // namespace corvane::history
