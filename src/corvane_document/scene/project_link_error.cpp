#include "corvane_document/scene/project_link_error.hpp"

#include <fmt/format.h>
#include <utility>

namespace corvane::document {

std::string describe(const ProjectLinkError& error) {
    const std::string project = error.project.to_string();
    const std::string target = error.target.to_string();
    switch (error.kind) {
        using enum ProjectLinkError::Kind;
    case MissingTarget: return fmt::format("project {} links to missing project {}", project, target);
    case LinkedFromTwo:
        return fmt::format("project {} is linked from both {} and {}", target, project, error.second.to_string());
    case ChainCycle: return fmt::format("project chain contains a cycle at {}", project);
    case LinkPreconditionFailed: return fmt::format("project link precondition failed at {}", project);
    case NotTerminal: return fmt::format("project {} is not terminal and cannot be appended", project);
    case ReorderNotComposition: return "project reorder must contain one complete composition";
    case EmptyFrameRestore: return "project frame restore must contain at least one project";
    }
    std::unreachable();
}

} // namespace corvane::document
