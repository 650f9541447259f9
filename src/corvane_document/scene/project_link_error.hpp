#pragma once

#include "corvane_document/types/ids.hpp"

#include <cstdint>
#include <string>

namespace corvane::document {

/// A broken rule of the links that chain projects into compositions.
struct ProjectLinkError {
    enum class Kind : std::uint8_t {
        MissingTarget,
        LinkedFromTwo,
        ChainCycle,
        LinkPreconditionFailed,
        NotTerminal,
        ReorderNotComposition,
        EmptyFrameRestore,
    };
    Kind kind = Kind::MissingTarget;
    ProjectID project; ///< The project at fault; for `LinkedFromTwo`, the first that links to the target.
    ProjectID target;  ///< For `MissingTarget` and `LinkedFromTwo`.
    ProjectID second;  ///< For `LinkedFromTwo`.
    bool operator==(const ProjectLinkError&) const = default;
};
std::string describe(const ProjectLinkError& error);

} // namespace corvane::document
