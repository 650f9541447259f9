#pragma once

#include "corvane_base/result.hpp"
#include "corvane_document/scene/project_link_error.hpp"
#include "corvane_document/types/ids.hpp"

#include <cstdint>

namespace corvane::document {

/// Why an operation was refused. It has no text: the editor reports failures in its own words.
struct SceneOperationError {
    enum class Kind : std::uint8_t {
        Link,
        ProjectNotFound,
        ProjectAlreadyExists,
        InvalidProjectFrame,
        InvalidTimelineSettings,
        MarkNotFound,
        MarkAlreadyExists,
        InvalidMark,
        InvalidPaint,
        InvalidStroke,
        InvalidText,
        InvalidFont,
        InvalidMedia,
        MediaInUse,
        InvalidGroupClip,
        InvalidGroupMasks,
        InvalidEffect,
        InvalidClip,
        InvalidGeometry,   ///< A transform, size or shape that is not finite, or an impossible arc or star.
        Invalid3dState,    ///< Out of range, or naming an entity, mesh or texture that the project lacks.
        InvalidComponents, ///< A broken definition, or an instance that no longer matches its definition.
    };
    Kind kind = Kind::Link;
    ProjectID project;     ///< For the three kinds that concern a project.
    MarkID mark;           ///< For the three kinds that concern a mark.
    ProjectLinkError link; ///< For `Link`.
    bool operator==(const SceneOperationError&) const = default;
};

template <class Value>
using SceneResult = Result<Value, SceneOperationError>;

} // namespace corvane::document
