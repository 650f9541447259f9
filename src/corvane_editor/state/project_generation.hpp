#pragma once

#include "corvane_document/types/ids.hpp"
#include "corvane_editor/script_ui/snapshot/status_snapshot.hpp"

#include <cstddef>
#include <optional>

namespace corvane::editor {

/// A generated project whose insertion has been appended to the frame's commands but not yet confirmed.
struct AwaitedGeneratedProject {
    document::ProjectID project;
    std::size_t layer_count = 0;
    bool operator==(const AwaitedGeneratedProject&) const = default;
};

/// The report of the latest project generation, and the project it waits for.
struct ProjectGeneration {
    snapshot::GenerationStatus status;
    std::optional<AwaitedGeneratedProject> awaited;
};

} // namespace corvane::editor
