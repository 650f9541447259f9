#pragma once

#include "corvane_document/scene/scene_operation_error.hpp"

namespace corvane::document {

// `return refuse(...)` from a function that gives a `SceneResult`.

using Refusal = std::unexpected<SceneOperationError>;

inline Refusal refuse(SceneOperationError::Kind kind) { return Refusal({.kind = kind}); }

inline Refusal refuse(SceneOperationError::Kind kind, ProjectID project) {
    return Refusal({.kind = kind, .project = project});
}

inline Refusal refuse(SceneOperationError::Kind kind, MarkID mark) { return Refusal({.kind = kind, .mark = mark}); }

inline Refusal refuse(const ProjectLinkError& link) {
    return Refusal({.kind = SceneOperationError::Kind::Link, .link = link});
}

inline SceneResult<void> refuse_unless(bool acceptable, SceneOperationError::Kind kind) {
    if (!acceptable) return refuse(kind);
    return {};
}

} // namespace corvane::document
